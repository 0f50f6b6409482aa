#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/platform.h"

namespace completar {

namespace {

// Another account could move the new folder away and put its own in its place, unless the
// folder above belongs to root or to this account and nobody else may rename its entries
// (not writable by others, or sticky as /tmp is).
void CheckParent(const std::string& parent) {
  struct stat info {};
  if (::stat(parent.c_str(), &info) != 0) {
    throw OsError("examinar la carpeta", parent, LastRuntimeError());
  }
  const bool trusted_owner = info.st_uid == 0 || info.st_uid == ::geteuid();
  const bool others_rename =
      (info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (info.st_mode & S_ISVTX) == 0;
  if (!S_ISDIR(info.st_mode) || !trusted_owner || others_rename) {
    throw RefusedPath(parent, "no sirve para una carpeta privada", std::errc::permission_denied);
  }
}

}  // namespace

PrivateFolder::PrivateFolder() {
  const char* tmpdir = std::getenv("TMPDIR");
  std::string parent = tmpdir != nullptr && tmpdir[0] == '/' ? tmpdir : "/tmp";
  while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
  CheckParent(parent);
  std::string pattern = parent + "/completar-instalacion.XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkdtemp creates the folder with mode 0700, under a name nobody held before.
  if (::mkdtemp(name.data()) == nullptr) {
    throw OsError("crear la carpeta", pattern, LastRuntimeError());
  }
  path_ = name.data();
}

PrivateFolder::~PrivateFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(PathFromUtf8(path_), ignored);
}

}  // namespace completar
