#include "printsettings/screen/layout_dialogs.h"

#include "platform/ui/fonts.h"

#include <QColorDialog>
#include <QFont>
#include <QFontDialog>

namespace zemko::printsettings {

using namespace Qt::Literals::StringLiterals;

namespace {

// The dialog lists the installed families, so a stored Windows name ("ＭＳ Ｐ明朝") comes back as
// the font that stands in for it. Keep the stored name when the user left the family alone, so
// the row keeps a name that also prints on Windows.
QString keepStoredName(const QString& start, const QString& chosen) {
    if (start.compare(chosen, Qt::CaseInsensitive) == 0)
        return start;
    for (const auto& [windowsName, standIn] : zemko::ui::fontSubstitutions()) {
        if (windowsName == start && standIn.compare(chosen, Qt::CaseInsensitive) == 0)
            return start;
    }
    return chosen;
}

} // namespace

std::optional<FontChoice> QtLayoutDialogs::chooseFont(QWidget* parent, const FontChoice& start,
                                                      bool withBold) {
    QFont font(start.family);
    font.setPointSizeF(start.points > 0 ? start.points : 12);
    font.setBold(withBold && start.bold);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, parent);
    if (!ok)
        return std::nullopt;
    FontChoice choice;
    choice.family = keepStoredName(start.family, chosen.family());
    choice.points = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : start.points;
    choice.bold = chosen.bold();
    return choice;
}

std::optional<QColor> QtLayoutDialogs::chooseColour(QWidget* parent, const QColor& start) {
    const QColor chosen = QColorDialog::getColor(start, parent);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

} // namespace zemko::printsettings
