#include "base/command_line.h"

#include "base/text.h"

namespace completar {

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> arguments;
  std::string current;
  bool in_argument = false;  // an empty pair of quotes is still an argument
  bool quoted = false;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == '\\') {
      std::size_t backslashes = 0;
      while (i < line.size() && line[i] == '\\') ++backslashes, ++i;
      const bool before_quote = i < line.size() && line[i] == '"';
      current.append(before_quote ? backslashes / 2 : backslashes, '\\');
      if (before_quote && backslashes % 2 == 1) {
        current += '"';
        ++i;
      }
      in_argument = true;
      continue;
    }
    if (c == '"') {
      quoted = !quoted;
      in_argument = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (in_argument) arguments.push_back(std::move(current));
      current.clear();
      in_argument = false;
    } else {
      current += c;
      in_argument = true;
    }
    ++i;
  }
  if (in_argument) arguments.push_back(std::move(current));
  return arguments;
}

bool IsBatchFileName(std::string_view program) {
  if (program.size() < 4) return false;
  const std::string_view extension = program.substr(program.size() - 4);
  return EqualsIgnoreCase(extension, ".bat") || EqualsIgnoreCase(extension, ".cmd");
}

}  // namespace completar
