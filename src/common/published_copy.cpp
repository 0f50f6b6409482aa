#include "common/published_copy.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <span>

#include "base/utf8_path.h"
#include "platform/byte_reader.h"
#include "platform/files.h"

namespace completar {

namespace {

void CopyBytes(ByteReader& from, FileHandle to, const std::string& target,
               std::uintmax_t largest) {
  std::array<char, 64 * 1024> buffer;
  for (std::size_t count; largest > 0 && (count = from.Read(std::span(buffer).first(
                                              std::min<std::uintmax_t>(buffer.size(), largest)))) > 0;
       largest -= count) {
    if (std::fwrite(buffer.data(), 1, count, to.get()) != count) {
      throw OsError("escribir en el archivo", target, LastRuntimeError());
    }
  }
  // Closed here, so that a write that only fails on the flush (a full disk) is reported.
  if (std::fclose(to.release()) != 0) {
    throw OsError("escribir en el archivo", target, LastRuntimeError());
  }
}

}  // namespace

void PublishCopy(const std::string& source, const std::string& target, std::uintmax_t largest) {
  ByteReader from(source);
  FileHandle to = OpenFile(target, "wb", FileAccess::kFresh);
  try {
    CopyBytes(from, std::move(to), target, largest);
  } catch (...) {
    // A part of a log could pass for the whole of it.
    std::error_code ignored;
    std::filesystem::remove(PathFromUtf8(target), ignored);
    throw;
  }
}

void RemovePublishedCopy(const std::string& target) {
  std::error_code error;
  std::filesystem::remove(PathFromUtf8(target), error);
  if (error) throw OsError("borrar el archivo", target, error);
}

}  // namespace completar
