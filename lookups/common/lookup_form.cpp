/*
 * Shared pieces for the lookup forms: a control look, the framed dialog shell and the fifty kana
 * initial buttons. frameLookup sizes the dialog in twips and covers it with one panel that later
 * controls are placed on. kanaButtons creates, places and wires each button, with positions from
 * the caller's place function.
 */
#include "lookups/common/lookup_form.h"

#include "platform/ui/framed_panel.h"
#include "platform/ui/twips.h"

#include <QDialog>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace zemko::lookups {

ui::FormLook lookupLook() {
    ui::FormLook look;
    look.autoDefault = false;
    look.alignment = Qt::AlignCenter;
    return look;
}

ui::FramedPanel* frameLookup(QDialog* dialog, const QString& name, const QString& title, int width,
                             int height) {
    dialog->setObjectName(name);
    dialog->setWindowTitle(title);
    dialog->setFixedSize(ui::twipsSize(width, height));
    auto* panel = new ui::FramedPanel(dialog, u"imContainer3D1"_s, 0, 0, width, height);
    return panel;
}

QList<QPushButton*> kanaButtons(QWidget* parent, const QString& captions,
                                const std::function<ui::TwipsPlace(int)>& place,
                                const std::function<void(const QString&)>& search) {
    QList<QPushButton*> buttons;
    for (int i = 0; i < 50; ++i) {
        // Captions are single characters; when captions is short, the remaining buttons stay
        // blank, and clicking one searches by an empty caption.
        const QString caption = i < captions.size() ? captions.mid(i, 1) : QString();
        auto* button = new QPushButton(caption, parent);
        button->setObjectName(u"cmd50("_s + QString::number(i) + u")"_s);
        button->setAutoDefault(false);
        const ui::TwipsPlace at = place(i);
        ui::placeTwips(button, at.left, at.top, at.width, at.height);
        QObject::connect(button, &QPushButton::clicked, parent,
                         [search, caption] { search(caption); });
        buttons << button;
    }
    return buttons;
}

} // namespace zemko::lookups
