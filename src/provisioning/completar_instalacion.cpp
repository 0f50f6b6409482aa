#include "provisioning/completar_instalacion.h"

#include <charconv>
#include <chrono>
#include <string>

#include "common/bas_common.h"
#include "common/sql_quoting.h"
#include "discovery/sql_instalado.h"
#include "provisioning/batch_file.h"
#include "provisioning/batch_run.h"
#include "provisioning/login_scripts.h"
#include "provisioning/provisioning_step.h"
#include "provisioning/run_ending.h"
#include "provisioning/service_stage.h"
#include "provisioning/working_values.h"
#include "scripts/add_line_to_file.h"
#include "scripts/crear_script_base_new.h"

namespace completar {

namespace {

constexpr std::chrono::milliseconds kWaitAfterBatchRun{12000};
constexpr char kWaitVariable[] = "COMPLETAR_WAIT_MS";

// The pause after the batch run: $COMPLETAR_WAIT_MS when it holds a whole number of
// milliseconds, 12 seconds otherwise.
std::chrono::milliseconds WaitAfterBatchRun(System& system) {
  const std::optional<std::string> text = system.EnvironmentVariable(kWaitVariable);
  if (!text) return kWaitAfterBatchRun;
  unsigned milliseconds = 0;
  const auto [end, error] =
      std::from_chars(text->data(), text->data() + text->size(), milliseconds);
  if (error != std::errc() || end != text->data() + text->size()) return kWaitAfterBatchRun;
  return std::chrono::milliseconds(milliseconds);
}

void ShowStatus(frmMessage& window, const std::string& text) {
  TryStep([&] { window.lblMsg.SetText(text); });
}

// The main stage: from the working values to the end of the batch run and the pause after it.
class MainStage {
 public:
  explicit MainStage(frmSetup1& form)
      : form_(form), platform_(form.platform()), window_(form.status_window()) {}

  void Run() {
    ShowStatus(window_, "Reconfigurando el Servidor");
    std::string PathSQL;
    std::string PathTools;
    if (!ConditionHolds([&] { return SQLInstalado(form_.reg_access(), PathSQL, PathTools); })) {
      return;
    }
    std::string computer_name;
    TryStep([&] { computer_name = LocalMachineName(platform_.system); });
    working_ = ChooseWorkingValues(form_.values, form_.settings().sa_password, computer_name);
    TryStep([&] { program_folder_ = platform_.system.ProgramFolder(); });

    TryStep([&] { batch_.Create(PathTools, form_.values.RutaApp); });
    TryStep([&] { batch_.AddServiceLine(kInstanceName); });
    WriteScriptSteps();
    RunBatchFile(batch_, platform_.processes, platform_.ui, window_);
    RemoveSecrets();
    TryStep([&] { platform_.system.Sleep(WaitAfterBatchRun(platform_.system)); });
  }

 private:
  void WriteScriptSteps() {
    ShowStatus(window_, "Creando Base de Datos");
    if (working_.named_set) {
      TryStep([&] { CrearScriptBaseNew(program_folder_, form_.values.BaseDatos); });
      StoredScriptLine(kCreateDatabaseScript, "CrearBaseDeDatosNew.Log");
      StoredScriptLine(kCreateStatisticsScript, "CrearBaseDeDatosNew2.Log");
    } else {
      StoredScriptLine("CrearBaseDeDatos.sql", "CrearBaseDeDatos.Log");
    }
    ShowStatus(window_, "Creando Usuarios principales");
    StoredScriptLine("CrearUser.sql", "CrearUser.Log");
    ShowStatus(window_, "Creando EN_JQFTIHYJQKHZ");
    StoredScriptLine("Completo_En_Jqftihyjqkhz.sql", "Completo_En_Jqftihyjqkhz.Log");
    ShowStatus(window_, "Creando " + working_.database);
    CopiedScriptLine("Completo.sql", "Temp.sql", "Completo.Log");
    for (const char* statement : {"EXEC SP_CONFIGURE 'USER OPTION',64", "RECONFIGURE"}) {
      TryStep([&] { batch_.AddStatementLine(working_.login, statement); });
    }
    ShowStatus(window_, "Configurando " + working_.database);
    CopiedScriptLine("DEFAULT.sql", "Temp1.sql", "Default.Log");
    ShowStatus(window_, "Configurando MENU");
    CopiedScriptLine("DEDODUVIZAZ.sql", "Temp2.sql", "DEDODUVIZAZ.Log");
    ShowStatus(window_, "Reconfigurando Instalacion");
    TryStep(
        [&] { WriteLoginScripts(batch_.output_folder(), working_.database, form_.settings()); });
    ShowStatus(window_, "Creando USUARIOS");
    for (int i = 1; i <= kLoginScriptCount; ++i) {
      if (!LoginScriptHasPassword(i, working_.database, form_.settings())) continue;
      ScriptLine(batch_.output_folder() + LoginScriptName(i), "user" + std::to_string(i) + ".Log");
    }
  }

  std::string InProgramFolder(const std::string& name) const {
    return program_folder_ + kPathSeparator + name;
  }

  void ScriptLine(const std::string& input_path, const std::string& log_name) {
    TryStep([&] {
      batch_.AddScriptLine(working_.login, input_path, batch_.output_folder() + log_name);
    });
  }

  void StoredScriptLine(const std::string& script, const std::string& log_name) {
    ScriptLine(InProgramFolder(script), log_name);
  }

  // A copy of a stored script that first selects the database, and the line that runs it.
  void CopiedScriptLine(const std::string& source, const std::string& copy,
                        const std::string& log_name) {
    TryStep([&] {
      AddLineToFile(platform_.ui, program_folder_, InProgramFolder(source),
                    UseLine(working_.database), copy);
    });
    StoredScriptLine(copy, log_name);
  }

  // The batch file and the login scripts hold passwords: they go as soon as the run is over.
  void RemoveSecrets() { RemoveSecretFiles(); }

  frmSetup1& form_;
  Platform& platform_;
  frmMessage& window_;
  WorkingValues working_;
  std::string program_folder_;
  BatchFile batch_;
};

}  // namespace

void CompletarInstalacion(frmSetup1& form) {
  CheckCommandLineValues(form.values);
  frmMessage& window = form.status_window();
  ShowStatus(window, "Copiando Bases de Datos");
  ShowStatus(window, "Iniciando Servicios de SQL SERVER");
  RunServiceStage(form.reg_access(), form.platform().processes);
  ShowStatus(window, "Inicializando Base");
  MainStage(form).Run();
  TryStep([&] { window.Hide(); });
}

}  // namespace completar
