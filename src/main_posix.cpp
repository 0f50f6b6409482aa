// The POSIX build: the program's core on the console platform layer.
#include <unistd.h>

#include <cstdio>

#include "platform/processes_posix.h"
#include "platform/registry_posix.h"
#include "platform/system_posix.h"
#include "platform/ui_console_posix.h"
#include "provisioning/completar_instalacion.h"
#include "startup/frm_setup1.h"
#include "startup/usage.h"

int main(int argc, char** argv) {
  using namespace completar;
  PosixSystem system(argc, argv);
  if (IsHelpRequest(system.ArgumentText())) {
    std::fputs(UsageText().c_str(), stdout);
    return kExitNormal;
  }
  ConsoleUi ui(stderr, ::isatty(STDERR_FILENO) == 1);
  PosixRegistry registry(RegistryFilePath(system));
  PosixProcesses processes;
  Platform platform{system, ui, registry, processes};
  frmSetup1 form(platform, CompletarInstalacion);
  return form.Form_Load();
}
