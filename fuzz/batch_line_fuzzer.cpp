// A batch line as the interpreter splits it: its arguments, written back by the batch writer
// into RegSQL.BAT and read from the file as the interpreter reads it, split to the same
// arguments. And a query-tool line built from any server, login and password reaches the query
// tool as exactly those values, or the value is refused.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "common/ansi_text_file.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_folder.h"
#include "platform/batch_interpreter_posix.h"
#include "platform/code_pages.h"
#include "provisioning/batch_lines.h"

namespace {

// The line as the interpreter reads it back from a batch file that holds only this record,
// written as the batch writer writes it: in the OEM code page.
std::string ThroughBatchFile(const std::string& record) {
  const std::string path = ScratchFolder() / "RegSQL.BAT";
  completar::AnsiTextWriter file(path, completar::WriteMode::kTruncate);
  file.WriteBytes(completar::Utf8ToOem(record + "\r\n"));
  file.Close();
  const std::vector<std::string> lines = completar::ReadBatchFileLines(path);
  FUZZ_CHECK(!lines.empty());
  return lines.front();
}

bool Refused(const std::string& value) {
  try {
    completar::BatchArgument(value, "El valor");
    return false;
  } catch (const completar::UnsafeBatchValueError&) {
    return true;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  // Values as the program holds them: UTF-8 of any ANSI text.
  const std::string server = completar::AnsiToUtf8(provider.ConsumeRandomLengthString(64));
  const std::string login = completar::AnsiToUtf8(provider.ConsumeRandomLengthString(64));
  const std::string password = completar::AnsiToUtf8(provider.ConsumeRandomLengthString(64));
  const std::string line = completar::AnsiToUtf8(provider.ConsumeRemainingBytesAsString());

  std::vector<std::string> kept;
  std::string requoted;
  for (const std::string& argument : completar::SplitCommandLine(line)) {
    // A value that cannot be written safely is refused; an empty one is written as "".
    if (Refused(argument)) continue;
    kept.push_back(argument);
    requoted += (requoted.empty() ? "" : " ") + completar::BatchArgument(argument, "El valor");
  }
  FUZZ_CHECK(completar::SplitCommandLine(ThroughBatchFile(requoted)) == kept);

  const completar::QueryToolLogin query_login{server, login, password};
  if (Refused(server) || Refused(login) || Refused(password)) return 0;
  std::vector<std::string> expected = {"SQLcmd.EXE", "-S"};
  for (const std::string* value : {&server, &login, &password}) {
    expected.push_back(*value);
    if (value == &server) expected.push_back("-U");
    if (value == &login) expected.push_back("-P");
  }
  for (const char* piece : {"-i", "/app/Temp.sql", "-o", "/tools/Completo.Log"}) {
    expected.push_back(piece);
  }
  const std::string record =
      completar::ScriptRecord(query_login, "/app/Temp.sql", "/tools/Completo.Log");
  FUZZ_CHECK(completar::SplitCommandLine(ThroughBatchFile(record)) == expected);
  return 0;
}
