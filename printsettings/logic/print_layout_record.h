#pragma once

// The print-layout record of one layout code (one row of 印刷情報) as the settings screen holds
// it in its controls, and the screen's three operations on it: clear, read and store. Each
// operation has defaults of its own; they are not the same values (see the description of
// 印刷情報 in shell/settings_tables.cpp, which holds them beside the loader's).

#include "platform/db/database.h"
#include "platform/db/value.h"
#include "platform/error/outcome.h"
#include "shell/settings_tables.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace zemko::printsettings {

// The font name that the clear operation and the font dialogs propose.
using zemko::shell::DefaultFontName;
// The failure notices of the screen.
inline constexpr char16_t StoreFailedText[] = u"印刷設定を登録できませんでした。";
inline constexpr char16_t ReadFailedText[] = u"印刷設定を読み込めませんでした。";

// The four font rows of the screen, top to bottom.
enum class FontRow { SupplierName, CompanyName, SupplierInfo, CompanyInfo };
inline constexpr FontRow allFontRows[] = {FontRow::SupplierName, FontRow::CompanyName,
                                          FontRow::SupplierInfo, FontRow::CompanyInfo};
// The row's label on the screen ("発注先名", ...), which the input messages name.
QString fontRowLabel(FontRow row);
// True for the rows that have a bold check box (発注先名, 自社名).
bool fontRowHasBold(FontRow row);

// The values of the screen's controls.
struct PrintLayoutControls {
    QString タイトル1;
    // The number boxes: Null when empty.
    zemko::Value LM = zemko::Value::null();
    zemko::Value TM = zemko::Value::null();
    zemko::Value T1 = zemko::Value::null(); // hidden box
    // Size boxes are plain text boxes: a size is text here and a number in the row.
    QString 発注先名サイズ;
    QString 発注先名フォント;
    bool 発注先名太字 = false;
    QString 自社名サイズ;
    QString 自社名フォント;
    bool 自社名太字 = false;
    QString 発注先情報サイズ;
    QString 発注先情報フォント;
    QString 自社情報サイズ;
    QString 自社情報フォント;
    bool 自社情報印刷 = true;
    // The hidden colour-number box (red + 256 × green + 65536 × blue); Null when empty.
    zemko::Value 白紙罫線色 = zemko::Value::null();

    QString& size(FontRow row);
    const QString& size(FontRow row) const;
    QString& font(FontRow row);
    const QString& font(FontRow row) const;
    // The row's bold switch; nullptr for the rows without one.
    bool* bold(FontRow row);
    const bool* bold(FontRow row) const;

    bool operator==(const PrintLayoutControls&) const = default;
};

// The text boxes of the screen with the declared sizes of their columns of 印刷情報.
using zemko::shell::TextBoxSize;
const QList<TextBoxSize>& textBoxSizes();

// Puts the screen's defaults into the controls; the colour box is left as it is.
void Clear印刷設定(PrintLayoutControls& controls);

// Shows the first stored row of the layout code in the controls, each Null column by its read
// default, and hands back whether the layout code has a row. Without a row every control keeps
// its value. A column that the row lacks leaves its control as it was. When the table could not
// be read the failure's detail is the database's text and the controls are unchanged.
zemko::Outcome<bool> Read印刷設定(zemko::db::Database& data, const QString& code,
                                  PrintLayoutControls& controls);

// What a size box holds, as the store and the font dialog read it.
struct SizeText {
    enum class Kind { Empty, Number, NotNumber };
    Kind kind = Kind::Empty;
    double points = 0;
};
// Blank text is Empty; full-width digits and signs count as their half-width forms.
SizeText readSizeText(QStringView text);
// The ordinary text form of a size: 14 gives "14", 10.5 gives "10.5".
QString sizeToText(double points);

// The first font row, top to bottom, whose size box holds text that is not a number.
std::optional<FontRow> firstSizeNotNumber(const PrintLayoutControls& controls);

// A store that did not fail: stored, or refused because the size box of `sizeNotNumber` holds
// text that is not a number (nothing was written).
struct LayoutStore {
    std::optional<FontRow> sizeNotNumber;

    bool stored() const { return !sizeNotNumber; }
    bool operator==(const LayoutStore&) const = default;
};
// Stores the controls into the first row of the layout code, or adds the row when the code has
// none, all in one transaction: nothing is written when a size box holds text that is not a
// number or when the database refuses any part of it (a failure with the database's text as its
// detail). The columns the screen does not edit (タイトル2, タイトル3, T2, T3, TM1..TM3) are
// left as they are.
zemko::Outcome<LayoutStore> Entry印刷設定(zemko::db::Database& data, const QString& code,
                                          const PrintLayoutControls& controls);

} // namespace zemko::printsettings
