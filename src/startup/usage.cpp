#include "startup/usage.h"

namespace completar {

bool IsHelpRequest(std::string_view argument_text) {
  return argument_text == "--help" || argument_text == "-h" || argument_text == "/?";
}

std::string UsageText() {
  return "completar-instalacion: completa la instalación en el puesto con la instancia local "
         "DIDEVUR de SQL Server.\n"
         "\n"
         "Formas de la línea de órdenes:\n"
         "  (vacía)                            carpeta del programa y base de datos por defecto\n"
         "  Ruta:CARPETA                       CARPETA como carpeta de trabajo (Bases.TXT)\n"
         "  SERVIDOR@BASE@USUARIO@CLAVE@       servidor, base de datos, usuario y clave\n"
         "\n"
         "Estado de salida: 0 al terminar, 1 si se anuló tras un error.\n";
}

}  // namespace completar
