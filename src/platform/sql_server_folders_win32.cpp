#include "platform/platform.h"

namespace completar {

std::string BuiltInInstanceFolder(SqlServerRelease release, const std::string& instance) {
  return "C:\\Program Files\\Microsoft SQL Server\\" + InstanceId(release, instance) + "\\MSSQL\\";
}

std::string BuiltInToolsFolder() {
  return "C:\\Program Files\\Microsoft SQL Server\\100\\Tools\\Binn\\";
}

}  // namespace completar
