/*
 * Builds the confirmation and done messages for a full data reset, and runs the reset as a fixed
 * list of SQL statements inside one transaction, turning a database Error into a failed Outcome
 * that carries the reset failure text and the error's own message.
 */
#include "settings/logic/data_reset.h"

#include "platform/db/error.h"

namespace zemko::settings {

using namespace Qt::Literals::StringLiterals;

CatalogueMessage Confirm初期化Message() {
    return {u"その他"_s, u"確認"_s, u"すべてのデータを初期化します。"_s};
}

CatalogueMessage Done初期化Message() {
    return {u"その他"_s, u"メッセージ"_s, u"すべてのデータを初期化しました"_s};
}

const QStringList& ResetStatements() {
    static const QStringList statements = {
        u"DELETE FROM 仕入先マスタ"_s, u"DELETE FROM 商品マスタ"_s,
        u"DELETE FROM 自社情報"_s,     u"DELETE FROM 発注書"_s,
        u"DELETE FROM 発注書ヘッダ"_s, u"UPDATE コードマスタ SET sname = NULL"_s,
        u"DELETE FROM 印刷情報"_s,
    };
    return statements;
}

zemko::Outcome<> ResetAllData(zemko::db::Database& data) {
    try {
        zemko::db::Transaction t(data);
        for (const QString& sql : ResetStatements())
            data.execute(sql);
        // Commit is reached only after every statement has run; an Error from any of them jumps to
        // the catch before it.
        t.commit();
        return {};
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<>::failed({QString::fromUtf16(ResetFailedText), e.message()});
    }
}

} // namespace zemko::settings
