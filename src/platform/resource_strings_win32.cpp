#include <windows.h>

#include "platform/platform.h"
#include "platform/utf16_win32.h"

namespace completar {

std::optional<std::string> LoadResourceString(int id) {
  if (id < 0 || id > 0xFFFF) return std::nullopt;  // string-table numbers are 16-bit
  // With a length of 0, LoadStringW hands out the text in the module itself, of any length.
  const wchar_t* text = nullptr;
  const int length = LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(id),
                                 reinterpret_cast<wchar_t*>(&text), 0);
  if (length <= 0) return std::nullopt;
  return Utf16ToUtf8(std::wstring_view(text, static_cast<std::size_t>(length)));
}

}  // namespace completar
