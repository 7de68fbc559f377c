#pragma once

// What a window-free operation hands its screen to show: a catalogue message, the failure notice
// of an operation that did not happen, or the outcome of a step whose failure the screen words.
// Shared by every subsystem's logic.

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

// The outcome of a step that happened whole or not at all and shows nothing itself: on failure
// `error` holds the failure's own text (most often the database's), which the caller shows under
// its failure notice or passes on.
struct [[nodiscard]] StepResult {
    bool ok = true;
    QString error;

    static StepResult failed(const QString& error) { return {false, error}; }
};

} // namespace zemko::shell
