#pragma once

#include "platform/ui/form_builder.h"

#include <QList>
#include <QString>
#include <functional>

class QDialog;
class QPushButton;

namespace zemko::ui {
class FramedPanel;
}

namespace zemko::lookups {

// What the controls of the product and supplier lookups share: Enter in another control
// presses no button, and the labels stand centred in their place.
ui::FormLook lookupLook();

// Names the dialog, gives it its title and its fixed size in twips, and lays the framed panel
// imContainer3D1 over the whole of it.
ui::FramedPanel* frameLookup(QDialog* dialog, const QString& name, const QString& title, int width,
                             int height);

// The fifty kana initial buttons cmd50(0) … cmd50(49) under `parent`, in that order: the i-th
// shows the i-th character of `captions` (no caption past its end), stands at `place(i)` and,
// when clicked, searches by its caption.
QList<QPushButton*> kanaButtons(QWidget* parent, const QString& captions,
                                const std::function<ui::TwipsPlace(int)>& place,
                                const std::function<void(const QString&)>& search);

} // namespace zemko::lookups
