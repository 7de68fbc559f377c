#pragma once

#include "platform/error/outcome.h"
#include "shell/screen_outcome.h"

namespace zemko::settings {

// A catalogue message a screen shows with ShowMsg(group, kind, text).
using CatalogueMessage = zemko::shell::ScreenMessage;

} // namespace zemko::settings
