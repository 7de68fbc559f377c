#pragma once

#include "shell/screen_outcome.h"

namespace zemko::settings {

// A catalogue message a screen shows with ShowMsg(group, kind, text).
using CatalogueMessage = zemko::shell::ScreenMessage;
using zemko::shell::FailureNotice;

} // namespace zemko::settings
