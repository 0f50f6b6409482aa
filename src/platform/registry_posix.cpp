#include "platform/registry_posix.h"

#include <system_error>

#include "platform/byte_reader.h"
#include "platform/registry_file_replace_posix.h"

namespace completar {

std::string RegistryFilePath(System& system) {
  const auto configured = system.EnvironmentVariable("COMPLETAR_REGISTRY");
  if (configured && !configured->empty()) return *configured;
  return system.ProgramFolder() + "/registry.reg";
}

std::optional<RegistryFile> PosixRegistry::ReadFile() const {
  std::string bytes;
  try {
    // Only a regular file: a device such as /dev/zero would be read for ever.
    bytes = ByteReader(path_).ReadRest();
  } catch (const std::system_error& error) {
    if (error.code() != std::errc::no_such_file_or_directory) return std::nullopt;
  }
  return RegistryFile(std::move(bytes));
}

long PosixRegistry::OpenStatus(const RegistryKey& key, std::uint32_t) {
  const auto file = ReadFile();
  if (!file) return kErrorRegistryIoFailed;
  return file->HasKey(SplitKeyPath(key.path)) ? kErrorSuccess : kErrorFileNotFound;
}

RegistryRead PosixRegistry::ReadValue(const RegistryKey& key, const std::string& name) {
  const auto file = ReadFile();
  if (!file) return RegistryRead(kErrorRegistryIoFailed);
  auto value = file->FindValue(SplitKeyPath(key.path), name);
  if (!value) return RegistryRead(kErrorFileNotFound);
  return RegistryRead(std::move(*value));
}

long PosixRegistry::WriteText(const RegistryKey& key, const std::string& name,
                              const std::string& bytes) {
  return Write(key, name, kRegSz, bytes);
}

long PosixRegistry::WriteDword(const RegistryKey& key, const std::string& name,
                               std::uint32_t number) {
  return Write(key, name, kRegDword, DwordBytes(number));
}

long PosixRegistry::Write(const RegistryKey& key, const std::string& name, std::uint32_t type,
                          const std::string& bytes) {
  const auto file = ReadFile();
  if (!file) return kErrorRegistryIoFailed;
  const auto written = file->WithValue(SplitKeyPath(key.path), name, type, bytes);
  if (!written) return kErrorFileNotFound;
  try {
    ReplaceRegistryFile(path_, *written);
  } catch (const std::system_error&) {
    return kErrorRegistryIoFailed;  // the old file is whole
  }
  return kErrorSuccess;
}

}  // namespace completar
