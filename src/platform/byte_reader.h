// Reading a file's bytes as they are.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "platform/files.h"

namespace completar {

// Reads a file's bytes as they are, chunk by chunk.
class ByteReader {
 public:
  // Throws std::system_error naming the call and the path. Only a regular file is read: a
  // device such as /dev/zero or a pipe might never end, or block the open itself.
  explicit ByteReader(const std::string& path);

  // Fills the buffer as far as the file allows; returns the number of bytes read, 0 at the end.
  std::size_t Read(std::span<char> buffer);
  // Everything from the current place to the end of the file.
  std::string ReadRest();
  // The same, but no more than `limit` bytes: a file that may be huge is never read whole.
  std::string ReadUpTo(std::size_t limit);

 private:
  std::string path_;
  FileHandle file_;
};

}  // namespace completar
