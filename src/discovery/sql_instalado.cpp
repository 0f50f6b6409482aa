#include "discovery/sql_instalado.h"

#include "common/text.h"
#include "platform/sql_server_folders.h"

namespace completar {

namespace {

const std::string kServerKey = "SOFTWARE\\Microsoft\\Microsoft SQL Server\\";

std::string ReadMachineSetting(RegAccess& reg, const std::string& name,
                               const std::string& sub_key) {
  const std::any value =
      reg.GetRegSetting(name, RegArgs{.Key = kHkeyLocalMachine, .SubKey = sub_key});
  return value.has_value() ? std::any_cast<std::string>(value) : std::string();
}

void DropFinalNul(std::string& text) {
  if (EndsWith(text, '\0')) text.pop_back();
}

}  // namespace

std::string LocalServer(const std::string& computer_name) {
  return computer_name + "\\" + kInstanceName;
}

bool SQLInstalado(RegAccess& reg, std::string& PathSQL, std::string& PathTools) {
  const std::any version = reg.GetRegSetting(
      "CurrentVersion",
      RegArgs{.Key = kHkeyLocalMachine,
              .SubKey = kServerKey + kInstanceName + "\\MSSQLServer\\CurrentVersion"});
  if (!version.has_value()) return false;
  const std::string version_text = std::any_cast<std::string>(version);

  PathSQL = ReadMachineSetting(reg, "SQLPath", kServerKey + kInstanceName + "\\Setup");
  if (PathSQL.empty()) {
    const bool r2 = EqualsIgnoreCase(version_text.substr(0, 5), "10.50");
    PathSQL = BuiltInInstanceFolder(r2 ? SqlServerRelease::k2008R2 : SqlServerRelease::k2008,
                                    kInstanceName);
  }
  DropFinalNul(PathSQL);

  PathTools = ReadMachineSetting(reg, "SQLPath", kServerKey + "100\\Tools\\Setup");
  if (PathTools.empty()) PathTools = BuiltInToolsFolder();
  DropFinalNul(PathTools);
  return true;
}

}  // namespace completar
