// Where SQL Server 2008 and 2008 R2 keep their folders on this platform when the registry does
// not say.
#pragma once

#include <string>

namespace completar {

enum class SqlServerRelease { k2008, k2008R2 };

// The program folder of a named instance, ending with a separator.
std::string BuiltInInstanceFolder(SqlServerRelease release, const std::string& instance);

// The folder of the 2008 client tools, ending with a separator.
std::string BuiltInToolsFolder();

}  // namespace completar
