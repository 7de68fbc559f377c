#pragma once

#include <QString>

namespace zemko::settings {

// A catalogue message a screen shows with ShowMsg(group, kind, text).
struct CatalogueMessage {
    QString group;
    QString kind;
    QString text;

    bool operator==(const CatalogueMessage&) const = default;
};

// The failure notice for an operation that did not happen: the screen shows it with
// zemko::ui::showFailure(what, detail); detail is the database's or the system's own text.
struct FailureNotice {
    QString what;
    QString detail;

    bool operator==(const FailureNotice&) const = default;
};

} // namespace zemko::settings
