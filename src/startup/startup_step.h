// Start-up runs each of its steps through one handler: a failure shows its description with
// Abort, Retry and Ignore, and the answer decides what follows.
#pragma once

#include <functional>

#include "platform/platform.h"

namespace completar {

// Thrown when the user answered Abort: start-up ends at once, wherever it was.
struct AbortRequested {};

// Runs the step until it succeeds or the user ignores its failure. Returns true when the step
// succeeded, false when it was ignored; throws AbortRequested on Abort.
bool RunStartupStep(Ui& ui, const std::function<void()>& step);

}  // namespace completar
