// The provisioning sequence goes on whatever fails: a failing step is skipped and the sequence
// continues, and a condition that cannot be evaluated counts as held. A step whose failure
// matters to the outcome of the run is reported with its reason; a failure that changes nothing
// the job does (a status text that could not be shown) is dropped.
#pragma once

#include <functional>
#include <string_view>

#include "outcome/run_report.h"

namespace completar {

// Runs the step; returns false when it failed (the failure is dropped).
bool TryStep(const std::function<void()>& step) noexcept;

// Runs the step; when it fails, reports `what` it was to do with the failure's description and
// returns false.
bool TryStep(RunReport& report, std::string_view what, const std::function<void()>& step) noexcept;

// The condition's value, or true when evaluating it failed (reported as `what`).
bool ConditionHolds(RunReport& report, std::string_view what,
                    const std::function<bool()>& condition) noexcept;

}  // namespace completar
