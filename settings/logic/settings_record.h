#pragma once

#include "platform/db/database.h"
#include "platform/db/value.h"
#include "settings/logic/catalogue_message.h"
#include "shell/settings_tables.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zemko::settings {

// What the settings controls of Frm設定 hold, one member per field of the 自社情報 row under the
// field's name: the text of each combo and text box (the two sizes as the size boxes' texts)
// and the colour numbers of the two hidden number boxes (Null when a box is empty).
struct SettingsForm {
    QString 自社名;
    QString 自社情報;
    QString 年号;
    QString 税端数;
    QString 税区分;
    QString 印刷用紙;
    QString 小数;
    QString 商品表示順;
    QString 仕入先情報表示順;
    QString 行端数;
    QString 仕入先リンクアプリ;
    QString 仕入先リンクパス;
    QString 商品リンクアプリ;
    QString 商品リンクパス;
    QString 自社名画面サイズ;
    QString 自社名画面フォント;
    zemko::Value 自社名画面文字色;
    QString 自社情報画面サイズ;
    QString 自社情報画面フォント;
    zemko::Value 自社情報画面文字色;

    bool operator==(const SettingsForm&) const = default;
};

// The font the screen and its font boxes propose.
using zemko::shell::DefaultFontName;

// A combo box of the screen with the items Clear設定 puts into it, in the order they are filled.
struct ChoiceList {
    QString combo; // objectName of the combo box
    QStringList items;
};
const QList<ChoiceList>& ChoiceLists();

// The text boxes of the screen whose field has a declared size, with that size. 自社情報 is a
// memo field without a size.
using zemko::shell::TextBoxSize;
const QList<TextBoxSize>& TextBoxSizes();

// Clear設定: what every settings control shows after the screen was cleared (no database).
SettingsForm ClearedSettings();

// What the settings controls show after a read.
struct StoredSettings {
    SettingsForm form;
    bool rowFound = false;
};
// Read設定: the stored first row of 自社情報 over what the controls show. Without a row the
// controls keep `shown`; a Null field shows its default for Null (行端数 empty), a size of Null
// or 0 shows "16" or "12", a Null colour 0. A field the table lacks keeps its control. When the
// row could not be read the failure's detail is the database's text, and the form is `shown`.
zemko::Outcome<StoredSettings> Read設定(zemko::db::Database& data, const SettingsForm& shown);

// A size box whose text is no number: it cannot be stored.
struct SizeProblem {
    QString control; // objectName of the size box
    QString label;   // the row label the message names ("自社名" or "自社情報")
    bool operator==(const SizeProblem&) const = default;
};
// The first size box that holds text that is not a number, if any. Empty boxes are fine: they
// store their default.
std::optional<SizeProblem> CheckSizes(const SettingsForm& form);

// What a font picker opens on: the font box's name ("ＭＳ Ｐ明朝" when the box is empty) and the
// size box's number (`emptySize` when the box is empty). Nothing when the size box holds text
// that is no number: then no dialog opens.
struct FontPickerStart {
    QString name;
    double size = 0;
    bool operator==(const FontPickerStart&) const = default;
};
std::optional<FontPickerStart> FontPickerStartOf(const QString& font, const QString& size,
                                                 double emptySize);
// A chosen size as the size box shows it: single precision, "16", "10.5".
QString FontSizeText(double points);

inline constexpr char16_t StoreFailedText[] = u"設定を登録できませんでした。";

// Entry設定 without its questions: writes the twenty settings fields of the form into the first
// row of 自社情報 (a new row when the table is empty), in one transaction, each empty control
// taking its default for an empty control (the four link fields Null, the sizes 14 and 12). The
// fields the screen does not edit keep their values. The sizes must have passed CheckSizes.
// On failure nothing is stored and the notice StoreFailedText comes back.
zemko::Outcome<> Store設定(zemko::db::Database& data, const SettingsForm& form);

} // namespace zemko::settings
