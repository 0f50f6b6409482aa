#include "discovery/reg_access.h"

#include "base/text.h"
#include "platform/platform.h"

namespace completar {

namespace {

constexpr std::uint32_t kReadBufferSize = 256;

}  // namespace

template <typename Use>
auto RegAccess::WithKey(const RegArgs& where, std::uint32_t access, Use use) {
  if (where.KeyHandle) return use(*where.KeyHandle);
  if (!where.Key) {
    throw TypeMismatchError(
        "No coinciden los tipos: falta la clave del registro que se debe abrir.");
  }
  RegHandle key = OpenRegKey(*where.Key, where.SubKey, access, {}, where.View);
  // The key is closed whatever happens while it is used.
  struct Closer {
    RegAccess& access;
    RegHandle& key;
    ~Closer() { access.CloseRegKey(key); }
  } closer{*this, key};
  return use(key);
}

std::any RegAccess::GetRegSetting(const std::string& Name, const RegArgs& where,
                                  const std::any& DefaultValue) {
  return WithKey(where, kKeyRead, [&](RegHandle key) -> std::any {
    std::string buffer(kReadBufferSize, ' ');
    std::uint32_t size = kReadBufferSize;
    std::uint32_t type = 0;
    const long status = registry_.QueryValue(
        key, Name, &type, reinterpret_cast<unsigned char*>(buffer.data()), &size);
    if (status != kErrorSuccess) return DefaultValue;
    if (size == 0) {
      throw std::invalid_argument("Llamada a procedimiento o argumento no válidos: el valor \"" +
                                  Name + "\" del registro no contiene datos.");
    }
    // The size counts the terminating NUL; only that one character is dropped.
    buffer.resize(size - 1);
    return Trim(AnsiToUtf8(buffer));
  });
}

long RegAccess::SetRegSetting(const std::string& Name, const std::string& Data,
                              const RegArgs& where) {
  std::string data = Utf8ToAnsi(Data);
  data += '\0';
  return WithKey(where, kKeyWrite,
                 [&](RegHandle key) { return registry_.SetValue(key, Name, kRegSz, data); });
}

RegHandle RegAccess::OpenRegKey(RegHandle Key, const std::optional<std::string>& SubKey,
                                const std::optional<std::uint32_t>& Access, const std::any&,
                                RegistryView View) {
  RegHandle result = 0;
  try {
    registry_.OpenKey(Key, SubKey.value_or(""), Access.value_or(kKeyRead), View, &result);
  } catch (...) {
    // A name that the registry cannot take opens nothing.
    return 0;
  }
  return result;
}

long RegAccess::CloseRegKey(RegHandle& Key) {
  try {
    registry_.CloseKey(Key);
  } catch (...) {
    // Closing is best effort: nothing can be done about a key that does not close.
  }
  return 0;
}

}  // namespace completar
