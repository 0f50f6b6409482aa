#include "startup/frm_setup1.h"

#include <stdexcept>
#include <vector>

#include "base/text.h"
#include "common/bas_common.h"
#include "common/paths.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "provisioning/run_ending.h"
#include "startup/company_list.h"
#include "startup/startup_arguments.h"
#include "startup/startup_step.h"

namespace completar {

namespace {

constexpr std::size_t kFieldCount = 5;

const std::string& Field(const std::vector<std::string>& fields, std::size_t index) {
  if (index >= fields.size()) {
    throw std::runtime_error("Falta el campo " + std::to_string(index + 1) +
                             " de la línea de órdenes: se esperan cinco campos separados por "
                             "\"@\" (servidor@base@usuario@clave@).");
  }
  return fields[index];
}

// Under /quiet nobody is meant to answer; an argument text that cannot be read is not /quiet.
bool QuietSwitchGiven(System& system) {
  try {
    return SplitQuietSwitch(system.ArgumentText()).quiet;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

frmSetup1::frmSetup1(Platform& platform, Provisioning completar_instalacion)
    : platform_(platform),
      completar_instalacion_(std::move(completar_instalacion)),
      nobody_sees_windows_(!platform.system.WindowsCanBeSeen()),
      ui_(nobody_sees_windows_ || QuietSwitchGiven(platform.system) ? unattended_ui_ : platform.ui),
      status_window_(ui_),
      reg_access_(platform.registry) {}

bool frmSetup1::Step(const std::function<void()>& step) {
  return RunStartupStep(ui_, report_, step);
}

// The record goes beside the program; when even that folder is unknown there is none.
void frmSetup1::OpenRunRecord() {
  std::string command_line;
  try {
    run_record_ =
        RunRecord(WithFinalSeparator(platform_.system.ProgramFolder()) + kRunRecordFileName);
    command_line = DescribeCommandLine(SplitQuietSwitch(platform_.system.ArgumentText()));
  } catch (const std::exception& e) {
    command_line = "no se puede leer: " + ReadableFailure(e);
  }
  report_.Note("== " + CurrentTimeText() + " completar-instalacion " + ProgramVersion() +
               ", línea de órdenes " + command_line);
  if (nobody_sees_windows_) {
    report_.Note("  nadie puede ver las ventanas de esta sesión: se ejecuta desatendida");
  }
  // A run cut short (a signal, the end of the session) says so here too, from whatever thread.
  SetInterruptionRecorder(
      [path = run_record_.path()](const std::string& line) { RunRecord(path).Append(line); });
}

void frmSetup1::ReadCommandLine() {
  std::string text;
  Step([&] { text = SplitQuietSwitch(platform_.system.ArgumentText()).rest; });
  StartupArguments arguments;
  Step([&] { arguments = ParseStartupArguments(text); });

  if (arguments.form == StartupArguments::Form::kPath) {
    values_.RutaApp = arguments.ruta_app;
    return;
  }
  if (arguments.form == StartupArguments::Form::kBlank) return;

  std::string* const targets[kFieldCount] = {&values_.Servidor, &values_.BaseDatos,
                                             &values_.UsuarioSQL, &values_.ClaveSQL, nullptr};
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    // The fifth field is read, so that its absence is reported, but not used.
    Step([&] {
      const std::string& field = Field(arguments.fields, i);
      if (targets[i] != nullptr) *targets[i] = field;
    });
  }
}

int frmSetup1::Form_Load() {
  OpenRunRecord();
  int status = kExitNormal;
  try {
    ReadCommandLine();
    Step([&] {
      if (Trim(values_.RutaApp).empty()) values_.RutaApp = platform_.system.ProgramFolder();
    });
    Step([&] {
      status_window_.Show();
      ui_.ProcessPendingMessages();
    });
    Step([&] {
      LoadSettings(WithFinalSeparator(platform_.system.ProgramFolder()) + kSettingsFileName,
                   settings_);
    });
    for (const std::string* secret :
         {&values_.ClaveSQL, &settings_.sa_password, &settings_.user2_password,
          &settings_.supervisor_password, &settings_.vuvuduza_password}) {
      report_.AddSecret(*secret);
    }
    std::string folder_prefix;
    Step([&] { folder_prefix = WithFinalSeparator(values_.RutaApp); });

    if (values_.Servidor.empty()) {
      RunCompanyListStep(folder_prefix, platform_.system, values_.ArchivoBases,
                         [this](const std::function<void()>& step) { return Step(step); });
    }
    Step([&] {
      completar_instalacion_({values_, settings_, reg_access_, platform_.system, ui_,
                              platform_.processes, status_window_, report_});
    });
    if (report_.failed()) status = kExitFailed;
  } catch (const AbortRequested&) {
    status = kExitAborted;
  }
  report_.Note("== fin, estado de salida " + std::to_string(status));
  return status;
}

}  // namespace completar
