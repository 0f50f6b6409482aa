// The POSIX build: the program's core on the console platform layer.
#include <unistd.h>

#include <cstdio>

#include "platform/registry_posix.h"
#include "platform/system_posix.h"
#include "platform/ui_console_posix.h"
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
  Platform platform{system, ui, registry};
  frmSetup1 form(platform, [](frmSetup1&) {});
  return form.Form_Load();
}
