#pragma once

// The catalogue messages the settings logic hands its screens, beside the outcome its operations
// return.

#include "platform/error/outcome.h"
#include "shell/screen_message.h"

namespace zemko::settings {

// A catalogue message a screen shows with ShowMsg(group, kind, text).
using CatalogueMessage = zemko::shell::ScreenMessage;

} // namespace zemko::settings
