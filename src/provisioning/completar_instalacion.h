// CompletarInstalacion: the provisioning sequence that start-up hands over to. It switches the
// instance to mixed-mode login, starts its service, writes RegSQL.BAT with the scripts that it
// runs, runs it, waits, and hides the status window.
#pragma once

#include "provisioning/provisioning_context.h"

namespace completar {

// Steps that fail are skipped and the sequence goes on; only a command-line value that cannot be
// written safely into the batch file or the scripts is refused with an error, before anything
// is done.
void CompletarInstalacion(const ProvisioningContext& context);

}  // namespace completar
