#include "settings/logic/settings_record.h"

#include "platform/db/error.h"

#include <QLocale>
#include <cmath>
#include <vector>

namespace zemko::settings {

using namespace Qt::Literals::StringLiterals;
using zemko::Value;
using zemko::db::Database;

namespace {

const QString Table = u"自社情報"_s;

// A text field with its three defaults: what Clear設定 puts, what Read設定 shows for Null and
// what an empty control stores (Null: the field is stored Null).
struct TextField {
    const char16_t* name;
    QString SettingsForm::*member;
    QString cleared;
    QString nullShows;
    Value emptyStores;
};

// In the order Entry設定 writes them; the sizes and colours are handled apart.
const std::vector<TextField>& textFields() {
    using F = SettingsForm;
    const Value null = Value::null();
    static const std::vector<TextField> fields = {
        {u"自社名", &F::自社名, {}, {}, u""_s},
        {u"自社情報", &F::自社情報, {}, {}, u""_s},
        {u"年号", &F::年号, u"和暦"_s, u"和暦"_s, u"和暦"_s},
        {u"税端数", &F::税端数, u"四捨五入"_s, u"四捨五入"_s, u"四捨五入"_s},
        {u"税区分", &F::税区分, u"内税"_s, u"内税"_s, u"内税"_s},
        {u"印刷用紙", &F::印刷用紙, u"A4白紙"_s, u"A4白紙"_s, u"A4白紙"_s},
        {u"小数", &F::小数, u"使用しない"_s, u"使用しない"_s, u"使用しない"_s},
        {u"商品表示順", &F::商品表示順, {}, u"品名順"_s, u"品名順"_s},
        {u"仕入先情報表示順", &F::仕入先情報表示順, {}, u"名称順"_s, u"名称順"_s},
        {u"行端数", &F::行端数, u"四捨五入"_s, {}, u"四捨五入"_s},
        {u"仕入先リンクアプリ", &F::仕入先リンクアプリ, {}, {}, null},
        {u"仕入先リンクパス", &F::仕入先リンクパス, {}, {}, null},
        {u"商品リンクアプリ", &F::商品リンクアプリ, {}, {}, null},
        {u"商品リンクパス", &F::商品リンクパス, {}, {}, null},
        {u"自社名画面フォント", &F::自社名画面フォント, QString::fromUtf16(DefaultFontName),
         QString::fromUtf16(DefaultFontName), QString::fromUtf16(DefaultFontName)},
        {u"自社情報画面フォント", &F::自社情報画面フォント, QString::fromUtf16(DefaultFontName),
         QString::fromUtf16(DefaultFontName), QString::fromUtf16(DefaultFontName)},
    };
    return fields;
}

// A font size box: what Clear設定 and Read設定 (for Null and 0) show, what an empty box stores.
struct SizeField {
    const char16_t* name;
    QString SettingsForm::*member;
    const char16_t* control;
    const char16_t* label;
    int shown;
    int emptyStores;
};

const SizeField SizeFields[] = {
    {u"自社名画面サイズ", &SettingsForm::自社名画面サイズ, u"txt自社名サイズ", u"自社名", 16, 14},
    {u"自社情報画面サイズ", &SettingsForm::自社情報画面サイズ, u"txt自社情報サイズ", u"自社情報",
     12, 12},
};

struct ColourField {
    const char16_t* name;
    Value SettingsForm::*member;
};

const ColourField ColourFields[] = {
    {u"自社名画面文字色", &SettingsForm::自社名画面文字色},
    {u"自社情報画面文字色", &SettingsForm::自社情報画面文字色},
};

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
    static const QList<TextBoxSize> sizes = {
        {u"txt自社名"_s, u"自社名"_s, 255},
        {u"txt仕入先リンクパス"_s, u"仕入先リンクパス"_s, 255},
        {u"txt商品リンクパス"_s, u"商品リンクパス"_s, 255},
        {u"txt自社名フォント"_s, u"自社名画面フォント"_s, 255},
        {u"txt自社情報フォント"_s, u"自社情報画面フォント"_s, 255},
    };
    return sizes;
}

SettingsForm ClearedSettings() {
    SettingsForm form;
    for (const TextField& f : textFields())
        form.*f.member = f.cleared;
    for (const SizeField& f : SizeFields)
        form.*f.member = QString::number(f.shown);
    for (const ColourField& f : ColourFields)
        form.*f.member = Value(0);
    return form;
}

ReadResult Read設定(Database& data, const SettingsForm& shown) {
    ReadResult r{shown, false, {}};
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
        for (const TextField& f : textFields()) {
            if (const auto v = field(f.name))
                r.form.*f.member = v->isNothing() ? f.nullShows : v->toString();
        }
        for (const SizeField& f : SizeFields) {
            if (const auto v = field(f.name)) {
                const bool unset =
                    v->isNothing() || (v->kind() != Value::Kind::Text && v->toDouble() == 0.0);
                r.form.*f.member = unset ? QString::number(f.shown) : sizeText(*v);
            }
        }
        for (const ColourField& f : ColourFields) {
            if (const auto v = field(f.name))
                r.form.*f.member = v->isNothing() ? Value(0) : Value(v->toInt());
        }
    } catch (const zemko::db::Error& e) {
        r = ReadResult{shown, false, e.message()};
    }
    return r;
}

std::optional<SizeProblem> CheckSizes(const SettingsForm& form) {
    for (const SizeField& f : SizeFields) {
        const QString& text = form.*f.member;
        if (!text.isEmpty() && !sizeNumber(text))
            return SizeProblem{QString::fromUtf16(f.control), QString::fromUtf16(f.label)};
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

StoreResult Store設定(Database& data, const SettingsForm& form) {
    StoreResult r;
    try {
        zemko::db::Assignments values;
        for (const TextField& f : textFields()) {
            const QString& text = form.*f.member;
            values.append({QString::fromUtf16(f.name), text.isEmpty() ? f.emptyStores : text});
        }
        for (const SizeField& f : SizeFields) {
            const QString& text = form.*f.member;
            const std::optional<double> size = sizeNumber(text);
            if (!text.isEmpty() && !size)
                throw zemko::db::Error(QString::fromUtf16(f.label) +
                                       u" のサイズが数字ではありません。");
            values.append({QString::fromUtf16(f.name),
                           text.isEmpty() ? Value(f.emptyStores) : sizeValue(*size)});
        }
        for (const ColourField& f : ColourFields) {
            const Value& colour = form.*f.member;
            values.append({QString::fromUtf16(f.name),
                           colour.isNothing() ? Value::null() : Value(colour.toInt())});
        }
        zemko::db::Transaction t(data);
        const Value rowId = data.scalar(u"SELECT rowid FROM 自社情報 ORDER BY rowid LIMIT 1"_s);
        if (rowId.isNothing())
            data.insertRow(Table, values);
        else
            data.updateRows(Table, values, u"rowid = ?"_s, {rowId});
        t.commit();
        r.stored = true;
    } catch (const zemko::db::Error& e) {
        r.stored = false;
        r.failure = FailureNotice{QString::fromUtf16(StoreFailedText), e.message()};
    }
    return r;
}

} // namespace zemko::settings
