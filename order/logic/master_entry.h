#pragma once

#include "platform/error/outcome.h"

#include "order/logic/line_work_table.h"
#include "order/logic/screen_message.h"
#include "platform/db/database.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace zemko::order {

// Brings the products named on the lines into 商品マスタ (upsert by the name without blanks
// around it, matched as master names are, zemko::db::nameEquals: "bolt" updates "Bolt"), in the
// order of the lines. A line without 数量 and 単価 (a subtotal line, a line
// with a name only) is skipped. A stored master value is never replaced by Null or empty text:
// a line without a unit, price or reading keeps the master's; a new product takes what the line
// has. 商品区分 is never written. Throws zemko::db::Error; the store runs it inside its
// transaction. The products are found as one set, and a product that already holds what its
// line would write is left unwritten.
void AutoEntry商品(zemko::db::Database& data, const QList<明細Line>& lines);

// Brings the supplier into 仕入先マスタ (upsert by name, matched as master names are): 仕入先名 =
// name, and 仕入先情報 and
// 敬称 from the header boxes. An empty box keeps what a stored supplier holds; a new supplier
// takes the boxes as they are (empty text included). ふりがな and 電話番号 are never written.
// Throws zemko::db::Error; the store runs it inside its transaction.
void AutoEntry顧客マスタ(zemko::db::Database& data, const QString& name, const QString& 仕入先情報,
                         const QString& 敬称);

// Puts a unit or remark into the first free slot (sname Null, in code order) of its kind in
// コードマスタ. True only when the name was really saved; False when the kind has no rows, the
// name is already there (exact comparison), every slot is taken, the text is Null or empty, or
// the database failed (the outcome's failure with its text; nothing is shown).
zemko::Outcome<bool> AutoEntryコードマスタ(zemko::db::Database& data, QStringView kind,
                                           const zemko::Value& text);
// The same, throwing zemko::db::Error on a database failure (for the store's transaction).
bool AutoEntryコードマスタOrThrow(zemko::db::Database& data, QStringView kind,
                                  const zemko::Value& text);
// The same for several names in turn, as one call per name in that order would enter them, with
// the kind's slots read once: for each name, whether it was entered.
QList<bool> AutoEntryコードマスタOrThrow(zemko::db::Database& data, QStringView kind,
                                         const QList<zemko::Value>& texts);

// Which drop-down tables ReadDD rebuilt, so the screen knows which drop-down to re-read.
struct DropDownsRebuilt {
    bool 単位 = false;
    bool 備考 = false;

    bool operator==(const DropDownsRebuilt&) const = default;
};

// Rebuilds w単位参照 ("単位"), w備考参照 ("備考") or both ("すべて") from the non-Null names of
// that kind in コードマスタ, in code order. Any other kind does nothing. Each table is rebuilt in
// one transaction: a failure leaves it as it was, and the outcome fails with the database's text
// (handing back the tables that were rebuilt).
zemko::Outcome<DropDownsRebuilt> ReadDD(zemko::db::Database& data, zemko::db::Database& work,
                                        QStringView kind);

} // namespace zemko::order
