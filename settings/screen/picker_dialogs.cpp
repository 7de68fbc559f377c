/*
 * Supplies the file, colour and font pickers behind the PickerDialogs interface, and converts
 * colours to and from plain numbers. currentPickerDialogs returns whichever dialogs a living
 * ScopedPickerDialogs installed, else one static QtPickerDialogs. Each scope restores the one
 * before it when destroyed, so scopes nest. In the colour numbers, red is the low byte and blue
 * the third.
 */
#include "settings/screen/picker_dialogs.h"

#include "platform/ui/font_picker.h"

#include <QColorDialog>
#include <QFileDialog>

namespace zemko::settings {

namespace {

PickerDialogs* installed = nullptr;

} // namespace

std::optional<QString> QtPickerDialogs::openFile(QWidget* parent, const QString& current) {
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!current.isEmpty())
        dialog.selectFile(current);
    // A cancelled dialog, or an accepted one with no file selected, gives nullopt.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QColor> QtPickerDialogs::color(QWidget* parent, const QColor& current) {
    const QColor chosen = QColorDialog::getColor(current, parent);
    // QColorDialog returns an invalid colour when cancelled.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

std::optional<FontChoice> QtPickerDialogs::font(QWidget* parent, const FontChoice& current) {
    // The screen uses no style: bold is neither given nor taken.
    const std::optional<zemko::ui::StoredFont> chosen =
        zemko::ui::pickFont(parent, {current.name, current.size, false}, false);
    if (!chosen)
        return std::nullopt;
    return FontChoice{chosen->family, chosen->points};
}

PickerDialogs& currentPickerDialogs() {
    static QtPickerDialogs qtDialogs;
    return installed ? *installed : qtDialogs;
}

ScopedPickerDialogs::ScopedPickerDialogs(PickerDialogs& dialogs) : m_previous(installed) {
    installed = &dialogs;
}

ScopedPickerDialogs::~ScopedPickerDialogs() {
    installed = m_previous;
}

// Only the low 24 bits count; for example, 65280 gives green 255 with red and blue 0.
QColor colorFromNumber(long long number) {
    return QColor(static_cast<int>(number & 0xFF), static_cast<int>((number >> 8) & 0xFF),
                  static_cast<int>((number >> 16) & 0xFF));
}

long long numberFromColor(const QColor& color) {
    return color.red() + 256LL * color.green() + 65536LL * color.blue();
}

} // namespace zemko::settings
