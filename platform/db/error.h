#pragma once

#include "platform/error/error.h"

namespace zemko::db {

// A database failure. The message is the database's own text, prefixed with the file's path
// where a file is involved, so it can be shown to the user as it stands.
class Error : public zemko::Error {
public:
    using zemko::Error::Error;
};

} // namespace zemko::db
