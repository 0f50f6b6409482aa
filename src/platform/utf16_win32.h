// UTF-8 inside the program, UTF-16 at the Windows call.
#pragma once

#include <string>
#include <string_view>

namespace completar {

// Text in a Windows code page (CP_UTF8, CP_ACP) as UTF-16, converted by MultiByteToWideChar with
// the given flags. Text that cannot be converted gives an empty result.
std::wstring ToUtf16(std::string_view text, unsigned code_page, unsigned long flags = 0);

std::wstring Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::wstring_view utf16);

}  // namespace completar
