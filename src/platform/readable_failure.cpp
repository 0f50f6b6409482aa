#include <filesystem>
#include <new>

#include "base/utf8_path.h"
#include "platform/files.h"

namespace completar {

namespace {

constexpr char kNoMemory[] = "No hay memoria suficiente para completar la operación.";

// A path that cannot be told in UTF-8 is left out rather than shown wrong.
std::string PathText(const std::filesystem::path& path) {
  try {
    return Utf8FromPath(path);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

std::string ReadableFailure(const std::exception& failure) {
  if (dynamic_cast<const ReadableSystemError*>(&failure) != nullptr) return failure.what();
  if (const auto* file_failure = dynamic_cast<const std::filesystem::filesystem_error*>(&failure)) {
    return OsError("usar", PathText(file_failure->path1()), file_failure->code()).what();
  }
  if (const auto* system_failure = dynamic_cast<const std::system_error*>(&failure)) {
    return OsError("completar la operación", {}, system_failure->code()).what();
  }
  if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) return kNoMemory;
  return failure.what();
}

}  // namespace completar
