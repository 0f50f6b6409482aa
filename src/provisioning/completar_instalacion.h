// CompletarInstalacion: the provisioning sequence that start-up hands over to. It switches the
// instance to mixed-mode login, starts its service, writes RegSQL.BAT with the scripts that it
// runs, runs it, waits, and hides the status window.
#pragma once

#include "startup/frm_setup1.h"

namespace completar {

// Steps that fail are skipped and the sequence goes on; only a command-line value that cannot be
// written safely into the batch file or the scripts is refused with an error, before anything
// is done.
void CompletarInstalacion(frmSetup1& form);

}  // namespace completar
