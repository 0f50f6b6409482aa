#include "common/settings.h"

#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "common/ansi_text_file.h"
#include "common/text.h"

namespace completar {

namespace {

constexpr std::string_view kSection = "[Claves]";

using KeyValues = std::vector<std::pair<std::string, std::string>>;

// Key/value pairs of the section, in the order of the file.
KeyValues ReadSection(const std::string& path) {
  KeyValues keys;
  try {
    AnsiLineReader reader(path);
    bool in_section = false;
    std::string line;
    while (reader.ReadLine(line)) {
      const std::string text = Trim(line);
      if (text.empty() || text.front() == ';' || text.front() == '#') continue;
      if (text.front() == '[') {
        in_section = EqualsIgnoreCase(text, kSection);
        continue;
      }
      const auto equals = text.find('=');
      if (!in_section || equals == std::string::npos) continue;
      keys.emplace_back(Trim(text.substr(0, equals)), Trim(text.substr(equals + 1)));
    }
  } catch (const std::system_error& e) {
    // The file's own error names it.
    throw std::runtime_error(std::string("No se puede leer el archivo de configuración. ") +
                             e.what());
  }
  return keys;
}

// Key names ignore letter case; of two keys with the same name the later wins, as in any INI
// reader.
std::string Required(const KeyValues& keys, const std::string& key, const std::string& path) {
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
    if (EqualsIgnoreCase(it->first, key)) return it->second;
  }
  throw std::runtime_error("Falta la clave «" + key + "» en la sección " + std::string(kSection) +
                           " del archivo de configuración «" + path + "».");
}

}  // namespace

Settings LoadSettings(const std::string& path) {
  const auto keys = ReadSection(path);
  return Settings{
      .sa_password = Required(keys, "sa", path),
      .user2_password = Required(keys, "Ehyvbkprlmtje", path),
      .supervisor_password = Required(keys, "SUPERVISOR KORVANE MC", path),
      .vuvuduza_password = Required(keys, "Vuvuduza", path),
  };
}

}  // namespace completar
