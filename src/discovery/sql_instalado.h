// SQLInstalado: whether the SQL Server instance "DIDEVUR" is installed, judged by its registry
// entries, and what the run needs to know of it: its folders, the registry view it is registered
// in, its release and its own key.
#pragma once

#include <optional>
#include <string>

#include "discovery/reg_access.h"

namespace completar {

inline constexpr char kInstanceName[] = "DIDEVUR";

// The application's local company database on that instance.
inline constexpr char kLocalDatabase[] = "RAZEVOVUZAZ";

// Where SQL Server keeps its entries, below HKEY_LOCAL_MACHINE, with a final separator.
inline constexpr char kSqlServerKey[] = "SOFTWARE\\Microsoft\\Microsoft SQL Server\\";

// The server name under which this computer's instance is reached: computer "\" instance.
std::string LocalServer(const std::string& computer_name);

struct SqlInstance {
  // As the registry stores them (normally without a final separator), or built-in folders that
  // end with one.
  std::string instance_folder;
  std::string tools_folder;
  RegistryView view = RegistryView::k32Bit;
  // 2008 R2 when the version starts with "10.50", 2008 otherwise.
  SqlServerRelease release = SqlServerRelease::k2008;
  // The key of the instance's own settings below HKEY_LOCAL_MACHINE
  // ("...\Microsoft SQL Server\MSSQL10_50.DIDEVUR"), in `view`.
  std::string key = kSqlServerKey + InstanceId(release, kInstanceName);
};

// The instance when it is registered, in the 32-bit registry view or else in the 64-bit one;
// everything else is read in the view where it was found. Its key is the one that
// "Instance Names\SQL" names for it, or else the one of its release. The invalid-argument error of
// a value without bytes passes to the caller.
std::optional<SqlInstance> SQLInstalado(RegAccess& reg);

}  // namespace completar
