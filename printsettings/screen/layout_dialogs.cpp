#include "printsettings/screen/layout_dialogs.h"

#include "platform/ui/fonts.h"

#include <QColorDialog>
#include <QFont>
#include <QFontDatabase>
#include <QFontDialog>
#include <algorithm>
#include <cmath>

namespace zemko::printsettings {

using namespace Qt::Literals::StringLiterals;

QString dialogFontFamily(const QString& stored) {
    for (const auto& [windowsName, standIn] : zemko::ui::fontSubstitutions()) {
        if (windowsName == stored)
            return standIn;
    }
    return stored;
}

QString storedFontFamily(const QString& start, const QString& chosen) {
    return dialogFontFamily(start).compare(chosen, Qt::CaseInsensitive) == 0 ? start : chosen;
}

namespace {

bool hasBoldStyle(const QString& family) {
    const QStringList styles = QFontDatabase::styles(family);
    return std::any_of(styles.begin(), styles.end(),
                       [&](const QString& style) { return QFontDatabase::bold(family, style); });
}

} // namespace

double storedFontSize(double start, double chosen) {
    return chosen == std::round(start) ? start : chosen;
}

std::optional<FontChoice> QtLayoutDialogs::chooseFont(QWidget* parent, const FontChoice& start,
                                                      bool withBold) {
    QFont font(dialogFontFamily(start.family));
    font.setPointSizeF(start.points > 0 ? start.points : 12);
    font.setBold(withBold && start.bold);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, parent);
    if (!ok)
        return std::nullopt;
    FontChoice choice;
    choice.family = storedFontFamily(start.family, chosen.family());
    choice.points =
        chosen.pointSizeF() > 0 ? storedFontSize(start.points, chosen.pointSizeF()) : start.points;
    // The dialog offers the styles the family has; a family without a bold one (the IPA fonts)
    // gives the user no way to say bold or not, so the row's switch stays as it was.
    choice.bold = hasBoldStyle(chosen.family()) ? chosen.bold() : start.bold;
    return choice;
}

std::optional<QColor> QtLayoutDialogs::chooseColour(QWidget* parent, const QColor& start) {
    const QColor chosen = QColorDialog::getColor(start, parent);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

} // namespace zemko::printsettings
