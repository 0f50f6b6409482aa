#include "outcome/run_record.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fakes/temp_folder.h"

namespace completar {
namespace {

using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

// A record that the program creates starts with a byte-order mark, so that Notepad reads its
// accents right; one that exists already is appended to as it is.
TEST(RunRecord, ACreatedRecordStartsWithAByteOrderMark) {
  struct Case {
    const char* what;
    std::optional<std::string> before;
    std::string after;
  };
  const Case cases[] = {
      {"new", std::nullopt, "\xEF\xBB\xBFlínea 1\r\nlínea 2\r\n"},
      {"empty", "", "\xEF\xBB\xBFlínea 1\r\nlínea 2\r\n"},
      {"without a mark", "vieja\r\n", "vieja\r\nlínea 1\r\nlínea 2\r\n"},
      {"with a mark", "\xEF\xBB\xBFvieja\r\n", "\xEF\xBB\xBFvieja\r\nlínea 1\r\nlínea 2\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string path = folder / kRunRecordFileName;
    if (c.before) WriteFileBytes(path, *c.before);
    RunRecord record(path);
    record.Append("línea 1");
    record.Append("línea\n2");
    EXPECT_EQ(ReadFileBytes(path), c.after);
    EXPECT_EQ(record.path(), path);
  }
}

}  // namespace
}  // namespace completar
