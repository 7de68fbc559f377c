/*
 * Moves one 印刷情報 row between the database and the screen's control values. A table of the four
 * font rows names each row's columns, and the controls' size, font and bold accessors map the same
 * rows onto the struct's fields, so the clear, read and store loops walk allFontRows and use both.
 * Each operation takes its own default from printInfoColumn: screenClears for the clear,
 * screenShowsForNull for the read, and screenStoresForEmpty for the store. Size boxes hold text:
 * readSizeText parses it, sizeToText writes it, and a store is refused before any database work
 * when a size is not a number.
 */
#include "printsettings/logic/print_layout_record.h"

#include <QLocale>
#include <cmath>
#include <utility>

namespace zemko::printsettings {

using namespace Qt::Literals::StringLiterals;
using zemko::Value;
using zemko::shell::printInfoColumn;

namespace {

// One font row and its columns of 印刷情報. What each operation falls back on is the table's
// description; the clear, the read and the store of a size each have their own default there.
struct FontRowInfo {
    FontRow row;
    const char16_t* label;
    const char16_t* fontColumn;
    const char16_t* sizeColumn;
    const char16_t* boldColumn; // nullptr: the row has no bold switch
};

// Entries stay in FontRow's order, because rowInfo indexes this array by the enum's value.
constexpr FontRowInfo fontRows[] = {
    {FontRow::SupplierName, u"発注先名", u"仕入先名フォント", u"仕入先名サイズ", u"仕入先名太字"},
    {FontRow::CompanyName, u"自社名", u"自社名フォント", u"自社名サイズ", u"自社名太字"},
    {FontRow::SupplierInfo, u"発注先情報", u"仕入先情報フォント", u"仕入先情報サイズ", nullptr},
    {FontRow::CompanyInfo, u"自社情報", u"自社情報フォント", u"自社情報サイズ", nullptr},
};

const FontRowInfo& rowInfo(FontRow row) {
    return fontRows[static_cast<std::size_t>(row)];
}

QString str(const char16_t* text) {
    return QString::fromUtf16(text);
}

// The first row of the code comes first; "first" is the table's own order.
const QString SelectRow = u"SELECT * FROM 印刷情報 WHERE 型番 = ? "
                          u"ORDER BY rowid LIMIT 1"_s;

// The screen's defaults of a column.
const Value& clears(const char16_t* column) {
    return printInfoColumn(column).screenClears;
}
const Value& storesForEmpty(const char16_t* column) {
    return printInfoColumn(column).screenStoresForEmpty;
}

// Reads one column into a control: the stored value, or for Null the column's default for
// Null. A column the row lacks, and a Null column without such a default, leave the control as
// it was.
template <typename Apply>
void readColumn(const zemko::db::Query& q, const char16_t* name, Apply apply) {
    const QStringView column(name);
    // A column absent from the result is skipped, so a table without it leaves the control as it
    // was.
    if (q.columnIndex(column) < 0)
        return;
    const Value v = q.value(column);
    const Value& showsForNull = printInfoColumn(column).screenShowsForNull;
    // A Null value takes the column's read default; when that default is empty the control is left
    // alone.
    if (!v.isNothing())
        apply(v);
    else if (!showsForNull.isEmpty())
        apply(showsForNull);
}

} // namespace

QString fontRowLabel(FontRow row) {
    return str(rowInfo(row).label);
}

bool fontRowHasBold(FontRow row) {
    return rowInfo(row).boldColumn != nullptr;
}

QString& PrintLayoutControls::size(FontRow row) {
    // Reuses the const accessor and casts the const away; this is well defined because it is only
    // reached through a non-const object.
    return const_cast<QString&>(std::as_const(*this).size(row));
}

const QString& PrintLayoutControls::size(FontRow row) const {
    switch (row) {
    case FontRow::SupplierName:
        return 発注先名サイズ;
    case FontRow::CompanyName:
        return 自社名サイズ;
    case FontRow::SupplierInfo:
        return 発注先情報サイズ;
    case FontRow::CompanyInfo:
        // CompanyInfo, and any value outside the enum, ends at the return after the switch, so
        // every path returns a field.
        break;
    }
    return 自社情報サイズ;
}

QString& PrintLayoutControls::font(FontRow row) {
    return const_cast<QString&>(std::as_const(*this).font(row));
}

const QString& PrintLayoutControls::font(FontRow row) const {
    switch (row) {
    case FontRow::SupplierName:
        return 発注先名フォント;
    case FontRow::CompanyName:
        return 自社名フォント;
    case FontRow::SupplierInfo:
        return 発注先情報フォント;
    case FontRow::CompanyInfo:
        break;
    }
    return 自社情報フォント;
}

bool* PrintLayoutControls::bold(FontRow row) {
    return const_cast<bool*>(std::as_const(*this).bold(row));
}

const bool* PrintLayoutControls::bold(FontRow row) const {
    // Only the two name rows have a bold field; the info rows get nullptr, as their boldColumn in
    // fontRows is null.
    switch (row) {
    case FontRow::SupplierName:
        return &発注先名太字;
    case FontRow::CompanyName:
        return &自社名太字;
    case FontRow::SupplierInfo:
    case FontRow::CompanyInfo:
        break;
    }
    return nullptr;
}

const QList<TextBoxSize>& textBoxSizes() {
    // Built once, from pairs of box name and column, with printInfoColumn passed as the lookup of
    // each column.
    static const QList<TextBoxSize> sizes = zemko::shell::textBoxSizesOf(
        {
            {u"txtタイトル1", u"タイトル1"},
            {u"txt発注先名フォント", u"仕入先名フォント"},
            {u"txt自社名フォント", u"自社名フォント"},
            {u"txt発注先情報フォント", u"仕入先情報フォント"},
            {u"txt自社情報フォント", u"自社情報フォント"},
        },
        &zemko::shell::printInfoColumn);
    return sizes;
}

void Clear印刷設定(PrintLayoutControls& c) {
    c.タイトル1 = clears(u"タイトル1").toString();
    c.T1 = clears(u"T1");
    c.TM = clears(u"TM");
    c.LM = clears(u"LM");
    for (FontRow row : allFontRows) {
        const FontRowInfo& s = rowInfo(row);
        // The clear default's number becomes text, so 16.0 shows as "16".
        c.size(row) = sizeToText(clears(s.sizeColumn).toDouble());
        c.font(row) = clears(s.fontColumn).toString();
        // Only rows with a bold field reach boldColumn, so the null column of the info rows is
        // never looked up.
        if (bool* bold = c.bold(row))
            *bold = clears(s.boldColumn).toBool();
    }
    c.自社情報印刷 = clears(u"自社情報印刷").toBool();
    // The colour box keeps its value: only the colour dialog and the read set it.
}

zemko::Outcome<bool> Read印刷設定(zemko::db::Database& data, const QString& code,
                                  PrintLayoutControls& c) {
    // Set once a row has been fetched, so that a failure after that still reports that the code
    // has a row.
    bool found = false;
    try {
        zemko::db::Query q = data.query(SelectRow, {code});
        // No row for the code: false, with every control unchanged.
        if (!q.next())
            return false;
        found = true;
        // Everything is read into a copy first, so a failure half-way shows nothing half-read.
        PrintLayoutControls r = c;
        readColumn(q, u"タイトル1", [&](const Value& v) { r.タイトル1 = v.toString(); });
        readColumn(q, u"LM", [&](const Value& v) { r.LM = v; });
        readColumn(q, u"TM", [&](const Value& v) { r.TM = v; });
        readColumn(q, u"T1", [&](const Value& v) { r.T1 = v; });
        for (FontRow row : allFontRows) {
            const FontRowInfo& s = rowInfo(row);
            readColumn(q, s.fontColumn, [&](const Value& v) { r.font(row) = v.toString(); });
            readColumn(q, s.sizeColumn, [&](const Value& v) {
                // A stored 0 is a size never set, as Null is.
                const double points = v.toDouble();
                // A stored 0 shows the column's Null default as text; a stored 10.5 shows "10.5".
                r.size(row) = sizeToText(
                    points == 0 ? printInfoColumn(s.sizeColumn).screenShowsForNull.toDouble()
                                : points);
            });
            // A Null switch leaves the box as it is.
            if (s.boldColumn)
                readColumn(q, s.boldColumn, [&](const Value& v) { *r.bold(row) = v.toBool(); });
        }
        readColumn(q, u"自社情報印刷", [&](const Value& v) { r.自社情報印刷 = v.toBool(); });
        // A Null colour leaves the box as it is.
        readColumn(q, u"白紙罫線色", [&](const Value& v) {
            // The colour is kept as a whole-number Value, converted through toInt.
            r.白紙罫線色 = Value(static_cast<long long>(v.toInt()));
        });
        // The copy replaces the controls only after every column was read; an exception before
        // this leaves them as they were.
        c = r;
        return true;
    } catch (const zemko::db::Error& e) {
        // The failure carries the database's message together with whether a row had been found.
        return zemko::Outcome<bool>::failed({{}, e.message()}, found);
    }
}

SizeText readSizeText(QStringView text) {
    // NFKC turns full-width digits, signs and the ideographic space into their ASCII forms before
    // the trim, so "１０．５" reads as 10.5.
    const QString plain = text.toString().normalized(QString::NormalizationForm_KC).trimmed();
    if (plain.isEmpty())
        return {SizeText::Kind::Empty, 0};
    bool ok = false;
    // The C locale fixes '.' as the decimal point whatever the system's locale; infinite and NaN
    // results are refused below.
    const double points = QLocale::c().toDouble(plain, &ok);
    if (!ok || !std::isfinite(points))
        return {SizeText::Kind::NotNumber, 0};
    return {SizeText::Kind::Number, points};
}

QString sizeToText(double points) {
    // With 'g' and 15 significant digits, trailing zeros are dropped, and very large or very small
    // values take exponent form.
    return QString::number(points, 'g', 15);
}

std::optional<FontRow> firstSizeNotNumber(const PrintLayoutControls& c) {
    for (FontRow row : allFontRows) {
        if (readSizeText(c.size(row)).kind == SizeText::Kind::NotNumber)
            return row;
    }
    return std::nullopt;
}

zemko::Outcome<LayoutStore> Entry印刷設定(zemko::db::Database& data, const QString& code,
                                          const PrintLayoutControls& c) {
    // Checked before anything else, so a refused store opens no transaction and writes nothing.
    if (const std::optional<FontRow> row = firstSizeNotNumber(c))
        return LayoutStore{row};

    const auto sizeValue = [&](FontRow row) {
        // An Empty box stores the column's store default; a NotNumber box cannot reach here after
        // the check above.
        const SizeText s = readSizeText(c.size(row));
        return Value(s.kind == SizeText::Kind::Number
                         ? s.points
                         : storesForEmpty(rowInfo(row).sizeColumn).toDouble());
    };
    const auto fontValue = [&](FontRow row) {
        const char16_t* column = rowInfo(row).fontColumn;
        // An empty font name stores the column's store default, not an empty text.
        return c.font(row).isEmpty() ? storesForEmpty(column) : Value(c.font(row));
    };
    const auto column = [](const char16_t* name) {
        return QString::fromUtf16(name);
    };
    // Only the columns the screen edits are listed, so an update leaves the other columns of the
    // row as they are.
    const zemko::db::Assignments values = {
        {u"型番"_s, code},
        {u"タイトル1"_s, c.タイトル1},
        {u"TM"_s, c.TM},
        {u"LM"_s, c.LM},
        {column(rowInfo(FontRow::CompanyName).fontColumn), fontValue(FontRow::CompanyName)},
        {column(rowInfo(FontRow::CompanyName).sizeColumn), sizeValue(FontRow::CompanyName)},
        {u"自社名太字"_s, c.自社名太字},
        {column(rowInfo(FontRow::SupplierName).fontColumn), fontValue(FontRow::SupplierName)},
        {column(rowInfo(FontRow::SupplierName).sizeColumn), sizeValue(FontRow::SupplierName)},
        {u"仕入先名太字"_s, c.発注先名太字},
        {column(rowInfo(FontRow::SupplierInfo).sizeColumn), sizeValue(FontRow::SupplierInfo)},
        {column(rowInfo(FontRow::SupplierInfo).fontColumn), fontValue(FontRow::SupplierInfo)},
        {column(rowInfo(FontRow::CompanyInfo).fontColumn), fontValue(FontRow::CompanyInfo)},
        {column(rowInfo(FontRow::CompanyInfo).sizeColumn), sizeValue(FontRow::CompanyInfo)},
        {u"T1"_s, c.T1.isNothing() ? storesForEmpty(u"T1") : c.T1},
        {u"自社情報印刷"_s, c.自社情報印刷},
        {u"白紙罫線色"_s, c.白紙罫線色},
    };
    try {
        // The lookup and the write share one transaction, and nothing is committed unless commit
        // is reached.
        zemko::db::Transaction tx(data);
        // The same first-row rule as the read: the lowest rowid of the code is the row that is
        // updated.
        const Value rowid = data.scalar(
            u"SELECT rowid FROM 印刷情報 WHERE 型番 = ? ORDER BY rowid LIMIT 1"_s, {code});
        // No row for the code: a new row is inserted with these values.
        if (rowid.isNothing()) {
            data.insertRow(u"印刷情報"_s, values);
        } else if (data.updateRows(u"印刷情報"_s, values, u"rowid = ?"_s, {rowid}) != 1) {
            // An update that changed any count of rows other than one is reported as a failure,
            // without committing.
            return zemko::Outcome<LayoutStore>::failed(
                {{}, u"The row of the layout code was not changed."_s});
        }
        tx.commit();
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<LayoutStore>::failed({{}, e.message()});
    }
    // An empty sizeNotNumber means stored.
    return LayoutStore{};
}

} // namespace zemko::printsettings
