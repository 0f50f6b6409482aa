// The POSIX build's HKEY_LOCAL_MACHINE: a registry export file that every operation reads, and
// that a write replaces atomically (a temporary file beside it, then a rename; see
// ReplaceRegistryFile). A missing file is an empty registry; a write never creates a key. The file
// has one view, which both registry views open, and no access control: any key that exists opens
// with any access. A registry file that is a symbolic link is read, but a write to it throws
// RegistryFileIsALink.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/registry_file_posix.h"

namespace completar {

class PosixRegistry final : public Registry {
 public:
  explicit PosixRegistry(std::string path) : path_(std::move(path)) {}

  long OpenStatus(const RegistryKey& key, std::uint32_t access) override;
  RegistryRead ReadValue(const RegistryKey& key, const std::string& name) override;
  long WriteText(const RegistryKey& key, const std::string& name,
                 const std::string& bytes) override;
  long WriteDword(const RegistryKey& key, const std::string& name, std::uint32_t number) override;

 private:
  // The file as it is now; a missing file reads as empty. Nothing when it cannot be read.
  std::optional<RegistryFile> ReadFile() const;
  long Write(const RegistryKey& key, const std::string& name, std::uint32_t type,
             const std::string& bytes);

  std::string path_;
};

// $COMPLETAR_REGISTRY, or "registry.reg" in the program's folder.
std::string RegistryFilePath(System& system);

}  // namespace completar
