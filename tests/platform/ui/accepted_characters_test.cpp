// Characters the boxes take from the user: what CP932 has, beyond it what an installed font
// draws, control characters only as a multi-line box's line breaks and tabs; typed, composed and
// pasted alike, with the notice under the box for what was left out.
#include "platform/text/cp932.h"
#include "platform/ui/accepted_characters.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/plain_text_edit.h"
#include "platform/ui/text_box.h"
#include "tests/support/print_qstring.h"
#include "tests/support/user_input.h"

#include "focus_window.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRawFont>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using zemko::test::FocusWindow;
using zemko::test::Input;
using zemko::test::put;
using zemko::ui::CharacterCheck;
using zemko::ui::TextLines;

namespace {

constexpr char32_t Yoshi = 0x20BB7; // 𠮷: no IPA font has it, Noto CJK does
constexpr char32_t Sushi = 0x1F363; // 🍣: an emoji no font of the package list has

const QString yoshi = u"\U00020BB7"_s;
const QString sushi = u"\U0001F363"_s;
const QString nul = QString(QChar(u'\0'));

// True when some installed font has the character itself, without falling back.
bool someFontHas(char32_t codePoint) {
    for (const QString& family : QFontDatabase::families()) {
        QFont font(family);
        font.setStyleStrategy(QFont::NoFontMerging);
        if (QFontMetrics(font).inFontUcs4(codePoint))
            return true;
    }
    return false;
}

#define REQUIRE_NO_EMOJI_FONT()                                                                    \
    if (someFontHas(Sushi))                                                                        \
    GTEST_SKIP() << "an emoji font is installed: 🍣 can be drawn here"

// 𠮷 is taken only where a font has it, and here that is Noto CJK.
#define REQUIRE_FALLBACK_FONT()                                                                    \
    if (!someFontHas(Yoshi))                                                                       \
    GTEST_SKIP() << "no font draws 𠮷: is fonts-noto-cjk installed?"

QLabel* noticeOf(QWidget* box) {
    return box->window()->findChild<QLabel*>(u"InputNotice"_s);
}

bool noticeShown(QWidget* box) {
    const QLabel* notice = noticeOf(box);
    return notice && notice->isVisible();
}

void hideNotice(QWidget* box) {
    if (QLabel* notice = noticeOf(box))
        notice->hide();
}

} // namespace

TEST(AcceptedCharacters, RuleByCharacterAndBox) {
    REQUIRE_NO_EMOJI_FONT();
    const struct {
        char32_t codePoint;
        bool oneLine;
        bool multiLine;
    } cases[] = {
        {u'A', true, true},
        {u'あ', true, true},
        {u'ｱ', true, true},
        {Sushi, false, false},
        {0xDC00, false, false}, // a lone surrogate: damaged text
        {0x0000, false, false},
        {0x0007, false, false},
        {0x007F, false, false},
        {0x0085, false, false},
        {u'\n', false, true},
        {u'\r', false, true}, // a pasted "\r\n" is one line break in the multi-line box
        {u'\t', false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(uint(c.codePoint)));
        EXPECT_EQ(zemko::ui::isAcceptedCharacter(c.codePoint, TextLines::One), c.oneLine);
        EXPECT_EQ(zemko::ui::isAcceptedCharacter(c.codePoint, TextLines::Multi), c.multiLine);
    }
}

// Beyond CP932 the fonts decide: 𠮷 and 𩸽 are drawn through the fallback to Noto CJK.
TEST(AcceptedCharacters, CharactersBeyondTheCodePageAreTakenWhereAFontHasThem) {
    REQUIRE_FALLBACK_FONT();
    for (const char32_t codePoint : {Yoshi, char32_t(0x29E3D)}) {
        SCOPED_TRACE(std::to_string(uint(codePoint)));
        EXPECT_FALSE(zemko::text::cp932Encodes(codePoint));
        EXPECT_TRUE(zemko::ui::isAcceptedCharacter(codePoint, TextLines::One));
        EXPECT_TRUE(zemko::ui::isAcceptedCharacter(codePoint, TextLines::Multi));
    }
}

