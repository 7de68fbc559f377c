/*
 * Turns a table of FormRows into widgets under a parent. create picks the widget class for each
 * kind and applies only the FormLook settings that fit that kind. buildForm then sets the name,
 * tool tip, shared font and focus policy, places the widget in twips and records it. FormControls
 * keeps the widgets by name and in table order, and get casts with qobject_cast and stops the
 * program through wrongKind when the name is missing or the kind differs.
 */
#include "platform/ui/form_builder.h"

#include "platform/ui/combo_box.h"
#include "platform/ui/date_box.h"
#include "platform/ui/number_box.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtGlobal>

namespace zemko::ui {

namespace {

// Tables leave captions and tool tips null to mean empty; other strings are read as
// null-terminated UTF-16.
QString text(const char16_t* s) {
    return s ? QString::fromUtf16(s) : QString();
}

QWidget* create(QWidget* parent, const FormRow& row, const FormLook& look) {
    const QString caption = text(row.caption);
    switch (row.kind) {
    case ControlKind::Label: {
        auto* label = new QLabel(caption, parent);
        if (look.textFormat)
            label->setTextFormat(*look.textFormat);
        if (look.alignment)
            label->setAlignment(*look.alignment);
        return label;
    }
    case ControlKind::PushButton: {
        auto* button = new QPushButton(caption, parent);
        // The icon comes from the parent's style, so a row with an icon needs a non-null parent.
        if (row.icon)
            button->setIcon(parent->style()->standardIcon(*row.icon));
        if (look.autoDefault)
            button->setAutoDefault(*look.autoDefault);
        return button;
    }
    case ControlKind::ToolButton: {
        auto* button = new QToolButton(parent);
        button->setText(caption);
        if (row.icon)
            button->setIcon(parent->style()->standardIcon(*row.icon));
        if (look.iconSize)
            button->setIconSize(*look.iconSize);
        // An empty caption gives an icon-only button; otherwise the caption goes under the icon.
        button->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly
                                                     : Qt::ToolButtonTextUnderIcon);
        return button;
    }
    case ControlKind::TextBox:
        return new TextBox(parent);
    case ControlKind::ComboBox:
        return new ComboBox(parent);
    case ControlKind::CheckBox:
        return new QCheckBox(caption, parent);
    case ControlKind::DateBox:
        return new DateBox(parent);
    case ControlKind::NumberBox:
        return new NumberBox(parent);
    case ControlKind::MultiLineTextBox: {
        auto* box = new TextBox(parent);
        // Made multi-line here, before the common setup in buildForm.
        box->setMultiLine(true);
        return box;
    }
    }
    // Every enumerator returns above; this is reached only with a value outside ControlKind.
    Q_UNREACHABLE();
    return nullptr;
}

} // namespace

QWidget* FormControls::find(QStringView objectName) const {
    // Gives nullptr for an unknown name, which get then reports through wrongKind.
    return m_byName.value(objectName.toString());
}

void FormControls::add(const FormControls& block) {
    // If both blocks have a name, the control from the added block replaces the earlier one.
    m_byName.insert(block.m_byName);
    m_order.append(block.m_order);
}

void FormControls::wrongKind(QStringView objectName) {
    // qFatal ends the program, so wrongKind never returns.
    qFatal("The form has no control %s of the kind asked for",
           qUtf8Printable(objectName.toString()));
}

FormControls buildForm(QWidget* parent, std::span<const FormRow> rows, const FormLook& look) {
    FormControls controls;
    for (const FormRow& row : rows) {
        QWidget* widget = create(parent, row, look);
        const QString name = text(row.objectName);
        widget->setObjectName(name);
        if (row.toolTip)
            widget->setToolTip(QString::fromUtf16(row.toolTip));
        if (look.font)
            widget->setFont(*look.font);
        if (look.focusPolicy)
            widget->setFocusPolicy(*look.focusPolicy);
        placeTwips(widget, row.place.left, row.place.top, row.place.width, row.place.height);
        // A control without a name is kept only in the order list, where inOrder() still reaches
        // it.
        if (!name.isEmpty())
            controls.m_byName.insert(name, widget);
        controls.m_order.append(widget);
    }
    return controls;
}

} // namespace zemko::ui
