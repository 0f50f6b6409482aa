#include "platform/registry_file_replace_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/files.h"
#include "platform/in_use_lock_posix.h"
#include "platform/unique_fd_posix.h"

namespace completar {

namespace {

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
    throw OsError("examinar el archivo", path, LastRuntimeError());
  }
  if (S_ISLNK(info.st_mode)) throw RegistryFileIsALink(path);
  if (!S_ISREG(info.st_mode)) {
    throw RefusedPath(path, "no es un archivo normal");
  }
  return {info.st_uid, info.st_gid, static_cast<mode_t>(info.st_mode & 07777)};
}

// The temporary file of the replace in progress, which an interrupted run removes.
struct UnfinishedFile {
  std::mutex mutex;
  std::string path;     // empty between replaces
  bool ending = false;  // the process is ending: no temporary file is made any more
};

UnfinishedFile& Unfinished() {
  static UnfinishedFile unfinished;
  return unfinished;
}

// The temporary file: created by this process under a name nobody had (O_CREAT | O_EXCL, so a
// link, pipe or file already there is never opened), locked as in use until it is renamed (see
// in_use_lock_posix.h), removed again unless it was renamed.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& beside) {
    // Another run's clean-up can only take the file in the moment before it is locked; then the
    // next one is made.
    for (int attempt = 0;; ++attempt) {
      Create(beside);
      if (LockAsInUse(fd_.get(), path_)) break;
      if (attempt == 10) throw OsError("crear el archivo", path_, RuntimeError(ENOENT));
    }
    // A second descriptor of the same open file keeps the lock once the first is closed.
    held_ = UniqueFd(::fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0));
    if (held_.get() < 0) throw OsError("crear el archivo", path_, LastRuntimeError());
  }
  ~TemporaryFile() {
    UnfinishedFile& unfinished = Unfinished();
    const std::lock_guard lock(unfinished.mutex);
    if (!renamed_) ::unlink(path_.c_str());
    unfinished.path.clear();
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  void Take(const Ownership& kept) {
    // chown first: it may clear the set-user-ID and set-group-ID bits that chmod then sets.
    if ((kept.owner != ::geteuid() || kept.group != ::getegid()) &&
        ::fchown(fd_.get(), kept.owner, kept.group) != 0) {
      throw OsError("dar su propietario al archivo", path_, LastRuntimeError());
    }
    if (::fchmod(fd_.get(), kept.mode) != 0)
      throw OsError("dar sus permisos al archivo", path_, LastRuntimeError());
  }

  void Write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_.get(), bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) throw OsError("escribir en el archivo", path_, LastRuntimeError());
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::fsync(fd_.get()) != 0) throw OsError("escribir en el archivo", path_, LastRuntimeError());
    if (::close(fd_.release()) != 0)
      throw OsError("escribir en el archivo", path_, LastRuntimeError());
  }

  void RenameTo(const std::string& path) {
    UnfinishedFile& unfinished = Unfinished();
    const std::lock_guard lock(unfinished.mutex);
    if (::rename(path_.c_str(), path.c_str()) != 0)
      throw OsError("reemplazar el archivo", path, LastRuntimeError());
    renamed_ = true;
    unfinished.path.clear();
  }

 private:
  // Listed under the same lock that an interruption takes, so that no temporary file is ever
  // on disk and not listed.
  void Create(const std::string& beside) {
    UnfinishedFile& unfinished = Unfinished();
    const std::lock_guard lock(unfinished.mutex);
    if (unfinished.ending) throw std::runtime_error("La ejecución se está interrumpiendo.");
    path_ = beside + ".XXXXXX";
    fd_ = UniqueFd(::mkostemp(path_.data(), O_CLOEXEC));
    if (fd_.get() < 0) throw OsError("crear el archivo", path_, LastRuntimeError());
    unfinished.path = path_;
  }

  std::string path_;
  UniqueFd fd_;
  UniqueFd held_;  // the lock's own descriptor, closed last
  bool renamed_ = false;
};

// The folder of a path and its file name, for the temporary files beside it.
std::pair<std::string, std::string> FolderAndName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

RegistryFileIsALink::RegistryFileIsALink(const std::string& path)
    : std::runtime_error("El archivo del registro \"" + path +
                         "\" es un enlace simbólico y no se escribe a través de él. Indique el "
                         "archivo real en la variable COMPLETAR_REGISTRY.") {}

void RemoveUnfinishedRegistryFile() noexcept {
  UnfinishedFile& unfinished = Unfinished();
  // Held until the process ends: no replace goes on or starts.
  unfinished.mutex.lock();
  unfinished.ending = true;
  if (!unfinished.path.empty()) ::unlink(unfinished.path.c_str());
}

void RemoveAbandonedRegistryFiles(const std::string& path) noexcept {
  try {
    const auto [folder, name] = FolderAndName(path);
    RemoveAbandoned(folder, name + ".", Leftover::kFile);
  } catch (...) {
    // Out of memory: the files stay for a later run.
  }
}

void ReplaceRegistryFile(const std::string& path, std::string_view bytes) {
  const Ownership kept = OwnershipToKeep(path);
  TemporaryFile temporary(path);
  temporary.Take(kept);
  temporary.Write(bytes);
  temporary.RenameTo(path);
}

}  // namespace completar
