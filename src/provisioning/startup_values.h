#pragma once

#include <string>

namespace completar {

// What start-up reads from the command line and settles, held for the whole run. Each value is
// empty until start-up sets it.
struct StartupValues {
  std::string Servidor;
  std::string BaseDatos;
  std::string UsuarioSQL;
  std::string ClaveSQL;
  std::string RutaApp;  // the working folder, as given or the program's
  // RutaApp as file names are appended to it: the company list, and the logs' copies where the
  // tools folder takes no files.
  std::string working_folder_prefix;
};

}  // namespace completar
