// The program's string table, stored with the program.
#pragma once

#include <optional>
#include <string>

namespace completar {

// The entry's text (UTF-8), or nothing when the table does not hold that number.
std::optional<std::string> LoadResourceString(int id);

}  // namespace completar
