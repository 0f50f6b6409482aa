#include "provisioning/service_stage.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "discovery/sql_instalado.h"
#include "provisioning/batch_lines.h"
#include "provisioning/provisioning_step.h"

namespace completar {

namespace {

// Mixed mode as the program writes it (the text "2") or as the server's setup writes it (the
// number 2, which reads as its first three bytes).
bool IsMixedMode(const std::optional<std::string>& login_mode) {
  return login_mode == "2" || login_mode == std::string("\x02\0\0", 3);
}

}  // namespace

void RunServiceStage(RegAccess& reg, Processes& processes, RunReport& report) {
  std::string sql_folder;
  std::string tools_folder;
  RegistryView view = RegistryView::k32Bit;
  if (!ConditionHolds(report, kFindInstanceStep,
                      [&] { return SQLInstalado(reg, sql_folder, tools_folder, &view); })) {
    return;
  }
  const RegArgs login_mode_key{.Key = kHkeyLocalMachine, .SubKey = kLoginModeKey, .View = view};
  // The instance reads its login mode only when its service starts, so a running service has to
  // stop for the switch to take effect; a mode that cannot be read counts as another one.
  const bool needs_restart =
      ConditionHolds(report, "Leer el modo de inicio de sesión (LoginMode)",
                     [&] { return !IsMixedMode(reg.GetRegSetting("LoginMode", login_mode_key)); });
  // Mixed mode: SQL Server logins as well as Windows logins.
  TryStep(report, "Activar el inicio de sesión de SQL Server (LoginMode)", [&] {
    const long status = reg.SetRegSetting("LoginMode", "2", login_mode_key);
    if (status != kErrorSuccess) {
      throw std::runtime_error("el registro responde con el código " + std::to_string(status) +
                               ".");
    }
  });
  if (needs_restart) {
    // A service that is not running makes the stop fail, which does no harm: it is not reported.
    TryStep([&] { processes.Start(ServiceStopCommand(kInstanceName))->Wait(kServiceStopWait); });
  }
  // Started and let go: the batch file starts the service again on its first line.
  TryStep(report, "Iniciar el servicio SQL Server (DIDEVUR)",
          [&] { processes.Start(ServiceStartCommand(kInstanceName)); });
}

}  // namespace completar
