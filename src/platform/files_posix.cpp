#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "platform/platform.h"

namespace completar {

namespace {

[[noreturn]] void ThrowCallError(int error, std::string_view attempt, const std::string& path) {
  throw OsError(attempt, path, std::error_code(error, std::generic_category()));
}

[[noreturn]] void Refuse(const std::string& path, const char* reason) {
  throw ReadableSystemError(std::make_error_code(std::errc::invalid_argument),
                            "«" + path + "» " + reason + ".");
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
  Descriptor& operator=(Descriptor&&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// O_NONBLOCK: opening a named pipe waits for its other end; the check below refuses it after.
Descriptor OpenDescriptor(const std::string& path, int flags, mode_t mode) {
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
  if (fd >= 0) return Descriptor(fd);
  const int error = errno;
  if (error == ELOOP && (flags & O_NOFOLLOW) != 0) Refuse(path, "es un enlace simbólico");
  if (error == ENXIO) Refuse(path, "no es un archivo normal");  // a pipe with no reader
  ThrowCallError(error, "abrir el archivo", path);
}

struct Expectations {
  bool single_link = false;
  bool own = false;
};

void CheckOpened(const Descriptor& file, const std::string& path, Expectations expected) {
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) ThrowCallError(errno, "abrir el archivo", path);
  if (!S_ISREG(info.st_mode)) Refuse(path, "no es un archivo normal");
  if (expected.single_link && info.st_nlink != 1) Refuse(path, "tiene más de un enlace");
  if (expected.own && info.st_uid != ::geteuid()) Refuse(path, "pertenece a otra cuenta");
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ThrowCallError(errno, "abrir el archivo", path);
  }
}

// A new file in place of whatever had the name: a link or file planted there is removed, not
// followed, and a name taken again meanwhile makes the creation fail.
Descriptor CreateOwnerOnly(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT)
    ThrowCallError(errno, "reemplazar el archivo", path);
  Descriptor file = OpenDescriptor(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  CheckOpened(file, path, {.single_link = true, .own = true});
  // The creation mode passed through the umask; the file gets exactly 0600.
  if (::fchmod(file.get(), 0600) != 0)
    ThrowCallError(errno, "restringir el acceso al archivo", path);
  return file;
}

Descriptor OpenShared(const std::string& path, const char* mode) {
  if (mode[0] == 'r') {
    Descriptor file = OpenDescriptor(path, O_RDONLY, 0);
    CheckOpened(file, path, {});
    return file;
  }
  const bool append = mode[0] == 'a';
  const int flags = append ? O_RDWR | O_APPEND : O_WRONLY;
  Descriptor file = OpenDescriptor(path, flags | O_CREAT | O_NOFOLLOW, 0666);
  CheckOpened(file, path, {.single_link = true});
  // Emptied only now, so that a file refused above keeps its bytes.
  if (!append && ::ftruncate(file.get(), 0) != 0) ThrowCallError(errno, "vaciar el archivo", path);
  return file;
}

}  // namespace

FileHandle OpenFile(const std::string& path, const char* mode, FileAccess access) {
  Descriptor file =
      access == FileAccess::kOwnerOnly ? CreateOwnerOnly(path) : OpenShared(path, mode);
  FileHandle stream(::fdopen(file.get(), mode));
  if (!stream) ThrowCallError(errno, "abrir el archivo", path);
  file.release();
  return stream;
}

std::uintmax_t OpenFileSize(std::FILE* file) {
  struct stat info {};
  if (::fstat(::fileno(file), &info) != 0) {
    throw OsError("leer el tamaño de un archivo", {}, LastRuntimeError());
  }
  return static_cast<std::uintmax_t>(info.st_size);
}

void ResizeOpenFile(std::FILE* file, std::uintmax_t size) {
  if (::ftruncate(::fileno(file), static_cast<off_t>(size)) != 0) {
    throw OsError("devolver un archivo a su tamaño", {}, LastRuntimeError());
  }
}

}  // namespace completar
