#pragma once

#include <QString>
#include <QStringList>

namespace zemko::shell {

// The outcome of a start-up step that goes on past its own failures: the database's text of every
// part that was passed over, in the order they failed. Empty when everything ran.
struct [[nodiscard]] SkippedSteps {
    QStringList errors;

    bool ok() const { return errors.isEmpty(); }
};

// The texts of the start-up notice, one per kind of step that passed something over.
inline constexpr char16_t UpgradeFailedText[] = u"データベースを更新できませんでした。";
inline constexpr char16_t SettingsReadFailedText[] = u"設定を読み込めませんでした。";

} // namespace zemko::shell
