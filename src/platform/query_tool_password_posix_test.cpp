#include "platform/query_tool_password_posix.h"

#include <gtest/gtest.h>

namespace completar {
namespace {

using Arguments = std::vector<std::string>;

TEST(PasswordOutOfArguments, TakesTheQueryToolsPasswordOutOfItsArguments) {
  const struct {
    Arguments line;
    Arguments arguments;
    std::optional<std::string> password;
  } cases[] = {
      {{"SQLcmd.EXE", "-S", "PC01\\DIDEVUR", "-U", "sa", "-P", "Xuts3813", "-i", "a.sql"},
       {"SQLcmd.EXE", "-S", "PC01\\DIDEVUR", "-U", "sa", "-i", "a.sql"},
       "Xuts3813"},
      {{"/opt/mssql-tools/bin/sqlcmd", "-S", "s", "-U", "u", "-P", "p w", "-d", "MASTER",
        "-QRECONFIGURE"},
       {"/opt/mssql-tools/bin/sqlcmd", "-S", "s", "-U", "u", "-d", "MASTER", "-QRECONFIGURE"},
       "p w"},
      // Values that look like options stay with their own option.
      {{"SQLcmd.EXE", "-S", "-P", "-U", "-P", "-P", "-P", "-i", "a.sql"},
       {"SQLcmd.EXE", "-S", "-P", "-U", "-P", "-i", "a.sql"},
       "-P"},
      // An empty password has nothing to hide, and would read as none from the environment.
      {{"SQLcmd.EXE", "-S", "s", "-U", "u", "-P", "", "-i", "a.sql"},
       {"SQLcmd.EXE", "-S", "s", "-U", "u", "-P", "", "-i", "a.sql"},
       std::nullopt},
      {{"NET", "START", "-P", "x"}, {"NET", "START", "-P", "x"}, std::nullopt},
      {{"SQLcmd.EXE", "-S", "s", "-P"}, {"SQLcmd.EXE", "-S", "s", "-P"}, std::nullopt},
  };
  for (const auto& c : cases) {
    const QueryToolCall call = PasswordOutOfArguments(c.line);
    EXPECT_EQ(call.arguments, c.arguments) << c.line[0] << " " << c.line.size();
    EXPECT_EQ(call.password, c.password) << c.line[0] << " " << c.line.size();
  }
}

TEST(EnvironmentWithPassword, ReplacesAnyInheritedValue) {
  EXPECT_EQ(EnvironmentWithPassword({"PATH=/bin", "SQLCMDPASSWORD=old", "SQLCMDPASSWORDX=y"},
                                    "Xuts3813"),
            (Arguments{"PATH=/bin", "SQLCMDPASSWORDX=y", "SQLCMDPASSWORD=Xuts3813"}));
}

}  // namespace
}  // namespace completar
