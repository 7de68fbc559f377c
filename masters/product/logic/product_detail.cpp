/*
 * Builds the detail panel's notices and stores or deletes one 商品マスタ row by its name. The message
 * helpers only shape texts for the screen to show. Entry商品詳細 and Delete商品詳細 each run their
 * statements in one transaction and catch any database error. The error comes back as a failed
 * outcome carrying the shared notice text and the database's message, so the caller sees no
 * exception.
 */
#include "masters/product/logic/product_detail.h"

#include "platform/db/error.h"

namespace zemko::masters::product {

using namespace Qt::Literals::StringLiterals;
using zemko::Value;
using zemko::db::Database;

std::optional<ScreenMessage> CheckDetailName(QStringView 品名, bool forDelete) {
    if (!品名.isEmpty())
        return std::nullopt;
    return ScreenMessage{u"その他"_s, u"メッセージ"_s,
                         forDelete ? u"品名を記入して下さい。"_s : u"品名を記入してください。"_s};
}

ScreenMessage ConfirmStoreMessage(QStringView 品名) {
    return {u"登録"_s, u"確認"_s, 品名.toString()};
}

ScreenMessage ConfirmDeleteMessage(QStringView 品名) {
    return {u"削除"_s, u"伝票確認2"_s, 品名.toString()};
}

zemko::Outcome<> Entry商品詳細(Database& data, const ProductDetail& p) {
    try {
        zemko::db::Transaction t(data);
        const zemko::db::Assignments fields{{u"品名"_s, p.品名},
                                            {u"単位"_s, p.単位},
                                            {u"単価"_s, p.単価.isEmpty() ? Value::null() : p.単価},
                                            {u"非課税"_s, p.非課税},
                                            {u"ふりがな"_s, p.ふりがな},
                                            {u"商品区分"_s, p.商品区分}};
        // The lowest rowid among rows matching under nameEquals is the one updated, so with
        // duplicate names only the oldest changes. When there is no match the key is nothing and a
        // row is inserted.
        const Value key =
            data.scalar(u"SELECT rowid FROM 商品マスタ WHERE "_s + zemko::db::nameEquals(u"品名") +
                            u" ORDER BY rowid LIMIT 1"_s,
                        {p.品名});
        if (key.isNothing())
            data.insertRow(u"商品マスタ"_s, fields);
        else
            data.updateRows(u"商品マスタ"_s, fields, u"rowid = ?"_s, {key});
        t.commit();
        return {};
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<>::failed({QString::fromUtf16(StoreFailedText), e.message()});
    }
}

zemko::Outcome<> Delete商品詳細(Database& data, QStringView 品名) {
    try {
        zemko::db::Transaction t(data);
        // Every matching row is removed here, unlike the store, which touches only the first.
        data.execute(u"DELETE FROM 商品マスタ WHERE "_s + zemko::db::nameEquals(u"品名"),
                     {品名.toString()});
        t.commit();
        return {};
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<>::failed({QString::fromUtf16(DeleteFailedText), e.message()});
    }
}

} // namespace zemko::masters::product
