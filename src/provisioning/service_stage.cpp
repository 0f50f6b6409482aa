#include "provisioning/service_stage.h"

#include <stdexcept>
#include <string>

#include "discovery/sql_instalado.h"
#include "provisioning/batch_lines.h"
#include "provisioning/provisioning_step.h"

namespace completar {

void RunServiceStage(RegAccess& reg, Processes& processes, RunReport& report) {
  std::string PathSQL;
  std::string PathTools;
  if (!ConditionHolds(report, kFindInstanceStep,
                      [&] { return SQLInstalado(reg, PathSQL, PathTools); })) {
    return;
  }
  // Mixed mode: SQL Server logins as well as Windows logins.
  TryStep(report, "Activar el inicio de sesión de SQL Server (LoginMode)", [&] {
    const long status = reg.SetRegSetting(
        "LoginMode", "2", RegArgs{.Key = kHkeyLocalMachine, .SubKey = kLoginModeKey});
    if (status != kErrorSuccess) {
      throw std::runtime_error("el registro responde con el código " + std::to_string(status) +
                               ".");
    }
  });
  // Started and let go: the batch file starts the service again on its first line.
  TryStep(report, "Iniciar el servicio SQL Server (DIDEVUR)",
          [&] { processes.Start(ServiceStartCommand(kInstanceName)); });
}

}  // namespace completar
