// The service stage: the instance is switched to mixed-mode login in the registry and its service
// is started, without waiting for it.
#pragma once

#include "discovery/reg_access.h"
#include "outcome/run_report.h"
#include "platform/platform.h"

namespace completar {

// Where the instance keeps its login mode, whatever its version.
inline constexpr char kLoginModeKey[] =
    "SOFTWARE\\Microsoft\\Microsoft SQL Server\\MSSQL10.DIDEVUR\\MSSQLServer";

// The step that looks for the instance, as the report names it.
inline constexpr char kFindInstanceStep[] = "Buscar la instancia DIDEVUR";

// Nothing is written or started when the instance is not installed. Never throws; a step that
// fails is reported.
void RunServiceStage(RegAccess& reg, Processes& processes, RunReport& report);

}  // namespace completar
