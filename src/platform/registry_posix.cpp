#include "platform/registry_posix.h"

#include <cstring>
#include <system_error>

#include "platform/byte_reader.h"
#include "platform/registry_file_replace_posix.h"

namespace completar {

namespace {

constexpr std::uint32_t kKeyQueryValue = 0x1;
constexpr std::uint32_t kKeySetValue = 0x2;
constexpr std::uint32_t kKeyAllAccess = 0xF003F;

}  // namespace

std::string RegistryFilePath(System& system) {
  const auto configured = system.EnvironmentVariable("COMPLETAR_REGISTRY");
  if (configured && !configured->empty()) return *configured;
  return system.ProgramFolder() + "/registry.reg";
}

const PosixRegistry::OpenedKey* PosixRegistry::Resolve(RegHandle key) const {
  static const OpenedKey kRoot{{}, kKeyAllAccess};
  if (key == kHkeyLocalMachine) return &kRoot;
  const auto found = handles_.find(key);
  return found == handles_.end() ? nullptr : &found->second;
}

bool PosixRegistry::ReadFile(std::string& bytes) const {
  bytes.clear();
  try {
    // Only a regular file: a device such as /dev/zero would be read for ever.
    ByteReader file(path_);
    char buffer[8192];
    for (std::size_t count; (count = file.Read(buffer)) > 0;) bytes.append(buffer, count);
  } catch (const std::system_error& error) {
    return error.code() == std::errc::no_such_file_or_directory;
  }
  return true;
}

bool PosixRegistry::ReplaceFile(const std::string& bytes) const {
  try {
    ReplaceRegistryFile(path_, bytes);
  } catch (const std::system_error&) {
    return false;  // the old file is whole
  }
  return true;
}

long PosixRegistry::OpenKey(RegHandle key, const std::string& sub_key, std::uint32_t access,
                            RegistryView, RegHandle* result) {
  *result = 0;
  const OpenedKey* parent = Resolve(key);
  if (parent == nullptr) return kErrorInvalidHandle;
  KeyPath path = parent->path;
  for (std::string& name : SplitKeyPath(sub_key)) path.push_back(std::move(name));
  std::string bytes;
  if (!ReadFile(bytes)) return kErrorRegistryIoFailed;
  if (!RegistryFile(std::move(bytes)).HasKey(path)) return kErrorFileNotFound;
  *result = next_handle_;
  next_handle_ += 4;
  handles_[*result] = OpenedKey{std::move(path), access};
  return kErrorSuccess;
}

long PosixRegistry::QueryValue(RegHandle key, const std::string& name, std::uint32_t* type,
                               unsigned char* data, std::uint32_t* size) {
  const OpenedKey* opened = Resolve(key);
  if (opened == nullptr) return kErrorInvalidHandle;
  if ((opened->access & kKeyQueryValue) == 0) return kErrorAccessDenied;
  std::string bytes;
  if (!ReadFile(bytes)) return kErrorRegistryIoFailed;
  const auto value = RegistryFile(std::move(bytes)).FindValue(opened->path, name);
  if (!value) return kErrorFileNotFound;
  const std::uint32_t capacity = *size;
  *type = value->type;
  *size = static_cast<std::uint32_t>(value->bytes.size());
  if (value->bytes.size() > capacity) return kErrorMoreData;
  std::memcpy(data, value->bytes.data(), value->bytes.size());
  return kErrorSuccess;
}

long PosixRegistry::SetValue(RegHandle key, const std::string& name, std::uint32_t type,
                             const std::string& data) {
  const OpenedKey* opened = Resolve(key);
  if (opened == nullptr) return kErrorInvalidHandle;
  if ((opened->access & kKeySetValue) == 0) return kErrorAccessDenied;
  std::string bytes;
  if (!ReadFile(bytes)) return kErrorRegistryIoFailed;
  const auto written = RegistryFile(std::move(bytes)).WithValue(opened->path, name, type, data);
  if (!written) return kErrorFileNotFound;
  return ReplaceFile(*written) ? kErrorSuccess : kErrorRegistryIoFailed;
}

long PosixRegistry::CloseKey(RegHandle key) {
  if (key == kHkeyLocalMachine) return kErrorSuccess;
  return handles_.erase(key) == 1 ? kErrorSuccess : kErrorInvalidHandle;
}

}  // namespace completar
