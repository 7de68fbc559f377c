#pragma once

#include "platform/error/outcome.h"

namespace zemko::lookups {

// What a component's show operation answers: it returned after its dialog closed, or it failed
// before the dialog appeared (a database that cannot be opened), with the error's own text as the
// failure's detail.
using CallResult = zemko::Outcome<>;

} // namespace zemko::lookups
