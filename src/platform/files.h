// Opening files by UTF-8 path. Everything else about files goes through std::filesystem.
#pragma once

#include <cstdint>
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
  // The platform's default permissions; an existing file is written in place.
  kShared,
  // For files that hold passwords: always a new file, created exclusively after an older one of
  // that name has been removed, so that nothing planted there beforehand is written through.
  // POSIX 0600; Windows owner, Administrators, SYSTEM.
  kOwnerOnly,
};

// Opens a file with a UTF-8 path and a stdio mode: "rb" (read), "wb" (write from empty) or "a+b"
// (append, with the existing bytes readable). Nothing is opened that could block the program
// (a named pipe, a device): only a regular file is accepted. A file opened for writing is never
// reached through a link planted at its name (a symbolic link, a reparse point, a second hard
// link); an owner-only file must also belong to this account. Throws std::system_error whose
// text names the call or the path and the reason.
FileHandle OpenFile(const std::string& path, const char* mode,
                    FileAccess access = FileAccess::kShared);

// The size of an open file, and cutting it back, by its handle rather than its name, so that a
// name replaced meanwhile is never touched.
std::uintmax_t OpenFileSize(std::FILE* file);
void ResizeOpenFile(std::FILE* file, std::uintmax_t size);

}  // namespace completar
