#include "platform/ui/accepted_characters.h"

#include "platform/text/cp932.h"
#include "platform/ui/fonts.h"
#include "platform/ui/input_notice.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace zemko::ui {

namespace {

// Code points the notice names at most per kind; a paste of a long damaged text names the first.
constexpr int NamedAtMost = 8;

bool drawableInFonts(char32_t codePoint) {
    // The screens draw in the application's font or in the Windows names the settings store;
    // the reports print in those names. Qt merges fonts: a character the font itself lacks is
    // drawn from a fallback that has it, and inFontUcs4 asks the fallbacks too.
    installFontSubstitutions();
    QList<QFont> fonts{QApplication::font()};
    for (const auto& [name, substitute] : fontSubstitutions())
        fonts.append(QFont(name));
    for (const QFont& font : fonts) {
        if (!QFontMetrics(font).inFontUcs4(codePoint))
            return false;
    }
    return true;
}

bool isControl(char32_t codePoint) {
    return QChar::category(codePoint) == QChar::Other_Control;
}

// A line break (a pasted "\r\n" or "\r" becomes a line break in the multi-line editor) or a tab.
bool isLineControl(char32_t codePoint) {
    return codePoint == u'\n' || codePoint == u'\r' || codePoint == u'\t';
}

QString codePointList(const QList<char32_t>& codePoints) {
    QStringList names;
    for (qsizetype i = 0; i < codePoints.size() && i < NamedAtMost; ++i)
        names.append(u"U+%1"_s.arg(uint(codePoints[i]), 4, 16, QChar(u'0')).toUpper());
    if (codePoints.size() > NamedAtMost)
        names.append(u"…"_s);
    return names.join(u", "_s);
}

} // namespace

bool isDrawable(char32_t codePoint) {
    // Every font has printable ASCII; the check would only cost time there.
    if (codePoint >= 0x20 && codePoint < 0x7F)
        return true;
    static QHash<char32_t, bool> known;
    const auto found = known.constFind(codePoint);
    if (found != known.constEnd())
        return *found;
    const bool drawable = drawableInFonts(codePoint);
    known.insert(codePoint, drawable);
    return drawable;
}

bool isAcceptedCharacter(char32_t codePoint, TextLines lines) {
    if (isControl(codePoint))
        return lines == TextLines::Multi && isLineControl(codePoint);
    // What the code page has is taken whatever fonts this machine has: the stored texts are
    // Shift_JIS texts, and a machine without a Japanese font must still take Japanese.
    return text::cp932Encodes(codePoint) || isDrawable(codePoint);
}

CharacterCheck checkTypedCharacters(QStringView text, TextLines lines) {
    CharacterCheck check;
    check.kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        // A lone surrogate (damaged text) is a code point of its own, and no font has it.
        const bool pair =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const qsizetype size = pair ? 2 : 1;
        const char32_t codePoint =
            pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : char32_t(text[i].unicode());
        if (isAcceptedCharacter(codePoint, lines)) {
            check.kept.append(text.sliced(i, size));
        } else {
            QList<char32_t>& refused = isControl(codePoint) ? check.control : check.undrawable;
            if (!refused.contains(codePoint))
                refused.append(codePoint);
        }
        i += size;
    }
    return check;
}

QString refusalNoticeText(const CharacterCheck& check) {
    QStringList lines{u"次の文字は入力できません。"_s};
    if (!check.undrawable.isEmpty())
        lines.append(u"表示できるフォントがない文字: "_s + codePointList(check.undrawable));
    if (!check.control.isEmpty())
        lines.append(u"制御文字: "_s + codePointList(check.control));
    return lines.join(u'\n');
}

void showRefusalNotice(QWidget* box, const CharacterCheck& check) {
    if (check.refusedAny())
        InputNotice::showUnder(box, refusalNoticeText(check));
}

} // namespace zemko::ui
