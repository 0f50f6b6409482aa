#include "platform/registry_win32.h"

#include <windows.h>

#include "platform/platform.h"

namespace completar {

namespace {

// The predefined roots are 0x80000000 to 0x80000006; as HKEY they are sign-extended.
constexpr RegHandle kFirstPredefined = 0x80000000;
constexpr RegHandle kLastPredefined = 0x80000006;

struct KeyCloser {
  void operator()(HKEY key) const noexcept { ::RegCloseKey(key); }
};
using UniqueKey = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

}  // namespace

struct Win32Registry::OpenKeys {
  std::map<RegHandle, UniqueKey> keys;
  RegHandle next = 0x100;

  // The HKEY behind a 32-bit handle, or nullptr when it names none.
  HKEY Find(RegHandle key) const {
    if (key >= kFirstPredefined && key <= kLastPredefined) {
      return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(key)));
    }
    const auto found = keys.find(key);
    return found == keys.end() ? nullptr : found->second.get();
  }
};

Win32Registry::Win32Registry() : open_keys_(std::make_unique<OpenKeys>()) {}

Win32Registry::~Win32Registry() = default;

long Win32Registry::OpenKey(RegHandle key, const std::string& sub_key, std::uint32_t access,
                            RegistryView view, RegHandle* result) {
  *result = 0;
  const std::string ansi_sub_key = Utf8ToAnsi(sub_key);
  const REGSAM view_flag = view == RegistryView::k32Bit ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
  HKEY opened = nullptr;
  const LONG status =
      ::RegOpenKeyExA(open_keys_->Find(key), ansi_sub_key.c_str(), 0, access | view_flag, &opened);
  if (status != ERROR_SUCCESS) return status;
  *result = open_keys_->next;
  open_keys_->next += 4;
  open_keys_->keys.emplace(*result, UniqueKey(opened));
  return ERROR_SUCCESS;
}

long Win32Registry::QueryValue(RegHandle key, const std::string& name, std::uint32_t* type,
                               unsigned char* data, std::uint32_t* size) {
  const std::string ansi_name = Utf8ToAnsi(name);
  DWORD value_type = 0;
  DWORD value_size = *size;
  const LONG status = ::RegQueryValueExA(open_keys_->Find(key), ansi_name.c_str(), nullptr,
                                         &value_type, data, &value_size);
  *type = value_type;
  *size = value_size;
  return status;
}

long Win32Registry::SetValue(RegHandle key, const std::string& name, std::uint32_t type,
                             const std::string& data) {
  const std::string ansi_name = Utf8ToAnsi(name);
  return ::RegSetValueExA(open_keys_->Find(key), ansi_name.c_str(), 0, type,
                          reinterpret_cast<const BYTE*>(data.data()),
                          static_cast<DWORD>(data.size()));
}

long Win32Registry::CloseKey(RegHandle key) {
  // A predefined root stays open for the whole process; any other key closes with its entry.
  if (key >= kFirstPredefined && key <= kLastPredefined) return ERROR_SUCCESS;
  return open_keys_->keys.erase(key) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

}  // namespace completar
