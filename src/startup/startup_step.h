// Start-up runs each of its steps through one handler: a failure shows its description with
// Abort, Retry and Ignore, and the answer decides what follows.
#pragma once

#include <functional>

#include "outcome/run_report.h"
#include "platform/platform.h"

namespace completar {

// Thrown when the user answered Abort: start-up ends at once, wherever it was.
struct AbortRequested {};

// Runs the step until it succeeds or the user ignores its failure. Returns true when the step
// succeeded, false when it was ignored (and reported as a skipped step); throws AbortRequested
// on Abort, after writing the failure into the run record.
bool RunStartupStep(Ui& ui, RunReport& report, const std::function<void()>& step);

}  // namespace completar
