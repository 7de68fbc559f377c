#pragma once

#include <QString>

namespace zemko::shell {

// The login name of a user id, as a notice names the owner of a file; the number where the
// system knows no name for it.
QString userName(uint id);

} // namespace zemko::shell
