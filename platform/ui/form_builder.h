#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QSize>
#include <QString>
#include <QStyle>
#include <QWidget>

#include <optional>
#include <span>

namespace zemko::ui {

// The controls a screen lays out from a table.
enum class ControlKind {
    Label,      // QLabel
    PushButton, // QPushButton
    ToolButton, // QToolButton: a picture button, the picture above the caption
    TextBox,    // zemko::ui::TextBox
    ComboBox,   // zemko::ui::ComboBox
    CheckBox,   // QCheckBox, the caption beside the tick
    DateBox,    // zemko::ui::DateBox
    NumberBox,  // zemko::ui::NumberBox; its type, range and patterns are the screen's to set
    // zemko::ui::TextBox made multi-line as it is made, so that its editor takes the row's place
    // in the tab chain
    MultiLineTextBox,
};

// A place in twips within the parent (twips.h).
struct TwipsPlace {
    int left;
    int top;
    int width;
    int height;
};

// One control of a block. A null caption or tool tip leaves it empty; a control without an
// objectName is reached only through FormControls::inOrder().
struct FormRow {
    ControlKind kind;
    const char16_t* objectName;
    const char16_t* caption;
    TwipsPlace place;
    const char16_t* toolTip = nullptr;
    // The picture of a button, from the style of the parent.
    std::optional<QStyle::StandardPixmap> icon = std::nullopt;
};

// What every control of one block shares; what is not given stays Qt's default.
struct FormLook {
    std::optional<QFont> font;
    std::optional<Qt::FocusPolicy> focusPolicy;
    // Labels.
    std::optional<Qt::TextFormat> textFormat;
    std::optional<Qt::Alignment> alignment;
    // Push buttons.
    std::optional<bool> autoDefault;
    // Tool buttons: the picture's size. A tool button with a caption shows it under the
    // picture; one without shows the picture alone.
    std::optional<QSize> iconSize;
};

// The controls of a block, by objectName.
class FormControls {
public:
    // The control of that name. Asking for a name the table does not have, or for another kind
    // than the table gives, is a mistake in the screen and stops the program.
    template <typename T> T* get(QStringView objectName) const {
        T* widget = qobject_cast<T*>(find(objectName));
        if (!widget)
            wrongKind(objectName);
        return widget;
    }

    // In the order of the table, which is the order of tabbing.
    const QList<QWidget*>& inOrder() const { return m_order; }

    // Takes in the controls of another block after its own, so that a screen laid out in
    // several blocks finds every control it names in tables of its own in one place.
    void add(const FormControls& block);

private:
    friend FormControls buildForm(QWidget*, std::span<const FormRow>, const FormLook&);

    QWidget* find(QStringView objectName) const;
    [[noreturn]] static void wrongKind(QStringView objectName);

    QHash<QString, QWidget*> m_byName;
    QList<QWidget*> m_order;
};

// Creates one control per row under the parent: objectName, caption, place, tool tip, picture
// and the block's look.
FormControls buildForm(QWidget* parent, std::span<const FormRow> rows, const FormLook& look = {});

} // namespace zemko::ui
