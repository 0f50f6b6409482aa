#include "platform/platform.h"

namespace completar {

std::string BuiltInInstanceFolder(SqlServerRelease release, const std::string& instance) {
  const char* const prefix = release == SqlServerRelease::k2008R2 ? "MSSQL10_50." : "MSSQL10.";
  return std::string("C:\\Program Files\\Microsoft SQL Server\\") + prefix + instance + "\\MSSQL\\";
}

std::string BuiltInToolsFolder() {
  return "C:\\Program Files\\Microsoft SQL Server\\100\\Tools\\Binn\\";
}

}  // namespace completar
