#pragma once

#include "platform/ui/form_builder.h"

#include <QFont>

namespace zemko::masters::detail {

using namespace Qt::Literals::StringLiterals;

inline QString screenFontName() {
    return u"ＭＳ Ｐゴシック"_s;
}

// What the supplier screen's labels and buttons share.
inline zemko::ui::FormLook screenLook() {
    zemko::ui::FormLook look;
    look.textFormat = Qt::PlainText;
    look.autoDefault = false;
    return look;
}

} // namespace zemko::masters::detail
