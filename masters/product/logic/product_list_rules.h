#pragma once

#include <QString>
#include <QStringView>

// Rules of the product list that depend on no database.
namespace zemko::masters::product {

// The price column's pattern by the setting 小数: "#,###" (zero shows nothing) for "使用しない",
// "standard" (two decimals, grouped) for any other value.
QString PricePattern(QStringView 小数);

// The list's columns.
enum ProductColumn {
    colチェック = 0,
    col品名,
    col単位,
    col単価,
    col非課税,
    colふりがな,
    col商品区分
};

// Whether the input method is on in a column: off in the tick, price and exemption columns.
bool ImeOpenIn(int column);

// The most a text column takes, in Shift_JIS bytes: the size of its field in 商品マスタ (品名 50,
// the others 255), which an order slip's fields share. 0 for the other columns.
int TextMaxBytes(int column);

} // namespace zemko::masters::product
