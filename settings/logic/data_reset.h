#pragma once

#include "platform/db/database.h"
#include "settings/logic/catalogue_message.h"

#include <QStringList>
#include <optional>

namespace zemko::settings {

// The confirmation before the reset, and the notice after it.
CatalogueMessage Confirm初期化Message();
CatalogueMessage Done初期化Message();

inline constexpr char16_t ResetFailedText[] = u"データを初期化できませんでした。";

// The seven statements of the reset, in the order they run.
const QStringList& ResetStatements();

// Empties the business data of the main database in one transaction: every row of 仕入先マスタ,
// 商品マスタ, 自社情報, 発注書, 発注書ヘッダ and 印刷情報, and every sname of コードマスタ (its
// slot rows stay). 都道府県 and the other databases are not touched. On a failure nothing has
// changed and the failure notice "データを初期化できませんでした。" is returned.
zemko::Outcome<> ResetAllData(zemko::db::Database& data);

} // namespace zemko::settings
