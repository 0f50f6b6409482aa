// The values that the provisioning sequence works with: the default set when no database was
// named on the command line, the named set otherwise.
#pragma once

#include <string>

#include "provisioning/batch_lines.h"
#include "provisioning/startup_values.h"

namespace completar {

inline constexpr char kDefaultLogin[] = "sa";

struct WorkingValues {
  QueryToolLogin login;  // server, login and password of every query-tool line
  std::string database;  // also the name in the status texts and the "USE" lines
  bool named_set = false;
};

// The named set replaces login, password and database as one group, also when the password is
// empty; `Servidor` counts only in the named set. The default set addresses this computer's
// instance as "sa", whose password must not be missing (its lines are skipped without it).
WorkingValues ChooseWorkingValues(const StartupValues& values, const std::string& sa_password,
                                  const std::string& computer_name);

// Refuses a server, login, password or database name from the command line that cannot be
// written safely into the batch file or the scripts, or that the server or Windows would not
// take: a database name of 1 to 124 characters that is no device name, a login of 1 to 128 (a
// login without a name can never connect), a password of at most 128 (it may be empty: a login
// can have an empty password). The message names the value, never shows a password.
void CheckCommandLineValues(const StartupValues& values);

}  // namespace completar
