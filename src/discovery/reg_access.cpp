#include "discovery/reg_access.h"

#include "base/text.h"
#include "platform/code_pages.h"
#include "platform/platform.h"

namespace completar {

namespace {

// A read takes a value into 256 bytes: a text of 255 characters and its NUL.
constexpr std::size_t kReadBufferSize = 256;

constexpr std::uint32_t kKeyQueryValue = 0x1;
constexpr std::uint32_t kKeySetValue = 0x2;
constexpr std::uint32_t kKeyAllAccess = 0xF003F;

// Handles are never given out twice, so that one kept after its close names no other key.
constexpr RegHandle kHandleStep = 4;

std::string JoinKeyPath(const std::string& parent, const std::string& sub_key) {
  if (parent.empty()) return sub_key;
  if (sub_key.empty()) return parent;
  return parent + "\\" + sub_key;
}

}  // namespace

std::optional<RegAccess::OpenedKey> RegAccess::Find(RegHandle handle,
                                                    RegistryView root_view) const {
  if (handle == kHkeyLocalMachine) return OpenedKey{{"", root_view}, kKeyAllAccess};
  const auto found = open_keys_.find(handle);
  if (found == open_keys_.end()) return std::nullopt;
  return found->second;
}

template <typename Operation>
auto RegAccess::Through(RegHandle handle, RegistryView root_view, std::uint32_t right,
                        Operation operation) const {
  using Result = decltype(operation(RegistryKey{}));
  const auto opened = Find(handle, root_view);
  if (!opened) return Result{kErrorInvalidHandle};
  if ((opened->access & right) == 0) return Result{kErrorAccessDenied};
  return operation(opened->key);
}

template <typename Operation>
auto RegAccess::WithKey(const RegArgs& where, std::uint32_t access, std::uint32_t right,
                        Operation operation) {
  if (where.KeyHandle) return Through(*where.KeyHandle, where.View, right, operation);
  if (!where.Key) {
    throw TypeMismatchError(
        "No coinciden los tipos: falta la clave del registro que se debe abrir.");
  }
  RegHandle handle = OpenRegKey(*where.Key, where.SubKey, access, {}, where.View);
  // The key is closed whatever happens while it is used.
  struct Closer {
    RegAccess& owner;
    RegHandle& handle;
    ~Closer() { owner.CloseRegKey(handle); }
  } closer{*this, handle};
  return Through(handle, where.View, right, operation);
}

std::optional<std::string> RegAccess::GetRegSetting(const std::string& name, const RegArgs& where) {
  const RegistryRead read = WithKey(where, kKeyRead, kKeyQueryValue, [&](const RegistryKey& key) {
    return registry_.ReadValue(key, name);
  });
  std::string bytes = read.value.bytes;
  if (read.status != kErrorSuccess || bytes.size() > kReadBufferSize) return std::nullopt;
  if (bytes.empty()) {
    throw std::invalid_argument("Llamada a procedimiento o argumento no válidos: el valor \"" +
                                name + "\" del registro no contiene datos.");
  }
  // The size counts the terminating NUL; only that one character is dropped.
  bytes.pop_back();
  return Trim(AnsiToUtf8(bytes));
}

std::any RegAccess::GetRegSetting(const std::string& name, const RegArgs& where,
                                  const std::any& default_value) {
  const std::optional<std::string> text = GetRegSetting(name, where);
  return text ? std::any(*text) : default_value;
}

long RegAccess::SetRegSetting(const std::string& name, const std::string& data,
                              const RegArgs& where) {
  std::string bytes = Utf8ToAnsi(data);
  bytes += '\0';
  return WithKey(where, kKeyWrite, kKeySetValue,
                 [&](const RegistryKey& key) { return registry_.WriteText(key, name, bytes); });
}

RegHandle RegAccess::OpenRegKey(RegHandle key, const std::optional<std::string>& sub_key,
                                const std::optional<std::uint32_t>& access, const std::any&,
                                RegistryView view) {
  try {
    const auto parent = Find(key, view);
    if (!parent) return 0;
    // A key opened under an opened key stays in that key's view.
    OpenedKey opened{{JoinKeyPath(parent->key.path, sub_key.value_or("")), parent->key.view},
                     access.value_or(kKeyRead)};
    if (registry_.OpenStatus(opened.key, opened.access) != kErrorSuccess) return 0;
    const RegHandle handle = next_handle_;
    next_handle_ += kHandleStep;
    open_keys_.emplace(handle, std::move(opened));
    return handle;
  } catch (...) {
    // A name that the registry cannot take opens nothing.
    return 0;
  }
}

long RegAccess::CloseRegKey(RegHandle& key) {
  // Closing is best effort: a handle that is not open (0 included) is ignored, and a predefined
  // root stays open for the whole process.
  open_keys_.erase(key);
  return 0;
}

}  // namespace completar
