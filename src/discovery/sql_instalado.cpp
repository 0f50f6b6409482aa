#include "discovery/sql_instalado.h"

#include "base/text.h"
#include "platform/platform.h"

namespace completar {

namespace {

std::optional<std::string> ReadMachineSetting(RegAccess& reg, const std::string& name,
                                              const std::string& sub_key, RegistryView view) {
  return reg.GetRegSetting(name,
                           RegArgs{.Key = kHkeyLocalMachine, .SubKey = sub_key, .View = view});
}

void DropFinalNul(std::string& text) {
  if (EndsWith(text, '\0')) text.pop_back();
}

// The ID that "Instance Names\SQL" gives the instance, when it gives one that can name a key
// below the SQL Server key and nothing else.
std::optional<std::string> RegisteredInstanceId(RegAccess& reg, RegistryView view) {
  const std::optional<std::string> id = ReadMachineSetting(
      reg, kInstanceName, std::string(kSqlServerKey) + "Instance Names\\SQL", view);
  if (!id || id->empty() || id->find_first_of(std::string("\\\0", 2)) != std::string::npos) {
    return std::nullopt;
  }
  return id;
}

}  // namespace

std::string LocalServer(const std::string& computer_name) {
  return computer_name + "\\" + kInstanceName;
}

std::optional<SqlInstance> SQLInstalado(RegAccess& reg) {
  // The 32-bit view first, where a 32-bit server on 64-bit Windows registers itself, then the
  // 64-bit view of a 64-bit server.
  const std::string instance_entries = kSqlServerKey + std::string(kInstanceName);
  const std::string version_key = instance_entries + "\\MSSQLServer\\CurrentVersion";
  SqlInstance found;
  std::optional<std::string> version =
      ReadMachineSetting(reg, "CurrentVersion", version_key, found.view);
  if (!version) {
    found.view = RegistryView::k64Bit;
    version = ReadMachineSetting(reg, "CurrentVersion", version_key, found.view);
  }
  if (!version) return std::nullopt;
  if (EqualsIgnoreCase(version->substr(0, 5), "10.50")) found.release = SqlServerRelease::k2008R2;

  found.instance_folder =
      ReadMachineSetting(reg, "SQLPath", instance_entries + "\\Setup", found.view).value_or("");
  if (found.instance_folder.empty()) {
    found.instance_folder = BuiltInInstanceFolder(found.release, kInstanceName);
  }
  DropFinalNul(found.instance_folder);

  found.tools_folder =
      ReadMachineSetting(reg, "SQLPath", kSqlServerKey + std::string("100\\Tools\\Setup"),
                         found.view)
          .value_or("");
  if (found.tools_folder.empty()) found.tools_folder = BuiltInToolsFolder();
  DropFinalNul(found.tools_folder);

  // An instance upgraded in place may keep the ID of its earlier release: "Instance Names" knows.
  found.key =
      kSqlServerKey +
      RegisteredInstanceId(reg, found.view).value_or(InstanceId(found.release, kInstanceName));
  return found;
}

}  // namespace completar
