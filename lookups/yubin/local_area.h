#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace zemko::lookups {

// The area the postal dialog opens with: a prefecture and the city after it.
struct LocalArea {
    QString prefecture;
    QString city;
    bool operator==(const LocalArea&) const = default;
};

// Splits 自社情報's YubinLocalEria, a prefecture name followed by a city name. The prefecture is
// the longest beginning of the text that is one of `prefectures` (so 東京都府中市 gives 東京都 and
// 府中市); when no prefecture name begins the text, the text is cut after its first "県", else its
// first "道", "府" or "都", in that order of trying. nullopt when none of those occurs.
std::optional<LocalArea> SplitLocalEria(const QString& area, const QStringList& prefectures);

// The area text of the first 自社情報 row when its YubinLocalEriaSw is on and YubinLocalEria holds
// text; nullopt otherwise. Throws db::Error when the table or either field is missing.
std::optional<QString> ReadLocalEria(db::Database& main);

} // namespace zemko::lookups
