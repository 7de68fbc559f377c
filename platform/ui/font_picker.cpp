#include "platform/ui/font_picker.h"

#include "platform/ui/fonts.h"

#include <QFontDatabase>
#include <QFontDialog>
#include <algorithm>

namespace zemko::ui {

namespace {

bool hasBoldStyle(const QString& family) {
    const QStringList styles = QFontDatabase::styles(family);
    return std::any_of(styles.begin(), styles.end(),
                       [&](const QString& style) { return QFontDatabase::bold(family, style); });
}

// The size a dialog opens on when the stored font has none.
constexpr double FallbackPoints = 12;

} // namespace

QString dialogFontFamily(const QString& stored) {
    for (const auto& [windowsName, standIn] : fontSubstitutions()) {
        if (windowsName == stored)
            return standIn;
    }
    return stored;
}

StoredFont storedFontAfterDialog(const StoredFont& start, const QFont& shown, const QFont& chosen,
                                 bool withBold) {
    StoredFont result;
    result.family = shown.family().compare(chosen.family(), Qt::CaseInsensitive) == 0
                        ? start.family
                        : chosen.family();
    const bool sizeLeftAlone = chosen.pointSizeF() == shown.pointSizeF();
    if (sizeLeftAlone && start.points > 0)
        result.points = start.points;
    else
        result.points = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : start.points;
    result.bold = withBold && hasBoldStyle(chosen.family()) ? chosen.bold() : start.bold;
    return result;
}

std::optional<StoredFont> pickFont(QWidget* parent, const StoredFont& start, bool withBold) {
    QFont initial(dialogFontFamily(start.family));
    initial.setPointSizeF(start.points > 0 ? start.points : FallbackPoints);
    initial.setBold(withBold && start.bold);
    QFontDialog dialog(parent);
    dialog.setCurrentFont(initial);
    // What the dialog shows may differ from what it was given: a family it does not list, a size
    // between its whole sizes.
    const QFont shown = dialog.currentFont();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return storedFontAfterDialog(start, shown, dialog.selectedFont(), withBold);
}

} // namespace zemko::ui
