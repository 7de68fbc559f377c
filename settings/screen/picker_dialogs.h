#pragma once

#include <QColor>
#include <QString>
#include <optional>

class QWidget;

namespace zemko::settings {

// A font as the font dialog gives it back: only the name and the size are used.
struct FontChoice {
    QString name;
    double size = 0;
    bool operator==(const FontChoice&) const = default;
};

// The open-file, colour and font dialogs of the settings screen. Each opens on the value it is
// given and returns the user's choice, or nothing when the user cancelled. The program uses the
// Qt dialogs; tests install scripted ones.
class PickerDialogs {
public:
    virtual ~PickerDialogs() = default;
    // `current` is the file the dialog opens on (its folder and name); empty opens anywhere.
    virtual std::optional<QString> openFile(QWidget* parent, const QString& current) = 0;
    virtual std::optional<QColor> color(QWidget* parent, const QColor& current) = 0;
    virtual std::optional<FontChoice> font(QWidget* parent, const FontChoice& current) = 0;
};

// QFileDialog, QColorDialog and the shared font dialog (platform/ui/font_picker.h), which opens
// on the stand-in of a stored Windows name and gives the stored name and size back unchanged
// when the user leaves them alone.
class QtPickerDialogs final : public PickerDialogs {
public:
    std::optional<QString> openFile(QWidget* parent, const QString& current) override;
    std::optional<QColor> color(QWidget* parent, const QColor& current) override;
    std::optional<FontChoice> font(QWidget* parent, const FontChoice& current) override;
};

// The dialogs every picker goes through (the Qt ones unless others were installed).
PickerDialogs& currentPickerDialogs();

// Installs dialogs for the lifetime of the guard and restores the previous ones afterwards.
class ScopedPickerDialogs {
public:
    explicit ScopedPickerDialogs(PickerDialogs& dialogs);
    ~ScopedPickerDialogs();
    ScopedPickerDialogs(const ScopedPickerDialogs&) = delete;
    ScopedPickerDialogs& operator=(const ScopedPickerDialogs&) = delete;

private:
    PickerDialogs* m_previous;
};

// A colour stored as red + 256 × green + 65536 × blue, and back.
QColor colorFromNumber(long long number);
long long numberFromColor(const QColor& color);

} // namespace zemko::settings
