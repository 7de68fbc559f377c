#include "settings/logic/settings_record.h"

#include "platform/db/error.h"

#include <QLocale>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zemko::settings {

using namespace Qt::Literals::StringLiterals;
using zemko::Value;
using zemko::db::Database;

namespace {

const QString Table = u"自社情報"_s;

using zemko::shell::ColumnKind;
using zemko::shell::settingsColumn;
using zemko::shell::SettingsColumn;

// Where the form holds each settings column, in the order Entry設定 writes them. What a column
// is cleared to, read back as and stored for an empty control is the table's description.
struct FormField {
    const char16_t* column;
    QString SettingsForm::*text = nullptr; // text and size columns
    Value SettingsForm::*colour = nullptr; // colour columns
};

const std::vector<FormField>& formFields() {
    using F = SettingsForm;
    static const std::vector<FormField> fields = {
        {u"自社名", &F::自社名},
        {u"自社情報", &F::自社情報},
        {u"年号", &F::年号},
        {u"税端数", &F::税端数},
        {u"税区分", &F::税区分},
        {u"印刷用紙", &F::印刷用紙},
        {u"小数", &F::小数},
        {u"商品表示順", &F::商品表示順},
        {u"仕入先情報表示順", &F::仕入先情報表示順},
        {u"行端数", &F::行端数},
        {u"仕入先リンクアプリ", &F::仕入先リンクアプリ},
        {u"仕入先リンクパス", &F::仕入先リンクパス},
        {u"商品リンクアプリ", &F::商品リンクアプリ},
        {u"商品リンクパス", &F::商品リンクパス},
        {u"自社名画面サイズ", &F::自社名画面サイズ},
        {u"自社名画面フォント", &F::自社名画面フォント},
        {u"自社名画面文字色", nullptr, &F::自社名画面文字色},
        {u"自社情報画面サイズ", &F::自社情報画面サイズ},
        {u"自社情報画面フォント", &F::自社情報画面フォント},
        {u"自社情報画面文字色", nullptr, &F::自社情報画面文字色},
    };
    return fields;
}

// A font size box with the row label that the input message names, top to bottom.
struct SizeBox {
    const char16_t* column;
    QString SettingsForm::*member;
    const char16_t* control;
    const char16_t* label;
};

const SizeBox SizeBoxes[] = {
    {u"自社名画面サイズ", &SettingsForm::自社名画面サイズ, u"txt自社名サイズ", u"自社名"},
    {u"自社情報画面サイズ", &SettingsForm::自社情報画面サイズ, u"txt自社情報サイズ", u"自社情報"},
};

const SizeBox& sizeBox(QStringView column) {
    for (const SizeBox& box : SizeBoxes) {
        if (QStringView(box.column) == column)
            return box;
    }
    throw std::out_of_range("自社情報: no size box for " + column.toString().toStdString());
}

// The number a size box holds; nothing for text that is no number. Blanks around it are allowed,
// as the old engine allowed them when it converted the text, and full-width digits, signs and
// points count as their half-width forms ("１２" is 12), as typed with the input method on.
std::optional<double> sizeNumber(const QString& text) {
    bool ok = false;
    const double v =
        QLocale::c().toDouble(text.normalized(QString::NormalizationForm_KC).trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// A size as the size box shows it: "16", "10.5".
QString sizeText(const Value& v) {
    if (v.kind() == Value::Kind::Text)
        return v.toString();
    return QString::number(v.toDouble(), 'g', 7);
}

// A whole size is stored as an integer, a fractional one as it is.
Value sizeValue(double v) {
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return Value(static_cast<long long>(v));
    return Value(v);
}

} // namespace

const QList<ChoiceList>& ChoiceLists() {
    static const QList<ChoiceList> lists = {
        {u"cmb年号"_s, {u"和暦"_s, u"西暦"_s}},
        {u"cmb税端数"_s, {u"四捨五入"_s, u"切り捨て"_s, u"切り上げ"_s}},
        {u"cmb行端数"_s, {u"四捨五入"_s, u"切り捨て"_s, u"切り上げ"_s}},
        {u"cmb税区分"_s, {u"外税"_s, u"内税"_s, u"非課税"_s}},
        {u"cmb印刷用紙"_s, {u"A4白紙"_s, u"A4白紙 Type B"_s, u"A4白紙 Type C"_s, u"B5白紙"_s}},
        {u"cmb小数"_s, {u"使用しない"_s, u"数量+単価"_s, u"数量"_s, u"単価"_s}},
        {u"cmb仕入先情報表示順"_s, {u"名称順"_s, u"ふりがな"_s}},
        {u"cmb商品表示順"_s, {u"品名順"_s, u"ふりがな"_s}},
        {u"cmb仕入先リンクアプリ"_s, {}},
        {u"cmb商品リンクアプリ"_s,
         {u"Pirel 見積書 Pro"_s, u"Kimet 請求書 Pro"_s, u"Dovan 納品書 Pro"_s}},
    };
    return lists;
}

const QList<TextBoxSize>& TextBoxSizes() {
    static const QList<TextBoxSize> sizes = zemko::shell::textBoxSizesOf(
        {
            {u"txt自社名", u"自社名"},
            {u"txt仕入先リンクパス", u"仕入先リンクパス"},
            {u"txt商品リンクパス", u"商品リンクパス"},
            {u"txt自社名フォント", u"自社名画面フォント"},
            {u"txt自社情報フォント", u"自社情報画面フォント"},
        },
        &zemko::shell::settingsColumn);
    return sizes;
}

SettingsForm ClearedSettings() {
    SettingsForm form;
    for (const FormField& f : formFields()) {
        const SettingsColumn& column = settingsColumn(f.column);
        switch (column.kind) {
        case ColumnKind::Size:
            form.*f.text = sizeText(column.screenClears);
            break;
        case ColumnKind::Colour:
            form.*f.colour = column.screenClears;
            break;
        default:
            form.*f.text = column.screenClears.toString();
            break;
        }
    }
    return form;
}

zemko::Outcome<StoredSettings> Read設定(Database& data, const SettingsForm& shown) {
    StoredSettings r{shown, false};
    try {
        zemko::db::Query q = data.query(u"SELECT * FROM 自社情報 ORDER BY rowid LIMIT 1"_s);
        if (!q.next())
            return r;
        r.rowFound = true;
        // A field this table lacks leaves its control as it was.
        auto field = [&q](const char16_t* name) -> std::optional<Value> {
            const int i = q.columnIndex(QStringView(name));
            if (i < 0)
                return std::nullopt;
            return q.value(i);
        };
        for (const FormField& f : formFields()) {
            const std::optional<Value> v = field(f.column);
            if (!v)
                continue;
            const SettingsColumn& column = settingsColumn(f.column);
            switch (column.kind) {
            case ColumnKind::Size: {
                // A stored 0 is a size never set.
                const bool unset =
                    v->isNothing() || (v->kind() != Value::Kind::Text && v->toDouble() == 0.0);
                r.form.*f.text = sizeText(unset ? column.screenShowsForNull : *v);
                break;
            }
            case ColumnKind::Colour:
                r.form.*f.colour = v->isNothing() ? column.screenShowsForNull : Value(v->toInt());
                break;
            default:
                r.form.*f.text =
                    v->isNothing() ? column.screenShowsForNull.toString() : v->toString();
                break;
            }
        }
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<StoredSettings>::failed({{}, e.message()}, {shown, false});
    }
    return r;
}

std::optional<SizeProblem> CheckSizes(const SettingsForm& form) {
    for (const SizeBox& box : SizeBoxes) {
        const QString& text = form.*box.member;
        if (!text.isEmpty() && !sizeNumber(text))
            return SizeProblem{QString::fromUtf16(box.control), QString::fromUtf16(box.label)};
    }
    return std::nullopt;
}

std::optional<FontPickerStart> FontPickerStartOf(const QString& font, const QString& size,
                                                 double emptySize) {
    FontPickerStart start{font.isEmpty() ? QString::fromUtf16(DefaultFontName) : font, emptySize};
    if (!size.isEmpty()) {
        const std::optional<double> points = sizeNumber(size);
        if (!points)
            return std::nullopt;
        // The dialog takes the size as single precision, as the size box's text is converted.
        start.size = static_cast<double>(static_cast<float>(*points));
    }
    return start;
}

QString FontSizeText(double points) {
    return QString::number(static_cast<double>(static_cast<float>(points)), 'g', 7);
}

zemko::Outcome<> Store設定(Database& data, const SettingsForm& form) {
    try {
        zemko::db::Assignments values;
        for (const FormField& f : formFields()) {
            const SettingsColumn& column = settingsColumn(f.column);
            const QString name = QString::fromUtf16(f.column);
            if (column.kind == ColumnKind::Colour) {
                // The box's number as it gives it; an empty box stores Null.
                const Value& colour = form.*f.colour;
                values.append({name, colour.isNothing() ? Value::null() : Value(colour.toInt())});
                continue;
            }
            const QString& text = form.*f.text;
            if (column.kind == ColumnKind::Size) {
                const std::optional<double> size = sizeNumber(text);
                if (!text.isEmpty() && !size)
                    throw zemko::db::Error(QString::fromUtf16(sizeBox(f.column).label) +
                                           u" のサイズが数字ではありません。");
                values.append(
                    {name, text.isEmpty() ? column.screenStoresForEmpty : sizeValue(*size)});
                continue;
            }
            values.append({name, text.isEmpty() ? column.screenStoresForEmpty : Value(text)});
        }
        zemko::db::Transaction t(data);
        const Value rowId = data.scalar(u"SELECT rowid FROM 自社情報 ORDER BY rowid LIMIT 1"_s);
        if (rowId.isNothing())
            data.insertRow(Table, values);
        else
            data.updateRows(Table, values, u"rowid = ?"_s, {rowId});
        t.commit();
        return {};
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<>::failed({QString::fromUtf16(StoreFailedText), e.message()});
    }
}

} // namespace zemko::settings
