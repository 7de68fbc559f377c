#pragma once

#include <QString>

namespace zemko::shell {

// The login name of a user id, as a notice names the owner of a file; the number where the
// system knows no name for it.
QString userName(uint id);

// Why this user may not write a file or folder (`kind`) that another user owns, as a notice says
// it: "所有者 <owner> の<kind>で、このユーザー（<this user>）には書き込む権限がありません".
QString ownedByAnotherText(uint ownerId, const QString& kind);

} // namespace zemko::shell
