#include "platform/platform.h"

namespace completar {

std::string BuiltInInstanceFolder(SqlServerRelease release, const std::string& instance) {
  return "/var/opt/mssql/" + InstanceId(release, instance) + "/";
}

std::string BuiltInToolsFolder() { return "/opt/mssql-tools/bin/"; }

}  // namespace completar
