#pragma once

#include "platform/ui/twips.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace zemko::masters::detail {

using namespace Qt::Literals::StringLiterals;

inline QString screenFontName() {
    return u"ＭＳ Ｐゴシック"_s;
}

inline QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption,
                               const QString& toolTip, int left, int top, int width, int height) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(toolTip);
    button->setAutoDefault(false);
    zemko::ui::placeTwips(button, left, top, width, height);
    return button;
}

inline QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, int left,
                         int top, int width, int height) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    zemko::ui::placeTwips(label, left, top, width, height);
    return label;
}

} // namespace zemko::masters::detail
