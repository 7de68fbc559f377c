#pragma once

#include "shell/screen_outcome.h"

#include <QString>
#include <optional>

namespace zemko::order {

using zemko::shell::FailureNotice;
using zemko::shell::ScreenMessage;

inline constexpr char16_t StoreFailedText[] = u"伝票を登録できませんでした。";
inline constexpr char16_t DeleteFailedText[] = u"伝票を削除できませんでした。";

// The outcome of a step that passes over its own failure: the step shows nothing, and the
// database's error text goes to the caller, which shows it or passes it on.
struct [[nodiscard]] StepResult {
    bool ok = true;
    QString error;
};

} // namespace zemko::order
