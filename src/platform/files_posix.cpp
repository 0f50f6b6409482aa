#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "platform/os_error.h"

namespace completar {

namespace {

[[noreturn]] void ThrowOpenError(int error, const std::string& path, const char* mode) {
  throw OsError(OpenAttempt(mode), path, std::error_code(error, std::generic_category()));
}

}  // namespace

FileHandle OpenFile(const std::string& path, const char* mode, FileAccess access) {
  if (access == FileAccess::kShared) {
    FileHandle file(std::fopen(path.c_str(), mode));
    if (!file) ThrowOpenError(errno, path, mode);
    return file;
  }
  // Owner-only files are created with mode 0600 from the start, and an existing file is brought
  // to that mode before anything is written, so the text is never readable by others.
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
  flags |= (std::strchr(mode, 'a') != nullptr) ? O_APPEND : O_TRUNC;
  const int fd = ::open(path.c_str(), flags, 0600);
  if (fd < 0) ThrowOpenError(errno, path, mode);
  if (::fchmod(fd, 0600) != 0) {
    const int error = errno;
    ::close(fd);
    ThrowOpenError(error, path, mode);
  }
  FileHandle file(::fdopen(fd, mode));
  if (!file) {
    const int error = errno;
    ::close(fd);
    ThrowOpenError(error, path, mode);
  }
  return file;
}

}  // namespace completar
