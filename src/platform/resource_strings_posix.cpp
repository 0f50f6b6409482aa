#include <utility>

#include "platform/platform.h"

namespace completar {

namespace {
const std::pair<int, const char*> kEntries[] = {
#define STRING_ENTRY(id, text) {id, text},
#include "resources/string_table.def"
#undef STRING_ENTRY
};
}  // namespace

std::optional<std::string> LoadResourceString(int id) {
  for (const auto& [entry_id, text] : kEntries) {
    if (entry_id == id) return std::string(text);
  }
  return std::nullopt;
}

}  // namespace completar
