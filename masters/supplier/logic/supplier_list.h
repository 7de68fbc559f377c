#pragma once

#include "platform/db/database.h"
#include "platform/error/outcome.h"
#include "shell/screen_message.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace zemko::masters {

// An operation on a master hands its screen zemko::Outcome<>: done, or the failure with the
// database's text as its detail; the screen words the notice.

inline constexpr char16_t SupplierStoreFailedText[] = u"発注先情報を登録できませんでした。";
inline constexpr char16_t SupplierDeleteFailedText[] = u"発注先情報を削除できませんでした。";
inline constexpr char16_t SearchFailedText[] = u"検索できませんでした。";

// The list orders the order box offers; only the second sorts by reading.
inline constexpr char16_t SupplierOrderByName[] = u"名称順";
inline constexpr char16_t SupplierOrderByReading[] = u"ふりがな順";
// The setting 仕入先情報表示順 names the reading order "ふりがな", as the settings screen offers
// it.
inline constexpr char16_t StoredSupplierOrderByReading[] = u"ふりがな";

// The order box's text for the stored setting 仕入先情報表示順: its own item "ふりがな順" for the
// stored "ふりがな" (both mean by reading); any other text as stored.
QString SupplierOrderShown(const QString& stored);

// The most a text column of the list takes, in Shift_JIS bytes: the size of its field in
// 仕入先マスタ. The details are a memo without a size.
inline constexpr int SupplierNameMaxBytes = 255;
inline constexpr int SupplierReadingMaxBytes = 255;
inline constexpr int SupplierHonorificMaxBytes = 255;

// The search row of the supplier list.
struct SupplierSearch {
    QString 仕入先名; // contained in the name when not empty
    QString かな;     // contained in the reading when not empty
    QString 表示順;   // "ふりがな順" sorts by reading, anything else by name
};

// The counts a search shows under the list.
struct SupplierCount {
    std::int64_t listed = 0; // named rows of w仕入先マスタ
    std::int64_t total = 0;  // named rows of 仕入先マスタ
    QString countText;       // "listed/total", or "" when both are 0
};

// The count label's text: "3/12"; empty when both numbers are 0.
QString SupplierCountText(std::int64_t listed, std::int64_t total);

// Read仕入先マスタ: w仕入先マスタ becomes the suppliers whose name and reading contain the search
// texts (literally: % _ [ * ? stand for themselves; ASCII letters without regard to case), in
// the chosen order, unticked, copied with one statement. A failure (the database's texts as its
// detail) leaves the list empty; the counts come with it.
zemko::Outcome<SupplierCount> Read仕入先マスタ(zemko::db::Database& data, zemko::db::Database& work,
                                               const SupplierSearch& search);

// Clear仕入先情報's table step: empties w仕入先マスタ.
zemko::Outcome<> Clear仕入先Work(zemko::db::Database& work);

// The positions (from 1, in list order) of the listed rows that hold a value in a column the
// list edits (仕入先情報, ふりがな, 敬称) but have no 仕入先名, or one of blanks only: 登録 cannot
// store them. Not among them: a wholly blank row (the tick for deletion is no value), and a
// nameless row exactly as a nameless supplier of 仕入先マスタ holds it, which loses nothing by not
// being stored. A failure has the database's text as its detail.
zemko::Outcome<QList<int>> UnnamedSupplierRows(zemko::db::Database& data,
                                               zemko::db::Database& work);

// The notice that names those rows and refuses 登録.
zemko::shell::ScreenMessage UnnamedSupplierRowsMessage(const QList<int>& positions);

// Entry仕入先情報: writes every named row of w仕入先マスタ, in list order, into 仕入先マスタ by
// name: the first stored supplier of that name takes the row's four fields, or a supplier is
// added. While UnnamedSupplierRows finds a row, nothing is written and their positions come back
// (none: the list was stored). One transaction: all rows or none.
zemko::Outcome<QList<int>> Entry仕入先情報(zemko::db::Database& data, zemko::db::Database& work);

// Delete仕入先: deletes every supplier whose name is that of a ticked row, and the ticked rows
// from w仕入先マスタ. Both databases change together or not at all; nothing ticked changes
// nothing.
zemko::Outcome<> Delete仕入先(zemko::db::Database& data, zemko::db::Database& work);

} // namespace zemko::masters
