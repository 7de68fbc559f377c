#pragma once

#include <QString>
#include <optional>

namespace zemko::order {

// A catalogue message the screen shows with ShowMsg(group, kind, text).
struct ScreenMessage {
    QString group;
    QString kind;
    QString text;

    bool operator==(const ScreenMessage&) const = default;
};

// The failure notice for a store or a delete that did not happen: the screen shows it with
// zemko::ui::showFailure(what, detail); detail is the database's own error text.
struct FailureNotice {
    QString what;
    QString detail;

    bool operator==(const FailureNotice&) const = default;
};

inline constexpr char16_t StoreFailedText[] = u"伝票を登録できませんでした。";
inline constexpr char16_t DeleteFailedText[] = u"伝票を削除できませんでした。";

// The outcome of a step that passes over its own failure: the step shows nothing, and the
// database's error text goes to the caller, which shows it or passes it on.
struct [[nodiscard]] StepResult {
    bool ok = true;
    QString error;
};

} // namespace zemko::order
