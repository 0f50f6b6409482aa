// Files and the registry hold text in the ANSI code page, one byte per character; inside the
// program every text is UTF-8. Windows converts with the system's code page, POSIX with
// Windows-1252 whose five unassigned bytes map to the C1 controls of the same number.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace completar {

// A text that the ANSI code page cannot hold; the message says which character.
class UnrepresentableTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string AnsiToUtf8(std::string_view ansi);

// Throws UnrepresentableTextError rather than writing a substitute character.
std::string Utf8ToAnsi(std::string_view utf8);

// True when every character of the text has its byte in the ANSI code page.
inline bool FitsAnsiCodePage(std::string_view utf8) {
  try {
    Utf8ToAnsi(utf8);
    return true;
  } catch (const UnrepresentableTextError&) {
    return false;
  }
}

}  // namespace completar
