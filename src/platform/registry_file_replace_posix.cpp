#include "platform/registry_file_replace_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace completar {

namespace {

[[noreturn]] void ThrowCallError(int error, const char* call, const std::string& path) {
  throw std::system_error(error, std::generic_category(), std::string(call) + "(\"" + path + "\")");
}

struct Ownership {
  uid_t owner;
  gid_t group;
  mode_t mode;
};

// The old file's owner and mode, looked at without opening it, so that nothing can block; this
// account and 0644 for a file that is not there yet.
Ownership OwnershipToKeep(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return {::geteuid(), ::getegid(), 0644};
    ThrowCallError(errno, "lstat", path);
  }
  if (S_ISLNK(info.st_mode)) throw RegistryFileIsALink(path);
  if (!S_ISREG(info.st_mode)) {
    throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                            "\"" + path + "\" no es un archivo normal");
  }
  return {info.st_uid, info.st_gid, static_cast<mode_t>(info.st_mode & 07777)};
}

// The temporary file: created by this process under a name nobody had (O_CREAT | O_EXCL, so a
// link, pipe or file already there is never opened), removed again unless it was renamed.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& beside) : path_(beside + ".XXXXXX") {
    fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
    if (fd_ < 0) ThrowCallError(errno, "mkostemp", path_);
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!renamed_) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  void Take(const Ownership& kept) {
    // chown first: it may clear the set-user-ID and set-group-ID bits that chmod then sets.
    if ((kept.owner != ::geteuid() || kept.group != ::getegid()) &&
        ::fchown(fd_, kept.owner, kept.group) != 0) {
      ThrowCallError(errno, "fchown", path_);
    }
    if (::fchmod(fd_, kept.mode) != 0) ThrowCallError(errno, "fchmod", path_);
  }

  void Write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) ThrowCallError(errno, "write", path_);
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::fsync(fd_) != 0) ThrowCallError(errno, "fsync", path_);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) ThrowCallError(errno, "close", path_);
  }

  void RenameTo(const std::string& path) {
    if (::rename(path_.c_str(), path.c_str()) != 0) ThrowCallError(errno, "rename", path);
    renamed_ = true;
  }

 private:
  std::string path_;
  int fd_ = -1;
  bool renamed_ = false;
};

}  // namespace

RegistryFileIsALink::RegistryFileIsALink(const std::string& path)
    : std::runtime_error("El archivo del registro \"" + path +
                         "\" es un enlace simbólico y no se escribe a través de él. Indique el "
                         "archivo real en la variable COMPLETAR_REGISTRY.") {}

void ReplaceRegistryFile(const std::string& path, std::string_view bytes) {
  const Ownership kept = OwnershipToKeep(path);
  TemporaryFile temporary(path);
  temporary.Take(kept);
  temporary.Write(bytes);
  temporary.RenameTo(path);
}

}  // namespace completar
