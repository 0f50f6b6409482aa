// The settings file beside the program: the passwords that the program gives its fixed logins,
// kept out of the code.
#pragma once

#include <string>

namespace completar {

inline constexpr char kSettingsFileName[] = "completar-instalacion.ini";

// An empty password is a missing one: the steps that need it are skipped, so that no login is
// ever created or used without a password.
struct Settings {
  std::string sa_password;
  std::string user2_password;       // the login of user2.sql, "Ehyvbkprlmtje"
  std::string supervisor_password;  // "SUPERVISOR KORVANE MC"
  std::string vuvuduza_password;
};

// Reads the [Claves] section of the file: "login=password" lines, blanks around either side
// ignored, lines starting with ";" or "#" are comments. The file is ANSI text, or UTF-8 or
// UTF-16 LE with a byte-order mark (what Notepad saves as "UTF-8" and "Unicode").
//
// Fills `settings` afresh with every password that the file gives, then throws when the file
// cannot be read or a password is missing, empty or too long for the server; the message names
// the file and the key, never a password. What was filled stays filled, so that a run that goes
// on skips only what needs a missing password.
void LoadSettings(const std::string& path, Settings& settings);

}  // namespace completar
