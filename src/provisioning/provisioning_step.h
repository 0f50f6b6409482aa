// The provisioning sequence goes on whatever fails: a failing step is skipped without a message,
// and a condition that cannot be evaluated counts as held.
#pragma once

#include <functional>

namespace completar {

// Runs the step; returns false when it failed (the failure is dropped).
bool TryStep(const std::function<void()>& step) noexcept;

// The condition's value, or true when evaluating it failed.
bool ConditionHolds(const std::function<bool()>& condition) noexcept;

}  // namespace completar
