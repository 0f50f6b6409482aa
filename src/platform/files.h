// Opening files by UTF-8 path. Everything else about files goes through std::filesystem.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace completar {

struct FileCloser {
  void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// A std::filesystem path from UTF-8 text (a plain std::string would be read in the ANSI code
// page on Windows).
inline std::filesystem::path PathFromUtf8(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

enum class FileAccess {
  kShared,     // the platform's default permissions
  kOwnerOnly,  // for files that hold passwords: POSIX 0600; Windows owner, Administrators, SYSTEM
};

// fopen with a UTF-8 path and a stdio mode ("rb", "wb", "ab"). Throws std::system_error whose
// text says in Spanish what failed on which file, and why (platform/os_error.h).
FileHandle OpenFile(const std::string& path, const char* mode,
                    FileAccess access = FileAccess::kShared);

}  // namespace completar
