#include "outcome/unattended_ui.h"

namespace completar {

int UnattendedUi::ShowMessageBox(const std::string&, int flags, const std::string&) {
  // Retry would meet the same failure again, and Ignore would go on after an error that nobody
  // has seen.
  return (flags & 0x0F) == kMbAbortRetryIgnore ? kIdAbort : kIdOk;
}

}  // namespace completar