TEST(AcceptedCharacters, CheckKeepsTheRestAndNamesEachRefusedCharacterOnce) {
    REQUIRE_NO_EMOJI_FONT();
    REQUIRE_FALLBACK_FONT();
    const QString typed = yoshi + nul + u"野"_s + sushi + u"家\n"_s + sushi + nul;
    const CharacterCheck one = zemko::ui::checkTypedCharacters(typed, TextLines::One);
    EXPECT_EQ(one.kept, yoshi + u"野家"_s);
    EXPECT_EQ(one.undrawable, QList<char32_t>{Sushi});
    EXPECT_EQ(one.control, (QList<char32_t>{0, u'\n'}));
    EXPECT_EQ(zemko::ui::refusalNoticeText(one),
              u"次の文字は入力できません。\n表示できるフォントがない文字: U+1F363\n"
              "制御文字: U+0000, U+000A"_s);

    const CharacterCheck multi = zemko::ui::checkTypedCharacters(typed, TextLines::Multi);
    EXPECT_EQ(multi.kept, yoshi + u"野家\n"_s);
    EXPECT_EQ(multi.control, QList<char32_t>{0});
}

// 𠮷 has no CP932 code; the byte limits count it as the two bytes a double-byte editor keeps
// for it, one character.
TEST(AcceptedCharacters, KanjiOutsideCp932CountTwoBytes) {
    EXPECT_EQ(zemko::text::cp932Length(yoshi), 2);
    EXPECT_EQ(zemko::text::cp932Length(QString(yoshi + u"野家"_s)), 6);
    EXPECT_EQ(zemko::text::cutToCp932Bytes(QString(u"あ"_s + yoshi), 3), u"あ"_s);
}

namespace {

// A box of each kind that takes text, given the focus, and how to read its text and reach the
// editor that the user types into.
struct Box {
    const char* kind;
    TextLines lines;
    std::function<QWidget*(FocusWindow&)> make;
    std::function<QString(QWidget*)> text;
};

QWidget* editorOf(QWidget* w) {
    if (auto* t = qobject_cast<zemko::ui::TextBox*>(w))
        return t->editor();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->lineEdit();
    return w;
}

const Box boxes[] = {
    {"one-line text box", TextLines::One,
     [](FocusWindow& f) {
         auto* b = f.add(new zemko::ui::TextBox);
         b->setMaxBytes(50);
         return static_cast<QWidget*>(b);
     },
     [](QWidget* w) {
         return static_cast<zemko::ui::TextBox*>(w)->text();
     }},
    {"multi-line text box", TextLines::Multi,
     [](FocusWindow& f) {
         auto* b = f.add(new zemko::ui::TextBox);
         b->setMultiLine(true);
         b->setMaxBytes(100);
         return static_cast<QWidget*>(b);
     },
     [](QWidget* w) {
         return static_cast<zemko::ui::TextBox*>(w)->text();
     }},
    {"multi-line editor without a limit", TextLines::Multi,
     [](FocusWindow& f) { return static_cast<QWidget*>(f.add(new zemko::ui::PlainTextEdit)); },
     [](QWidget* w) {
         return static_cast<QPlainTextEdit*>(w)->toPlainText();
     }},
    {"combo box", TextLines::One,
     [](FocusWindow& f) {
         auto* b = f.add(new zemko::ui::ComboBox);
         b->addItem(u"株式会社𠮷野"_s);
         return static_cast<QWidget*>(b);
     },
     [](QWidget* w) {
         return static_cast<QComboBox*>(w)->currentText();
     }},
};

} // namespace

// Kana, kanji and the rest of CP932 go in whatever fonts the machine has, typed, composed and
// pasted, without a notice. The test AcceptedCharactersWithoutCjkFonts runs this where fontconfig
// knows no Japanese font, as on a machine without one.
TEST(AcceptedCharacters, CodePageCharactersAreTakenWhateverTheFonts) {
    if (qEnvironmentVariableIsSet("ZEMKO_TEST_WITHOUT_CJK_FONTS")) {
        ASSERT_FALSE(someFontHas(u'あ')) << "this run was meant to find no Japanese font";
    }
    // Characters outside the code page come first (a snowman, an en dash from a web page, the
    // wave dash Linux input methods give for 〜): asking of them must not change what follows.
    for (const char32_t outside : {char32_t(0x2603), char32_t(0x2013), char32_t(0x301C)}) {
        EXPECT_FALSE(zemko::text::cp932Encodes(outside));
        zemko::ui::isAcceptedCharacter(outside, TextLines::One);
    }
    // Hiragana, kanji, half-width katakana, the full-width blank, the long vowel mark, NEC's
    // circled number and Roman numeral, an IBM kanji (髙), the full-width tilde.
    const QString japanese = u"あ漢ｱ　ー①Ⅰ髙～"_s;
    for (const char32_t c : japanese.toUcs4()) {
        SCOPED_TRACE(std::to_string(uint(c)));
        EXPECT_TRUE(zemko::text::cp932Encodes(c));
        EXPECT_TRUE(zemko::ui::isAcceptedCharacter(c, TextLines::One));
        EXPECT_TRUE(zemko::ui::isAcceptedCharacter(c, TextLines::Multi));
    }
    for (const Box& b : boxes) {
        for (const Input how : {Input::Typed, Input::Composed, Input::Pasted}) {
            SCOPED_TRACE(std::string(b.kind) + " / " + std::to_string(int(how)));
            FocusWindow w;
            QWidget* box = b.make(w);
            FocusWindow::focus(box);
            put(editorOf(box), how, japanese);
            EXPECT_EQ(b.text(box), japanese);
            EXPECT_FALSE(noticeShown(editorOf(box)));
        }
    }
}

