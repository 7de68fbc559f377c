#pragma once

#include "masters/product/logic/product_notice.h"
#include "platform/db/database.h"
#include "platform/db/value.h"

#include <QString>
#include <QStringView>
#include <optional>

// The detail panel of the product master: one product stored or deleted by its name.
namespace zemko::masters::product {

// The panel's boxes as 登録 stores them.
struct ProductDetail {
    QString 品名;
    QString 単位;
    zemko::Value 単価; // the number box's value, stored unchanged (Null when the box is empty)
    bool 非課税 = false;
    QString ふりがな;
    QString 商品区分;
};

// The notice for an empty name: "品名を記入してください。" before a store, "品名を記入して下さい。"
// before a delete; nothing when the name has characters.
std::optional<ScreenMessage> CheckDetailName(QStringView 品名, bool forDelete);

// The confirmations: ("登録", "確認", name) and ("削除", "伝票確認2", name).
ScreenMessage ConfirmStoreMessage(QStringView 品名);
ScreenMessage ConfirmDeleteMessage(QStringView 品名);

// Entry商品詳細: the first master row of that name (ASCII case ignored) takes the six fields,
// or a new row is added, in one transaction. Failure: "商品情報を登録できませんでした。".
zemko::Outcome<> Entry商品詳細(zemko::db::Database& data, const ProductDetail& product);

// Delete商品詳細: deletes every master row of that name (ASCII case ignored), in one
// transaction. Failure: "商品情報を削除できませんでした。".
zemko::Outcome<> Delete商品詳細(zemko::db::Database& data, QStringView 品名);

} // namespace zemko::masters::product
