#pragma once

// The two settings tables of the main database, each described once: 自社情報 (the row of the
// program-wide settings) and 印刷情報 (one row per print layout). A description gives each column
// its name, its type and what an empty column becomes. The shell's loaders (Read自社情報,
// Read印刷情報) and the records of the settings screens read and write through it, so a new
// column is described here and nowhere else.
//
// The loader and the screen of a table each have defaults of their own, and they differ on
// purpose: stored rows and printed orders depend on both. Both are kept in the one row of a
// column, the loader's in `loads`, the screen's in the three `screen…` members.

#include "platform/db/value.h"
#include "shell/company_settings.h"
#include "shell/print_info.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <initializer_list>
#include <utility>
#include <vector>

namespace zemko::shell {

// The font the screens propose: full-width letters, one half-width blank.
inline constexpr char16_t DefaultFontName[] = u"ＭＳ Ｐ明朝";

// What a column holds, and so how a record takes it into its control and back.
enum class ColumnKind {
    Text,   // text, of `textSize` characters when declared
    Whole,  // whole number
    Size,   // font size in points; whether a stored 0 counts as empty is the reader's rule
    Bool,   // Yes/No
    Colour, // whole number: red + 256 × green + 65536 × blue
};

// One column of a settings table. A default that is Empty (no value) means the step has none:
// a clear or a read then leaves the control as it is, a store takes the control's value as it
// stands. A column the screen neither shows nor writes has no screen defaults at all.
template <typename Record> struct TableColumn {
    const char16_t* name;
    ColumnKind kind;
    int textSize;                      // declared size of a text column in characters; 0: none
    zemko::Value Record::*member;      // the loader's member of the same name
    zemko::Value loads;                // what the loader puts for a Null column
    zemko::Value screenClears;         // what the screen's clear puts into the control
    zemko::Value screenShowsForNull;   // what the screen's read shows for a Null column
    zemko::Value screenStoresForEmpty; // what the screen stores for an empty control
};

// 自社情報: its twenty settings columns, in the order Read自社情報 loads them. The loader and the
// settings screen take a stored size of 0 as empty too. The other columns of the table
// (最大発注書番号, Version, LastUpdate, the postal ones) belong to their own writers.
using SettingsColumn = TableColumn<CompanySettingsRec>;
const std::vector<SettingsColumn>& SettingsColumns();
// The described column of that name; a name that is not described is a fault of the program
// and throws std::out_of_range.
const SettingsColumn& settingsColumn(QStringView name);

// 印刷情報: every column, in the order Read印刷情報 loads them. The loader keeps a stored size of
// 0; the print-layout screen reads it as empty.
using PrintInfoColumn = TableColumn<PrnInfoRec>;
const std::vector<PrintInfoColumn>& PrintInfoColumns();
// As settingsColumn, for 印刷情報.
const PrintInfoColumn& printInfoColumn(QStringView name);

// A text box of a settings screen with the declared size of the column it edits: what the user
// types or pastes is cut to it (counted as the text boxes count, in Shift_JIS bytes).
struct TextBoxSize {
    QString control; // objectName of the text box
    QString column;  // the column it edits
    int size;
};

// The sizes of the given boxes, each named with the column it edits; `column` finds the column's
// description (settingsColumn or printInfoColumn).
template <typename Record>
QList<TextBoxSize>
textBoxSizesOf(std::initializer_list<std::pair<const char16_t*, const char16_t*>> boxes,
               const TableColumn<Record>& (*column)(QStringView)) {
    QList<TextBoxSize> sizes;
    for (const auto& [control, name] : boxes)
        sizes.append(
            {QString::fromUtf16(control), QString::fromUtf16(name), column(name).textSize});
    return sizes;
}

} // namespace zemko::shell
