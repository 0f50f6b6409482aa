#include "platform/byte_reader.h"

#include <algorithm>
#include <cerrno>

namespace completar {

ByteReader::ByteReader(const std::string& path) : path_(path), file_(OpenFile(path, "rb")) {}

std::size_t ByteReader::Read(std::span<char> buffer) {
  const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), file_.get());
  if (count < buffer.size() && std::ferror(file_.get())) {
    throw OsError("leer el archivo", path_, LastRuntimeError());
  }
  return count;
}

std::string ByteReader::ReadRest() { return ReadUpTo(std::string().max_size()); }

std::string ByteReader::ReadUpTo(std::size_t limit) {
  std::string bytes;
  // Room for the whole file at once, rather than growing by doubling to up to twice its size.
  bytes.reserve(std::min<std::uintmax_t>(limit, OpenFileSize(file_.get())));
  char buffer[64 * 1024];
  for (std::size_t count;
       bytes.size() < limit &&
       (count = Read(std::span(buffer, std::min(sizeof buffer, limit - bytes.size())))) > 0;) {
    bytes.append(buffer, count);
  }
  return bytes;
}

}  // namespace completar
