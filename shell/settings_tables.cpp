#include "shell/settings_tables.h"

#include <stdexcept>
#include <string>

namespace zemko::shell {

namespace {

template <typename Column>
const Column& columnNamed(const std::vector<Column>& columns, QStringView name, const char* table) {
    for (const Column& column : columns) {
        if (QStringView(column.name) == name)
            return column;
    }
    throw std::out_of_range(std::string(table) + ": no column " + name.toString().toStdString());
}

} // namespace

const std::vector<SettingsColumn>& SettingsColumns() {
    using R = CompanySettingsRec;
    using T = ColumnKind;
    const zemko::Value none;
    const zemko::Value null = zemko::Value::null();
    const char16_t* const font = DefaultFontName;
    // Where the screen's defaults differ from the loader's: the two list orders show empty after
    // a clear, a Null 行端数 reads back empty on the screen, the four links store Null for an
    // empty box, and an emptied company-name size stores 14 where both show 16.
    static const std::vector<SettingsColumn> columns = {
        // name, type, text size, member, loads, screen: clears, shows for Null, stores for empty
        {u"自社名", T::Text, 255, &R::自社名, u"", u"", u"", u""},
        {u"自社情報", T::Text, 0, &R::自社情報, u"", u"", u"", u""},
        {u"年号", T::Text, 10, &R::年号, u"和暦", u"和暦", u"和暦", u"和暦"},
        {u"税端数", T::Text, 10, &R::税端数, u"四捨五入", u"四捨五入", u"四捨五入", u"四捨五入"},
        {u"税区分", T::Text, 10, &R::税区分, u"内税", u"内税", u"内税", u"内税"},
        {u"商品表示順", T::Text, 10, &R::商品表示順, u"品名順", u"", u"品名順", u"品名順"},
        {u"仕入先情報表示順", T::Text, 10, &R::仕入先情報表示順, u"名称順", u"", u"名称順",
         u"名称順"},
        {u"印刷用紙", T::Text, 30, &R::印刷用紙, u"A4白紙", u"A4白紙", u"A4白紙", u"A4白紙"},
        {u"小数", T::Text, 10, &R::小数, u"使用しない", u"使用しない", u"使用しない",
         u"使用しない"},
        {u"行端数", T::Text, 10, &R::行端数, u"四捨五入", u"四捨五入", u"", u"四捨五入"},
        {u"仕入先リンクアプリ", T::Text, 255, &R::仕入先リンクアプリ, u"", u"", u"", null},
        {u"仕入先リンクパス", T::Text, 255, &R::仕入先リンクパス, u"", u"", u"", null},
        {u"商品リンクアプリ", T::Text, 255, &R::商品リンクアプリ, u"", u"", u"", null},
        {u"商品リンクパス", T::Text, 255, &R::商品リンクパス, u"", u"", u"", null},
        {u"自社名画面サイズ", T::Size, 0, &R::自社名画面サイズ, 16, 16, 16, 14},
        {u"自社名画面フォント", T::Text, 255, &R::自社名画面フォント, font, font, font, font},
        {u"自社名画面文字色", T::Colour, 0, &R::自社名画面文字色, 0, 0, 0, none},
        {u"自社情報画面サイズ", T::Size, 0, &R::自社情報画面サイズ, 12, 12, 12, 12},
        {u"自社情報画面フォント", T::Text, 255, &R::自社情報画面フォント, font, font, font, font},
        {u"自社情報画面文字色", T::Colour, 0, &R::自社情報画面文字色, 0, 0, 0, none},
    };
    return columns;
}

const SettingsColumn& settingsColumn(QStringView name) {
    return columnNamed(SettingsColumns(), name, "自社情報");
}

const std::vector<PrintInfoColumn>& PrintInfoColumns() {
    using R = PrnInfoRec;
    using T = ColumnKind;
    const zemko::Value none;
    const zemko::Value null = zemko::Value::null();
    const char16_t* const font = DefaultFontName;
    // The loader gives an empty font "" (the report keeps its own font) and sizes of 12 and 11;
    // the print-layout screen proposes "ＭＳ Ｐ明朝", and its clear, read and store each fall back
    // on a size of their own. 型番 is the key: the screen stores its layout code. タイトル2,
    // タイトル3, T2, T3 and TM1 to TM3 are not on the screen.
    static const std::vector<PrintInfoColumn> columns = {
        // name, type, text size, member, loads, screen: clears, shows for Null, stores for empty
        {u"型番", T::Text, 10, &R::型番, u"", none, none, none},
        {u"タイトル1", T::Text, 255, &R::タイトル1, u"", u"発注書", u"発注書", none},
        {u"タイトル2", T::Text, 255, &R::タイトル2, u"", none, none, none},
        {u"タイトル3", T::Text, 255, &R::タイトル3, u"", none, none, none},
        {u"仕入先名フォント", T::Text, 255, &R::仕入先名フォント, u"", font, u"", null},
        {u"仕入先名サイズ", T::Size, 0, &R::仕入先名サイズ, 12, 14, 14, 14},
        {u"仕入先名太字", T::Bool, 0, &R::仕入先名太字, false, false, none, none},
        {u"仕入先情報フォント", T::Text, 255, &R::仕入先情報フォント, u"", font, u"", null},
        {u"仕入先情報サイズ", T::Size, 0, &R::仕入先情報サイズ, 11, 11, 12, 11},
        {u"自社名フォント", T::Text, 255, &R::自社名フォント, u"", font, u"", null},
        {u"自社名サイズ", T::Size, 0, &R::自社名サイズ, 12, 16, 14, 14},
        {u"自社名太字", T::Bool, 0, &R::自社名太字, false, false, none, none},
        {u"自社情報フォント", T::Text, 255, &R::自社情報フォント, u"", font, u"", null},
        {u"自社情報サイズ", T::Size, 0, &R::自社情報サイズ, 11, 11, 12, 12},
        {u"LM", T::Whole, 0, &R::LM, 0, 0, 0, none},
        {u"TM", T::Whole, 0, &R::TM, 0, 0, 0, none},
        {u"TM1", T::Whole, 0, &R::TM1, 0, none, none, none},
        {u"TM2", T::Whole, 0, &R::TM2, 0, none, none, none},
        {u"TM3", T::Whole, 0, &R::TM3, 0, none, none, none},
        {u"T1", T::Whole, 0, &R::T1, 0, 0, 0, 0},
        {u"T2", T::Whole, 0, &R::T2, 0, none, none, none},
        {u"T3", T::Whole, 0, &R::T3, 0, none, none, none},
        {u"白紙罫線色", T::Colour, 0, &R::白紙罫線色, 0, none, none, none},
        {u"自社情報印刷", T::Bool, 0, &R::自社情報印刷, true, true, true, none},
    };
    return columns;
}

const PrintInfoColumn& printInfoColumn(QStringView name) {
    return columnNamed(PrintInfoColumns(), name, "印刷情報");
}

} // namespace zemko::shell
