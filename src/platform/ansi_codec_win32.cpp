#include <windows.h>

#include "platform/ansi_codec.h"
#include "platform/utf16_win32.h"

namespace completar {

namespace {

[[noreturn]] void ThrowUnrepresentable() {
  // The text itself stays out of the message: it may be a password.
  throw UnrepresentableTextError(
      "El texto contiene un carácter que la página de códigos ANSI del sistema no admite.");
}

}  // namespace

std::string AnsiToUtf8(std::string_view ansi) { return Utf16ToUtf8(ToUtf16(ansi, CP_ACP)); }

std::string Utf8ToAnsi(std::string_view utf8) {
  if (utf8.empty()) return {};
  const std::wstring wide = ToUtf16(utf8, CP_UTF8, MB_ERR_INVALID_CHARS);
  if (wide.empty()) ThrowUnrepresentable();  // not well-formed UTF-8
  const int wide_length = static_cast<int>(wide.size());

  // No best-fit letters ("ś" as "s") and no default character: a character that the code page
  // lacks is refused. A system whose code page is UTF-8 holds every character.
  const bool utf8_code_page = GetACP() == CP_UTF8;
  const DWORD flags = utf8_code_page ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL used_default = FALSE;
  BOOL* const used_default_flag = utf8_code_page ? nullptr : &used_default;
  const int length = WideCharToMultiByte(CP_ACP, flags, wide.data(), wide_length, nullptr, 0,
                                         nullptr, used_default_flag);
  if (length == 0 || used_default) ThrowUnrepresentable();
  std::string ansi(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, flags, wide.data(), wide_length, ansi.data(), length, nullptr,
                      used_default_flag);
  return ansi;
}

}  // namespace completar
