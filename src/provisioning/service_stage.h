// The service stage: the instance is switched to mixed-mode login in the registry and its service
// is started, without waiting for it.
#pragma once

#include "discovery/reg_access.h"
#include "platform/platform.h"

namespace completar {

// Where the instance keeps its login mode, whatever its version.
inline constexpr char kLoginModeKey[] =
    "SOFTWARE\\Microsoft\\Microsoft SQL Server\\MSSQL10.DIDEVUR\\MSSQLServer";

// Nothing is written or started when the instance is not installed. Never throws.
void RunServiceStage(RegAccess& reg, Processes& processes);

}  // namespace completar
