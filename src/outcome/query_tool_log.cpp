#include "outcome/query_tool_log.h"

#include <array>
#include <filesystem>

#include "base/utf16le.h"
#include "common/ansi_text_file.h"
#include "outcome/query_tool_log_judge.h"
#include "platform/byte_reader.h"
#include "platform/platform.h"

namespace completar {

namespace {

LogVerdict JudgeLogFile(const std::string& path) {
  QueryToolOutputJudge judge;
  std::array<char, 2> start{};
  ByteReader file(path);
  if (file.Read(start) == 2 && start[0] == '\xFF' && start[1] == '\xFE') {
    judge.Take(Utf16LeToUtf8(file.ReadRest()));
    return judge.Finish();
  }
  AnsiLineReader reader(path);
  for (std::string line; !judge.Decided() && reader.ReadLine(line);) judge.Take(line + "\n");
  return judge.Finish();
}

}  // namespace

LogVerdict JudgeQueryToolLog(const std::string& path) {
  std::error_code missing;
  if (!std::filesystem::exists(PathFromUtf8(path), missing)) {
    return {LogVerdict::Kind::kMissing, {}};
  }
  try {
    return JudgeLogFile(path);
  } catch (const std::exception& e) {
    return {LogVerdict::Kind::kUnreadable, e.what()};
  }
}

}  // namespace completar