TEST(AcceptedCharacters, EveryBoxLeavesOutWhatItDoesNotTakeWithTheNotice) {
    REQUIRE_NO_EMOJI_FONT();
    REQUIRE_FALLBACK_FONT();
    struct Case {
        Input how;
        QString input;
        QString keptOneLine;
        QString keptMultiLine;
    };
    const Case cases[] = {
        {Input::Typed, u"株"_s + yoshi + u"野"_s, u"株"_s + yoshi + u"野"_s,
         u"株"_s + yoshi + u"野"_s},
        {Input::Typed, u"寿司"_s + sushi, u"寿司"_s, u"寿司"_s},
        {Input::Composed, u"寿司"_s + sushi + yoshi, u"寿司"_s + yoshi, u"寿司"_s + yoshi},
        {Input::Pasted, u"ab"_s + nul + u"cd"_s, u"abcd"_s, u"abcd"_s},
        {Input::Pasted, yoshi + sushi, yoshi, yoshi},
        {Input::Pasted, u"一行目\r\n二行目\t"_s + nul, u"一行目二行目"_s, u"一行目\n二行目\t"_s},
    };
    for (const Box& b : boxes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(b.kind) + " / " + c.input.toStdString() + " / " +
                         std::to_string(int(c.how)));
            FocusWindow w;
            QWidget* box = b.make(w);
            FocusWindow::focus(box);
            put(editorOf(box), c.how, c.input);
            const QString kept = b.lines == TextLines::One ? c.keptOneLine : c.keptMultiLine;
            EXPECT_EQ(b.text(box), kept);
            const bool refused = zemko::ui::checkTypedCharacters(c.input, b.lines).refusedAny();
            EXPECT_EQ(noticeShown(editorOf(box)), refused);
            // The notice takes no focus: the user types on where the character was left out.
            QWidget* focus = QApplication::focusWidget();
            EXPECT_TRUE(focus == box || box->isAncestorOf(focus));
            put(editorOf(box), Input::Typed, u"x"_s);
            EXPECT_EQ(b.text(box), kept + u"x"_s);
        }
    }
}

// A stored text is shown as it is, even with a character the boxes do not take, and editing
// elsewhere in it neither removes that character nor raises the notice.
TEST(AcceptedCharacters, ProgramTextIsNotChecked) {
    const QString stored = u"旧"_s + nul + u"データ"_s;
    FocusWindow w;
    auto* line = w.add(new zemko::ui::TextBox);
    line->setMaxBytes(50);
    line->setText(stored);
    auto* combo = w.add(new zemko::ui::ComboBox);
    combo->setText(stored);
    for (QLineEdit* editor : {line->lineEdit(), combo->lineEdit()}) {
        FocusWindow::focus(editor);
        EXPECT_EQ(editor->text(), stored);
        editor->end(false);
        put(editor, Input::Typed, u"X"_s);
        EXPECT_EQ(editor->text(), stored + u"X"_s);
        EXPECT_FALSE(noticeShown(editor));
        hideNotice(editor);
    }
}

// A shortcut (Ctrl with a letter carries a control character as its text) is no refused input.
TEST(AcceptedCharacters, ShortcutsRaiseNoNotice) {
    FocusWindow w;
    auto* box = w.add(new zemko::ui::TextBox);
    box->setMultiLine(true);
    box->setText(u"一行目"_s);
    FocusWindow::focus(box);
    QTest::keyClick(box->editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box->editor(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(noticeShown(box->editor()));
    EXPECT_EQ(QApplication::clipboard()->text(), u"一行目"_s);
}
