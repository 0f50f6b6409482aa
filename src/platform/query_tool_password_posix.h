// Every account may read a process's arguments (ps), so the POSIX batch interpreter hands the
// query tool its password in SQLCMDPASSWORD, which the tool reads when it is given no -P. The
// batch file itself keeps its -P, as cmd.exe runs it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace completar {

inline constexpr char kQueryToolPasswordVariable[] = "SQLCMDPASSWORD";

struct QueryToolCall {
  std::vector<std::string> arguments;
  std::optional<std::string> password;  // for SQLCMDPASSWORD
};

// A query-tool command line (its command "SQLcmd.EXE", "sqlcmd", ...) without its -P and the
// value that follows it, and that value. The values of the other options the batch lines use
// (-S -U -i -o -d) are never taken for a -P. Any other command, and an empty password (nothing
// to hide, and an empty SQLCMDPASSWORD would read as no password at all), stay as they are.
QueryToolCall PasswordOutOfArguments(std::vector<std::string> arguments);

// `environment` ("NAME=value" entries) with SQLCMDPASSWORD set to the password, and no other
// entry of that name.
std::vector<std::string> EnvironmentWithPassword(const std::vector<std::string>& environment,
                                                 const std::string& password);

}  // namespace completar
