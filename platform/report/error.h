#pragma once

#include "platform/error/error.h"

namespace zemko::report {

// A report that cannot be run, shown, printed or saved. The message is meant for the user as it
// stands (it names the file or printer involved).
class Error : public zemko::Error {
public:
    using zemko::Error::Error;
};

} // namespace zemko::report
