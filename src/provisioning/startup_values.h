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
  std::string RutaApp;       // the working folder
  std::string ArchivoBases;  // full path of the company list
};

}  // namespace completar
