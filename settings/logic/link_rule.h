#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace zemko::settings {

// The programs whose product master can be linked, in the order the combo box lists them.
const QStringList& LinkApplications();

// The database file of a linked program: the default path of one of LinkApplications(), matched
// exactly (case, width and blanks), the empty text for any other text.
QString LinkPathFor(QStringView application);

// The link rule as the focus leaves the application combo box: the path the path box then
// takes, or nothing when the box is to keep its path. Only a choice that changed while the
// combo box had the focus proposes a path, so passing through the box never replaces a path
// the user browsed to or that was loaded.
std::optional<QString> LinkPathOnLeaving(QStringView textOnEntering, QStringView textOnLeaving);

} // namespace zemko::settings
