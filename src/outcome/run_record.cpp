#include "outcome/run_record.h"

#include <ctime>
#include <filesystem>

#include "platform/platform.h"

#ifndef COMPLETAR_VERSION
#define COMPLETAR_VERSION "desconocida"
#endif

namespace completar {

namespace {

std::string OneLine(std::string_view text) {
  std::string line;
  line.reserve(text.size() + 2);
  bool in_break = false;
  for (const char c : text) {
    const bool line_break = c == '\r' || c == '\n';
    if (line_break && !in_break) line += ' ';
    if (!line_break) line += c;
    in_break = line_break;
  }
  return line + "\r\n";
}

}  // namespace

void RunRecord::Append(std::string_view line) noexcept {
  if (path_.empty()) return;
  try {
    // Something that is not a regular file (a folder, a device) is never written into.
    std::error_code error;
    const auto status = std::filesystem::status(PathFromUtf8(path_), error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return;
    const std::string bytes = OneLine(line);
    FileHandle file = OpenFile(path_, "ab");
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
  } catch (...) {
  }
}

std::string CurrentTimeText() {
  const std::time_t now = std::time(nullptr);
  char text[32] = {};
  // One thread: the buffer that std::localtime returns is not shared with anyone.
  if (const std::tm* local = std::localtime(&now)) {
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
  }
  return text;
}

std::string ProgramVersion() { return COMPLETAR_VERSION; }

}  // namespace completar
