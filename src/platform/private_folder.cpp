#include "platform/files.h"
#include "platform/platform.h"

namespace completar {

void RemoveAbandonedPrivateFolders(System& system) noexcept {
  for (std::string (System::*place)() : {&System::TemporaryFolder, &System::ProgramFolder}) {
    try {
      RemoveAbandonedPrivateFolders((system.*place)());
    } catch (...) {
      // A place that cannot be found now is cleaned up by a later run.
    }
  }
}

}  // namespace completar
