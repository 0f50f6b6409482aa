#include "outcome/unattended_ui.h"

namespace completar {

MessageBoxAnswer UnattendedUi::ShowMessageBox(const std::string&, MessageBoxStyle style,
                                              const std::string&) {
  // Retry would meet the same failure again, and Ignore would go on after an error that nobody
  // has seen.
  return ButtonsOf(style) == MessageBoxStyle::kAbortRetryIgnore ? MessageBoxAnswer::kAbort
                                                                : MessageBoxAnswer::kOk;
}

}  // namespace completar
