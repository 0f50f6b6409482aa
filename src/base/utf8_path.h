// Paths from the program's UTF-8 text.
#pragma once

#include <filesystem>
#include <string>

namespace completar {

// A std::filesystem path from UTF-8 text (a plain std::string would be read in the ANSI code
// page on Windows).
inline std::filesystem::path PathFromUtf8(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The path as the program's UTF-8 text.
inline std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace completar
