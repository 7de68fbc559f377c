#pragma once

// The font dialog of the screens that store a font by its name: the settings screen and the
// print-layout screens.

#include <QFont>
#include <QString>
#include <optional>

class QWidget;

namespace zemko::ui {

// A font as a screen stores it: the family under the name the screen stores (a Windows name such
// as "ＭＳ Ｐ明朝" included), the size in points (fractions allowed) and the bold switch.
struct StoredFont {
    QString family;
    double points = 0;
    bool bold = false;

    bool operator==(const StoredFont&) const = default;
};

// The installed family the dialog can show for a stored name: the font that stands in for a
// Windows name ("ＭＳ Ｐ明朝" → "IPAPMincho"), any other name as it is.
QString dialogFontFamily(const QString& stored);

// What a dialog that was opened on `start` and showed `shown` gives back when the user closed it
// with `chosen`. The dialog lists installed families and whole sizes only, so whatever the user
// left as the dialog showed it comes back as stored: the stored name when the family is the one
// shown, the stored size (10.5 stays 10.5) when the size is the one shown. With `withBold` the
// bold switch follows the chosen style, as far as the chosen family offers a bold one (the IPA
// fonts offer none, so the stored switch stays); without it the stored switch comes back.
StoredFont storedFontAfterDialog(const StoredFont& start, const QFont& shown, const QFont& chosen,
                                 bool withBold);

// Shows QFontDialog on the stored font (its stand-in family, its size, bold when `withBold`) and
// gives back the font to store; nullopt when the user cancels.
std::optional<StoredFont> pickFont(QWidget* parent, const StoredFont& start, bool withBold);

} // namespace zemko::ui
