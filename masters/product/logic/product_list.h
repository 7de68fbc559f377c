#pragma once

#include "masters/product/logic/product_notice.h"
#include "platform/db/database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The list side of the product master: the work table w商品マスタ that the screen's grid edits,
// filled by a search of 商品マスタ, written back by name, and the unit and category lists that
// the grid's drop-downs offer. Every function takes the main database (`data`) and the work
// database (`work`) it works on.
namespace zemko::masters::product {

// What the search strip holds.
struct ProductSearch {
    QString 品名;     // contained in 品名; "" for any
    QString かな;     // contained in ふりがな; "" for any
    QString 商品区分; // equal to 商品区分; "" for any
    QString 表示順;   // "品名順" orders by 品名, anything else by ふりがな
};

// The counts a search shows under the list; all empty when the search failed.
struct ProductCount {
    int listed = 0; // rows of w商品マスタ with a 品名
    int total = 0;  // rows of 商品マスタ with a 品名
    QString countText;

    bool operator==(const ProductCount&) const = default;
};

// "listed/total"; "" when both are 0.
QString CountText(int listed, int total);

// Read商品マスタ: empties w商品マスタ and copies the products that match every filled condition
// into it, unticked, in the chosen order, with one statement. The texts match literally (% and _
// stand for themselves) and ASCII letters match without regard to case. A failure leaves
// w商品マスタ empty and gives the notice "検索できませんでした。".
zemko::Outcome<ProductCount> Read商品マスタ(zemko::db::Database& data, zemko::db::Database& work,
                                            const ProductSearch& search);

// Empties w商品マスタ (the clear). Fails with the database's text as its detail.
zemko::Outcome<> Clear商品ワーク(zemko::db::Database& work);

// The code lists hand back the names put into the list, in slot order (none when the list could
// not be read or written; the failure's detail is then the database's text).

// Read単位: w単位参照 becomes the non-Null names of the code list "単位" in slot order.
zemko::Outcome<QStringList> Read単位(zemko::db::Database& data, zemko::db::Database& work);
// Read商品区分: w商品区分参照 becomes the non-Null names of "商品区分" in slot order; the names
// are also returned for the screen's two category boxes.
zemko::Outcome<QStringList> Read商品区分(zemko::db::Database& data, zemko::db::Database& work);

// The positions (from 1, in the table's order) of the listed rows that hold a value in a column
// the list edits (単位, 単価, 非課税 ticked, ふりがな, 商品区分) but have no 品名, or one of
// blanks only: 登録 cannot store them. Not among them: a wholly blank row (the tick for deletion
// is no value), and a nameless row exactly as a nameless product of 商品マスタ holds it, which
// loses nothing by not being stored. A failure gives the notice "商品情報を登録できませんでした。".
zemko::Outcome<QList<int>> UnnamedRows(zemko::db::Database& data, zemko::db::Database& work);

// The notice that names those rows and refuses 登録.
ScreenMessage UnnamedRowsMessage(const QList<int>& positions);

// Entry商品情報: writes every listed row that has a name into 商品マスタ, in the table's order,
// all in one transaction: the first master row of that name (ASCII case ignored) takes the
// row's six fields, or a new row is added. While UnnamedRows finds a row, nothing is written and
// their positions come back (none: the list was stored). On a failure nothing is written and the
// notice "商品情報を登録できませんでした。" comes back.
zemko::Outcome<QList<int>> Entry商品情報(zemko::db::Database& data, zemko::db::Database& work);

// Delete商品: deletes every master row named like a ticked row, then the ticked rows of
// w商品マスタ, and hands back the number of ticked rows found (0: nothing was changed). Both
// databases change together or not at all; a failure gives the notice
// "商品情報を削除できませんでした。".
zemko::Outcome<int> Delete商品(zemko::db::Database& data, zemko::db::Database& work);

} // namespace zemko::masters::product
