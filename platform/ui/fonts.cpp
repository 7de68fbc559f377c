#include "platform/ui/fonts.h"

#include <QFont>

namespace zemko::ui {

QList<std::pair<QString, QString>> fontSubstitutions() {
    // "ＭＳ" is full-width and followed by one half-width blank, as the names are stored.
    return {
        {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")},
        {QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho")},
        {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic")},
        {QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho")},
    };
}

void installFontSubstitutions() {
    for (const auto& [name, substitute] : fontSubstitutions())
        QFont::insertSubstitution(name, substitute);
}

} // namespace zemko::ui
