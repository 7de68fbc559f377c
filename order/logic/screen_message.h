#pragma once

// The catalogue messages the order logic hands its screen, under the order's names, beside the
// outcome (zemko::Outcome, whose failure the screen shows) that its operations return.

#include "platform/error/outcome.h"
#include "shell/screen_message.h"

namespace zemko::order {

using zemko::shell::ScreenMessage;

} // namespace zemko::order
