// A folder of this run that no other account can enter, for the files that hold passwords.
#pragma once

#include <string>

namespace completar {

class PrivateFolder {
 public:
  // POSIX: a new folder (mkdtemp, mode 0700) in $TMPDIR or /tmp. Windows: a new folder in the
  // temporary folder of this account, with a DACL for the owner, Administrators and SYSTEM.
  // Throws std::system_error naming the call.
  PrivateFolder();
  // Removes the folder with everything in it.
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  // Without a final separator.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace completar
