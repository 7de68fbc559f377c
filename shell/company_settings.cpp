#include "shell/company_settings.h"

#include "shell/shared_module.h"

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace zemko::shell {

namespace {

// A settings column, its member and what an empty column loads. `zeroIsEmpty` marks the two
// font sizes, for which a stored 0 means "not set".
struct SettingsColumn {
    const char16_t* name;
    zemko::Value CompanySettingsRec::*member;
    zemko::Value defaultValue;
    bool zeroIsEmpty = false;
};

const std::vector<SettingsColumn>& settingsColumns() {
    using R = CompanySettingsRec;
    static const std::vector<SettingsColumn> columns = {
        {u"自社名", &R::自社名, u""},
        {u"自社情報", &R::自社情報, u""},
        {u"年号", &R::年号, u"和暦"},
        {u"税端数", &R::税端数, u"四捨五入"},
        {u"税区分", &R::税区分, u"内税"},
        {u"商品表示順", &R::商品表示順, u"品名順"},
        {u"仕入先情報表示順", &R::仕入先情報表示順, u"名称順"},
        {u"印刷用紙", &R::印刷用紙, u"A4白紙"},
        {u"小数", &R::小数, u"使用しない"},
        {u"行端数", &R::行端数, u"四捨五入"},
        {u"仕入先リンクアプリ", &R::仕入先リンクアプリ, u""},
        {u"仕入先リンクパス", &R::仕入先リンクパス, u""},
        {u"商品リンクアプリ", &R::商品リンクアプリ, u""},
        {u"商品リンクパス", &R::商品リンクパス, u""},
        {u"自社名画面サイズ", &R::自社名画面サイズ, 16, true},
        {u"自社名画面フォント", &R::自社名画面フォント, u"ＭＳ Ｐ明朝"},
        {u"自社名画面文字色", &R::自社名画面文字色, 0},
        {u"自社情報画面サイズ", &R::自社情報画面サイズ, 12, true},
        {u"自社情報画面フォント", &R::自社情報画面フォント, u"ＭＳ Ｐ明朝"},
        {u"自社情報画面文字色", &R::自社情報画面文字色, 0},
    };
    return columns;
}

} // namespace

SkippedSteps Read自社情報(zemko::db::Database& data) {
    SkippedSteps skipped;
    try {
        zemko::db::Query q = data.query(u"SELECT * FROM 自社情報"_s);
        if (!q.next())
            return skipped;
        for (const SettingsColumn& column : settingsColumns()) {
            try {
                zemko::Value v = q.value(QStringView(column.name));
                if (v.isNothing() || (column.zeroIsEmpty && v.toDouble() == 0.0))
                    v = column.defaultValue;
                CompanySettings.*column.member = v;
            } catch (const zemko::db::Error& e) {
                // A column this database lacks keeps its member as it was.
                skipped.errors << u"自社情報: " + e.message();
            }
        }
    } catch (const zemko::db::Error& e) {
        // The table cannot be read: every member keeps its value.
        skipped.errors << e.message();
    }
    return skipped;
}

} // namespace zemko::shell
