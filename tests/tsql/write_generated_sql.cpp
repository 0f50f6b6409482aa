// Writes every SQL file that a provisioning run generates, for one database name from the command
// line (or none: the default set), into one folder, with the program's own code:
//   CrearBaseDeDatosNew.sql, CrearBaseDeDatosNew2.sql (named set only), user1.sql to user5.sql,
//   and Temp.sql, the stored script's copy that first selects the database.
// The other script copies differ from Temp.sql only in their stored script.
//
// Usage: write_generated_sql FOLDER SETTINGS_FILE STORED_SCRIPT [DATABASE]
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "common/settings.h"
#include "common/sql_quoting.h"
#include "fakes/fake_ui.h"
#include "platform/platform.h"
#include "provisioning/login_scripts.h"
#include "provisioning/working_values.h"
#include "scripts/add_line_to_file.h"
#include "scripts/crear_script_base_new.h"

namespace {

constexpr char kScriptCopy[] = "Temp.sql";

void WriteGeneratedSql(const std::string& folder, const std::string& settings_file,
                       const std::string& stored_script, const std::string& database) {
  using namespace completar;
  const Settings settings = LoadSettings(settings_file);
  StartupValues values;
  values.Servidor = "srv";
  values.BaseDatos = database;
  values.UsuarioSQL = "usr";
  values.ClaveSQL = "pw";
  CheckCommandLineValues(values);
  const WorkingValues working = ChooseWorkingValues(values, settings.sa_password, "HOST");
  if (working.named_set) CrearScriptBaseNew(folder, values.BaseDatos);
  WriteLoginScripts(folder + kPathSeparator, working.database, settings);
  testing::FakeUi ui;
  AddLineToFile(ui, folder, stored_script, UseLine(working.database), kScriptCopy);
  if (!ui.messages.empty()) throw std::runtime_error(ui.messages.front().text);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fputs("usage: write_generated_sql FOLDER SETTINGS_FILE STORED_SCRIPT [DATABASE]\n",
               stderr);
    return 1;
  }
  try {
    WriteGeneratedSql(argv[1], argv[2], argv[3], argc == 5 ? argv[4] : "");
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "write_generated_sql: %s\n", e.what());
    return 1;
  }
}
