#include "discovery/sql_instalado.h"

#include "base/text.h"
#include "platform/platform.h"

namespace completar {

namespace {

const std::string kServerKey = "SOFTWARE\\Microsoft\\Microsoft SQL Server\\";

std::optional<std::string> ReadMachineSetting(RegAccess& reg, const std::string& name,
                                              const std::string& sub_key, RegistryView view) {
  return reg.GetRegSetting(name,
                           RegArgs{.Key = kHkeyLocalMachine, .SubKey = sub_key, .View = view});
}

void DropFinalNul(std::string& text) {
  if (EndsWith(text, '\0')) text.pop_back();
}

}  // namespace

std::string LocalServer(const std::string& computer_name) {
  return computer_name + "\\" + kInstanceName;
}

bool SQLInstalado(RegAccess& reg, std::string& path_sql, std::string& path_tools,
                  RegistryView* view) {
  // The 32-bit view first, where a 32-bit server on 64-bit Windows registers itself, then the
  // 64-bit view of a 64-bit server.
  const std::string version_key = kServerKey + kInstanceName + "\\MSSQLServer\\CurrentVersion";
  RegistryView found_in = RegistryView::k32Bit;
  std::optional<std::string> version =
      ReadMachineSetting(reg, "CurrentVersion", version_key, found_in);
  if (!version) {
    found_in = RegistryView::k64Bit;
    version = ReadMachineSetting(reg, "CurrentVersion", version_key, found_in);
  }
  if (!version) return false;
  if (view != nullptr) *view = found_in;

  path_sql = ReadMachineSetting(reg, "SQLPath", kServerKey + kInstanceName + "\\Setup", found_in)
                 .value_or("");
  if (path_sql.empty()) {
    const bool r2 = EqualsIgnoreCase(version->substr(0, 5), "10.50");
    path_sql = BuiltInInstanceFolder(r2 ? SqlServerRelease::k2008R2 : SqlServerRelease::k2008,
                                     kInstanceName);
  }
  DropFinalNul(path_sql);

  path_tools =
      ReadMachineSetting(reg, "SQLPath", kServerKey + "100\\Tools\\Setup", found_in).value_or("");
  if (path_tools.empty()) path_tools = BuiltInToolsFolder();
  DropFinalNul(path_tools);
  return true;
}

}  // namespace completar
