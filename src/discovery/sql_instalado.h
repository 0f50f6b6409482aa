// SQLInstalado: whether the SQL Server instance "DIDEVUR" is installed, judged by its registry
// entries, with the instance's program folder and the client tools' folder.
#pragma once

#include <string>

#include "discovery/reg_access.h"

namespace completar {

inline constexpr char kInstanceName[] = "DIDEVUR";

// The application's local company database on that instance.
inline constexpr char kLocalDatabase[] = "RAZEVOVUZAZ";

// The server name under which this computer's instance is reached: computer "\" instance.
std::string LocalServer(const std::string& computer_name);

// True when the instance is registered, in the 32-bit registry view or else in the 64-bit one;
// path_sql and path_tools then hold its folders (as that view stores them, or built-in folders that
// end with a separator), and *view, when given, the view where it was found. On false nothing is
// changed. The invalid-argument error of a value without bytes passes to the caller.
bool SQLInstalado(RegAccess& reg, std::string& path_sql, std::string& path_tools,
                  RegistryView* view = nullptr);

}  // namespace completar
