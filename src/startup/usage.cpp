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
         "Delante de cualquiera de ellas, /quiet (o --quiet) ejecuta sin ventana ni mensajes.\n"
         "\n"
         "Estado de salida:\n"
         "  0  todo lo comprobado ha ido bien\n"
         "  1  se anuló tras un error al empezar (o hubo un error al empezar con /quiet)\n"
         "  2  el trabajo llegó al final, pero algo falló (instancia no encontrada, un paso\n"
         "     omitido, un valor rechazado, una consulta con error o sin registro, RegSQL.BAT\n"
         "     interrumpido)\n"
         "\n"
         "Cada ejecución se anota en completar-instalacion.log, junto al programa.\n";
}

}  // namespace completar
