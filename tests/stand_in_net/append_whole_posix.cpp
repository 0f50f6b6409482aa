#include <fcntl.h>
#include <unistd.h>

#include "stand_in_net/stand_in_net.h"

namespace stand_in {

// O_APPEND: every write goes to the end of the file as it is at that moment.
bool AppendWhole(const char* path, const std::string& text) {
  const int file = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (file < 0) return false;
  const ssize_t written = ::write(file, text.data(), text.size());
  const bool closed = ::close(file) == 0;
  return closed && written == static_cast<ssize_t>(text.size());
}

}  // namespace stand_in
