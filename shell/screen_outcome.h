#pragma once

// What a window-free operation hands its screen to show: a catalogue message, or the failure
// notice of an operation that did not happen. Shared by every subsystem's logic.

#include <QString>

namespace zemko::shell {

// A catalogue message the screen shows with ShowMsg(group, kind, text).
struct ScreenMessage {
    QString group;
    QString kind;
    QString text;

    bool operator==(const ScreenMessage&) const = default;
};

// The failure notice of an operation that did not happen: the screen shows it with
// zemko::ui::showFailure(what, detail); detail is the database's or the system's own text.
struct FailureNotice {
    QString what;
    QString detail;

    bool operator==(const FailureNotice&) const = default;
};

} // namespace zemko::shell
