#include "base/command_line.h"

#include <gtest/gtest.h>

namespace completar {
namespace {

using Arguments = std::vector<std::string>;

TEST(SplitCommandLine, FollowsTheWindowsRules) {
  const struct {
    const char* line;
    Arguments expected;
  } kCases[] = {
      {"", {}},
      {"   \t ", {}},
      {"SQLcmd.EXE  -S PC01\\DIDEVUR -U sa  -P x",
       {"SQLcmd.EXE", "-S", "PC01\\DIDEVUR", "-U", "sa", "-P", "x"}},
      {"-i \"C:\\Program Files\\a.sql\" -o \"b c\"",
       {"-i", "C:\\Program Files\\a.sql", "-o", "b c"}},
      {"-QEXEC SP_CONFIGURE 'USER OPTION',64", {"-QEXEC", "SP_CONFIGURE", "'USER", "OPTION',64"}},
      {"-Q\"EXEC SP_CONFIGURE 'USER OPTION',64\"", {"-QEXEC SP_CONFIGURE 'USER OPTION',64"}},
      {"NET START \"SQL Server (DIDEVUR)\"", {"NET", "START", "SQL Server (DIDEVUR)"}},
      {"a\"b c\"d e", {"ab cd", "e"}},
      {"x \"\" y", {"x", "", "y"}},
      {"\"unterminated group", {"unterminated group"}},
      {"C:\\a\\\\b\\", {"C:\\a\\\\b\\"}},
      {"\"ends in a backslash\\\\\" next", {"ends in a backslash\\", "next"}},
      {"literal\\\"quote", {"literal\"quote"}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(SplitCommandLine(c.line), c.expected) << c.line;
  }
}

TEST(IsBatchFileName, KnowsBatAndCmdInAnyCase) {
  EXPECT_TRUE(IsBatchFileName("/opt/tools/RegSQL.BAT"));
  EXPECT_TRUE(IsBatchFileName("C:\\x\\run.cmd"));
  EXPECT_TRUE(IsBatchFileName("a.Bat"));
  EXPECT_FALSE(IsBatchFileName("NET"));
  EXPECT_FALSE(IsBatchFileName("bat"));
  EXPECT_FALSE(IsBatchFileName("RegSQL.BAT.exe"));
}

}  // namespace
}  // namespace completar
