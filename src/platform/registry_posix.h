// The POSIX build's HKEY_LOCAL_MACHINE: a registry export file that every operation reads, and
// that a write replaces atomically (a temporary file beside it, then a rename; see
// ReplaceRegistryFile). A missing file is an empty registry; a write never creates a key. The file
// has one view, which both registry views open. A registry file that is a symbolic link is read,
// but a write to it throws RegistryFileIsALink.
#pragma once

#include <map>
#include <string>

#include "platform/platform.h"
#include "platform/registry_file_posix.h"

namespace completar {

// Windows' status for a registry file that cannot be read or written.
inline constexpr long kErrorRegistryIoFailed = 1016;

class PosixRegistry final : public Registry {
 public:
  explicit PosixRegistry(std::string path) : path_(std::move(path)) {}

  long OpenKey(RegHandle key, const std::string& sub_key, std::uint32_t access, RegistryView view,
               RegHandle* result) override;
  long QueryValue(RegHandle key, const std::string& name, std::uint32_t* type, unsigned char* data,
                  std::uint32_t* size) override;
  long SetValue(RegHandle key, const std::string& name, std::uint32_t type,
                const std::string& data) override;
  long CloseKey(RegHandle key) override;

 private:
  struct OpenedKey {
    KeyPath path;
    std::uint32_t access;
  };

  const OpenedKey* Resolve(RegHandle key) const;
  // The file's bytes; a missing file reads as empty. False when it cannot be read.
  bool ReadFile(std::string& bytes) const;
  bool ReplaceFile(const std::string& bytes) const;

  std::string path_;
  std::map<RegHandle, OpenedKey> handles_;
  RegHandle next_handle_ = 0x100;
};

// $COMPLETAR_REGISTRY, or "registry.reg" in the program's folder.
std::string RegistryFilePath(System& system);

}  // namespace completar
