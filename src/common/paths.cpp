#include "common/paths.h"

#include "base/text.h"
#include "platform/platform.h"

namespace completar {

std::string_view WithoutEnclosingQuotes(std::string_view text) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return text;
  return text.substr(1, text.size() - 2);
}

std::string FolderPrefix(std::string_view folder) {
  std::string prefix(folder);
  if (Trim(prefix).empty() || EndsWith(prefix, kPathSeparator)) return prefix;
  return prefix + kPathSeparator;
}

std::string InProgramFolder(std::string_view program_folder, std::string_view name) {
  return std::string(program_folder) + kPathSeparator + std::string(name);
}

}  // namespace completar
