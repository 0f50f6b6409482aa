// The five login scripts user1.sql to user5.sql: each drops and recreates one login and its
// database user with their roles.
#pragma once

#include <string>

#include "common/settings.h"
#include "provisioning/batch_lines.h"

namespace completar {

inline constexpr int kLoginScriptCount = 5;

// "user1.sql" to "user5.sql".
std::string LoginScriptName(int number);

// False for a login script whose login has no password in the settings: it is neither written
// nor run, so that no login is ever created without a password.
bool LoginScriptHasPassword(int number, const std::string& database, const Settings& settings);

// Writes user1.sql to user5.sql into the output folder (the names are appended to it directly),
// readable by their owner only: they hold passwords. A script without its password is skipped
// (MissingPasswordError). A file that cannot be written does not stop the others; the first
// failure is thrown once all five have been tried.
void WriteLoginScripts(const std::string& output_folder, const std::string& database,
                       const Settings& settings);

}  // namespace completar
