// The settings file beside the program: the passwords that the program gives its fixed logins,
// kept out of the code.
#pragma once

#include <string>

namespace completar {

inline constexpr char kSettingsFileName[] = "completar-instalacion.ini";

struct Settings {
  std::string sa_password;
  std::string user2_password;       // the login of user2.sql, "Ehyvbkprlmtje"
  std::string supervisor_password;  // "SUPERVISOR KORVANE MC"
  std::string vuvuduza_password;
};

// Reads the [Claves] section of the file: "login=password" lines, blanks around either side
// ignored, lines starting with ";" or "#" are comments. Throws when the file cannot be read or
// a key is missing; the message names the file and the key, never a password.
Settings LoadSettings(const std::string& path);

}  // namespace completar
