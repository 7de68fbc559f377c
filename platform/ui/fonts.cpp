#include "platform/ui/fonts.h"

#include <QFont>

using namespace Qt::Literals::StringLiterals;

namespace zemko::ui {

QList<std::pair<QString, QString>> fontSubstitutions() {
    // "ＭＳ" is full-width and followed by one half-width blank, as the names are stored.
    return {
        {u"ＭＳ Ｐゴシック"_s, u"IPAPGothic"_s},
        {u"ＭＳ Ｐ明朝"_s, u"IPAPMincho"_s},
        {u"ＭＳ ゴシック"_s, u"IPAGothic"_s},
        {u"ＭＳ 明朝"_s, u"IPAMincho"_s},
    };
}

void installFontSubstitutions() {
    for (const auto& [name, substitute] : fontSubstitutions())
        QFont::insertSubstitution(name, substitute);
}

} // namespace zemko::ui
