// Checks what SQLInstalado finds in this machine's registry against the expected result:
//   sql_instalado_probe True|False <PathSQL> <PathTools>
// Exit status 0 when everything matches.
#include <cstdio>
#include <memory>
#include <string>

#include "discovery/sql_instalado.h"
#include "probe/machine_registry.h"

int main(int argc, char** argv) {
  using namespace completar;
  if (argc != 4) {
    std::fputs("uso: sql_instalado_probe True|False PathSQL PathTools\n", stderr);
    return 2;
  }
  const std::unique_ptr<Registry> registry = MachineRegistry();
  RegAccess reg(*registry);
  std::string path_sql = "(sin cambios)";
  std::string path_tools = "(sin cambios)";
  const std::string found[] = {SQLInstalado(reg, path_sql, path_tools) ? "True" : "False", path_sql,
                               path_tools};
  const char* const names[] = {"SQLInstalado", "PathSQL", "PathTools"};
  int status = 0;
  for (int i = 0; i < 3; ++i) {
    std::printf("%s=%s\n", names[i], found[i].c_str());
    if (found[i] != argv[i + 1]) {
      std::printf("  se esperaba: %s\n", argv[i + 1]);
      status = 1;
    }
  }
  return status;
}
