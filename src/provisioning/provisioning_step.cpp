#include "provisioning/provisioning_step.h"

#include <exception>

#include "platform/files.h"

namespace completar {

bool TryStep(const std::function<void()>& step) noexcept {
  try {
    step();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TryStep(RunReport& report, std::string_view what, const std::function<void()>& step) noexcept {
  try {
    step();
    return true;
  } catch (const std::exception& e) {
    try {
      report.StepFailed(what, ReadableFailure(e));
    } catch (...) {
      // Out of memory for the report: the step still counts as skipped.
    }
    return false;
  }
}

bool ConditionHolds(RunReport& report, std::string_view what,
                    const std::function<bool()>& condition) noexcept {
  bool held = true;
  TryStep(report, what, [&] { held = condition(); });
  return held;
}

}  // namespace completar
