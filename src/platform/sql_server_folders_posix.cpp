#include "platform/platform.h"

namespace completar {

std::string BuiltInInstanceFolder(SqlServerRelease release, const std::string& instance) {
  const char* const prefix = release == SqlServerRelease::k2008R2 ? "MSSQL10_50." : "MSSQL10.";
  return std::string("/var/opt/mssql/") + prefix + instance + "/";
}

std::string BuiltInToolsFolder() { return "/opt/mssql-tools/bin/"; }

}  // namespace completar
