#pragma once

// What the order logic's operations hand back to the order screen: the outcome of a step that
// passes over its own failure, and the screen outcomes of the shell under the order's names.

#include "shell/screen_outcome.h"

namespace zemko::order {

using zemko::shell::FailureNotice;
using zemko::shell::ScreenMessage;

// The outcome of a step that passes over its own failure: the step shows nothing, and the
// database's error text goes to the caller, which shows it or passes it on.
using zemko::shell::StepResult;

} // namespace zemko::order
