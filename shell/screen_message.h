#pragma once

// What a window-free operation hands its screen to show besides its outcome (zemko::Outcome in
// platform/error/outcome.h): a catalogue message. Shared by every subsystem's logic.

#include <QString>

namespace zemko::shell {

// A catalogue message the screen shows with ShowMsg(group, kind, text).
struct ScreenMessage {
    QString group;
    QString kind;
    QString text;

    bool operator==(const ScreenMessage&) const = default;
};

} // namespace zemko::shell
