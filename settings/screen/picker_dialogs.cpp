#include "settings/screen/picker_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>

namespace zemko::settings {

namespace {

PickerDialogs* installed = nullptr;

} // namespace

std::optional<QString> QtPickerDialogs::openFile(QWidget* parent, const QString& current) {
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!current.isEmpty())
        dialog.selectFile(current);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QColor> QtPickerDialogs::color(QWidget* parent, const QColor& current) {
    const QColor chosen = QColorDialog::getColor(current, parent);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

std::optional<FontChoice> QtPickerDialogs::font(QWidget* parent, const FontChoice& current) {
    QFont initial(current.name);
    if (current.size > 0)
        initial.setPointSizeF(current.size);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, parent);
    if (!ok)
        return std::nullopt;
    return FontChoice{chosen.family(), chosen.pointSizeF()};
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

QColor colorFromNumber(long long number) {
    return QColor(static_cast<int>(number & 0xFF), static_cast<int>((number >> 8) & 0xFF),
                  static_cast<int>((number >> 16) & 0xFF));
}

long long numberFromColor(const QColor& color) {
    return color.red() + 256LL * color.green() + 65536LL * color.blue();
}

} // namespace zemko::settings
