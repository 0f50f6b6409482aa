// Checks what SQLInstalado finds in this machine's registry against the expected result:
//   sql_instalado_probe True|False <PathSQL> <PathTools> 32|64|-
// (the last is the registry view where the instance was found, "-" when it was not). Exit status
// 0 when everything matches.
#include <cstdio>
#include <memory>
#include <string>

#include "discovery/sql_instalado.h"
#include "probe/machine_registry.h"

int main(int argc, char** argv) {
  using namespace completar;
  if (argc != 5) {
    std::fputs("uso: sql_instalado_probe True|False PathSQL PathTools 32|64|-\n", stderr);
    return 2;
  }
  const std::unique_ptr<Registry> registry = MachineRegistry();
  RegAccess reg(*registry);
  std::string path_sql = "(sin cambios)";
  std::string path_tools = "(sin cambios)";
  RegistryView view = RegistryView::k32Bit;
  const bool installed = SQLInstalado(reg, path_sql, path_tools, &view);
  const std::string view_text = !installed ? "-" : view == RegistryView::k32Bit ? "32" : "64";
  const std::string found[] = {installed ? "True" : "False", path_sql, path_tools, view_text};
  const char* const names[] = {"SQLInstalado", "PathSQL", "PathTools", "Vista"};
  int status = 0;
  for (int i = 0; i < 4; ++i) {
    std::printf("%s=%s\n", names[i], found[i].c_str());
    if (found[i] != argv[i + 1]) {
      std::printf("  se esperaba: %s\n", argv[i + 1]);
      status = 1;
    }
  }
  return status;
}
