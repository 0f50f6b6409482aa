// The five login scripts user1.sql to user5.sql: each drops and recreates one login and its
// database user with their roles.
#pragma once

#include <string>

#include "common/settings.h"

namespace completar {

inline constexpr int kLoginScriptCount = 5;

// "user1.sql" to "user5.sql".
std::string LoginScriptName(int number);

// Writes user1.sql to user5.sql into the output folder (the names are appended to it directly),
// readable by their owner only: they hold passwords. A file that cannot be written does not
// stop the others; the first failure is thrown once all five have been tried.
void WriteLoginScripts(const std::string& output_folder, const std::string& database,
                       const Settings& settings);

}  // namespace completar
