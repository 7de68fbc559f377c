#pragma once

#include <QList>
#include <QString>
#include <QStringView>

class QWidget;

namespace zemko::ui {

// Which characters the text boxes, the grid's cell editors and the combo boxes take from the
// user, typed, pasted, dropped or composed.
//
// A box always takes a character that CP932 (Shift_JIS) has a code for: the texts are Shift_JIS
// texts, and kana and kanji must go in on a machine whatever fonts it has. Beyond CP932 (𠮷,
// emoji) a box takes a character that it can show and that the reports can print: one that a font
// the program draws text in has, directly or through the fonts Qt falls back to. What no
// installed font has would be stored and then drawn as an empty box everywhere, so it is refused
// at input. Control characters are refused in any case: SQLite's text functions stop at U+0000,
// and the others have no place in a name. A multi-line box takes line breaks and tabs.
//
// Text set by the program is not checked: stored texts are shown as they are.

enum class TextLines { One, Multi };

// True when a font the program draws text in, or one of its fallbacks, has the character.
// Asked of Qt's font database once per character; the answer is kept for the rest of the run.
bool isDrawable(char32_t codePoint);

// True when a box with that many lines takes the character from the user.
bool isAcceptedCharacter(char32_t codePoint, TextLines lines);

// What a box takes of a text the user put in: the accepted characters in their order, and the
// refused ones, each code point once.
struct CharacterCheck {
    QString kept;
    QList<char32_t> undrawable;
    QList<char32_t> control;

    bool refusedAny() const { return !undrawable.isEmpty() || !control.isEmpty(); }
};
CharacterCheck checkTypedCharacters(QStringView text, TextLines lines);

// The text of the notice that tells the user which characters were left out.
QString refusalNoticeText(const CharacterCheck& check);

// Tells the user, at the box, that the characters of `check` were left out, with the input notice
// under the box (platform/ui/input_notice.h). Nothing when nothing was left out.
void showRefusalNotice(QWidget* box, const CharacterCheck& check);

} // namespace zemko::ui
