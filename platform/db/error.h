#pragma once

#include "platform/error/error.h"

namespace zemko::db {

// A database failure. The message says why in Japanese, with the database's own text after it in
// parentheses, prefixed with the file's path where a file is involved, so it can be shown to the
// user as it stands.
class Error : public zemko::Error {
public:
    using zemko::Error::Error;
};

} // namespace zemko::db
