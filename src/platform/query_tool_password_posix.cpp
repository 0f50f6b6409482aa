#include "platform/query_tool_password_posix.h"

#include <string_view>

#include "base/text.h"

namespace completar {

namespace {

bool IsQueryTool(std::string_view command) {
  const std::string_view name = command.substr(command.find_last_of('/') + 1);
  return EqualsIgnoreCase(name, "sqlcmd") || EqualsIgnoreCase(name, "sqlcmd.exe");
}

// Options of the batch lines that take the next argument as their value.
bool TakesValue(std::string_view argument) {
  return argument == "-S" || argument == "-U" || argument == "-P" || argument == "-i" ||
         argument == "-o" || argument == "-d";
}

}  // namespace

QueryToolCall PasswordOutOfArguments(std::vector<std::string> arguments) {
  QueryToolCall call;
  if (!arguments.empty() && IsQueryTool(arguments[0])) {
    for (std::size_t i = 1; i + 1 < arguments.size(); i += TakesValue(arguments[i]) ? 2 : 1) {
      if (arguments[i] != "-P" || arguments[i + 1].empty()) continue;
      call.password = arguments[i + 1];
      arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i),
                      arguments.begin() + static_cast<std::ptrdiff_t>(i + 2));
      break;
    }
  }
  call.arguments = std::move(arguments);
  return call;
}

std::vector<std::string> EnvironmentWithPassword(const std::vector<std::string>& environment,
                                                 const std::string& password) {
  const std::string prefix = std::string(kQueryToolPasswordVariable) + "=";
  std::vector<std::string> result;
  for (const std::string& entry : environment) {
    if (!entry.starts_with(prefix)) result.push_back(entry);
  }
  result.push_back(prefix + password);
  return result;
}

}  // namespace completar
