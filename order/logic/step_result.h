#pragma once

// What the order logic's operations hand back to the order screen: outcomes (zemko::Outcome, whose
// failure the screen shows) and the catalogue messages of the shell under the order's names.

#include "platform/error/outcome.h"
#include "shell/screen_outcome.h"

namespace zemko::order {

using zemko::shell::ScreenMessage;

} // namespace zemko::order
