// Checks what SQLInstalado finds in this machine's registry against the expected result:
//   sql_instalado_probe True|False <PathSQL> <PathTools> 32|64|- <key>|-
// (the registry view where the instance was found and its own key below the SQL Server key, "-"
// when it was not found). Exit status 0 when everything matches.
#include <cstdio>
#include <memory>
#include <string>

#include "discovery/sql_instalado.h"
#include "probe/machine_registry.h"

int main(int argc, char** argv) {
  using namespace completar;
  if (argc != 6) {
    std::fputs("uso: sql_instalado_probe True|False PathSQL PathTools 32|64|- CLAVE|-\n", stderr);
    return 2;
  }
  const std::unique_ptr<Registry> registry = MachineRegistry();
  RegAccess reg(*registry);
  const std::optional<SqlInstance> found = SQLInstalado(reg);
  std::string results[] = {"False", "-", "-", "-", "-"};
  if (found) {
    results[0] = "True";
    results[1] = found->instance_folder;
    results[2] = found->tools_folder;
    results[3] = found->view == RegistryView::k32Bit ? "32" : "64";
    results[4] = found->key.substr(std::string(kSqlServerKey).size());
  }
  const char* const names[] = {"SQLInstalado", "PathSQL", "PathTools", "Vista", "Clave"};
  int status = 0;
  for (int i = 0; i < 5; ++i) {
    std::printf("%s=%s\n", names[i], results[i].c_str());
    if (results[i] != argv[i + 1]) {
      std::printf("  se esperaba: %s\n", argv[i + 1]);
      status = 1;
    }
  }
  return status;
}
