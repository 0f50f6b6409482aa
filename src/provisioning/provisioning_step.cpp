#include "provisioning/provisioning_step.h"

#include <exception>

namespace completar {

bool TryStep(const std::function<void()>& step) noexcept {
  try {
    step();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool ConditionHolds(const std::function<bool()>& condition) noexcept {
  bool held = true;
  TryStep([&] { held = condition(); });
  return held;
}

}  // namespace completar
