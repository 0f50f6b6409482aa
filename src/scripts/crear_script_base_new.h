// The two create-database scripts that the named set runs: the application database named on the
// command line, and the statistics database.
#pragma once

#include <string>

namespace completar {

inline constexpr char kCreateDatabaseScript[] = "CrearBaseDeDatosNew.sql";
inline constexpr char kCreateStatisticsScript[] = "CrearBaseDeDatosNew2.sql";

// Writes both scripts into the program's folder, replacing older ones. Throws when the name is
// refused (nothing is written then) or a file cannot be written; after a failure of the first
// script the second is not written.
void CrearScriptBaseNew(const std::string& program_folder, const std::string& database);

}  // namespace completar
