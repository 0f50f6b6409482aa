#include <windows.h>

#include "platform/ansi_codec.h"

namespace completar {

namespace {

std::wstring ToWide(UINT code_page, DWORD flags, std::string_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int wide_length = ::MultiByteToWideChar(code_page, flags, text.data(), length, nullptr, 0);
  if (wide_length == 0) {
    throw UnrepresentableTextError("El texto no es UTF-8 válido.");
  }
  std::wstring wide(static_cast<std::size_t>(wide_length), L'\0');
  ::MultiByteToWideChar(code_page, flags, text.data(), length, wide.data(), wide_length);
  return wide;
}

std::string FromWide(UINT code_page, DWORD flags, const std::wstring& wide, BOOL* used_default) {
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  const int narrow_length = ::WideCharToMultiByte(code_page, flags, wide.data(), length, nullptr, 0,
                                                  nullptr, used_default);
  std::string narrow(static_cast<std::size_t>(narrow_length), '\0');
  ::WideCharToMultiByte(code_page, flags, wide.data(), length, narrow.data(), narrow_length,
                        nullptr, used_default);
  return narrow;
}

}  // namespace

std::string AnsiToUtf8(std::string_view ansi) {
  return FromWide(CP_UTF8, 0, ToWide(CP_ACP, 0, ansi), nullptr);
}

std::string Utf8ToAnsi(std::string_view utf8) {
  BOOL used_default = FALSE;
  std::string ansi = FromWide(CP_ACP, WC_NO_BEST_FIT_CHARS,
                              ToWide(CP_UTF8, MB_ERR_INVALID_CHARS, utf8), &used_default);
  if (used_default) {
    // The text itself stays out of the message: it may be a password.
    throw UnrepresentableTextError(
        "El texto contiene un carácter que la página de códigos ANSI del sistema no admite.");
  }
  return ansi;
}

}  // namespace completar
