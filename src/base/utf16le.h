// UTF-16LE, the encoding of registry export files and of settings saved as "Unicode", to and
// from the program's UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace completar {

// Little-endian code units, no byte-order mark. A lone surrogate or a final odd byte becomes
// U+FFFD.
std::string Utf16LeToUtf8(std::string_view bytes);

// Throws UnrepresentableTextError for text that is not well-formed UTF-8.
std::string Utf8ToUtf16Le(std::string_view utf8);

}  // namespace completar
