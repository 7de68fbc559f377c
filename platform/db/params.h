#pragma once

#include "value.h"

#include <QList>
#include <QString>
#include <utility>

namespace zemko::db {

// Values bound to a statement's ? placeholders, in order.
using Params = QList<Value>;
// Column values of a row to insert or update, by column name.
using Assignments = QList<std::pair<QString, Value>>;

} // namespace zemko::db
