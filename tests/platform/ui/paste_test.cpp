// Pasting and dropping into every kind of box: data without text changes nothing, text longer
// than a box's byte limit is cut as typed text is, a line break at the end of a paste is left out.
#include "platform/text/cp932.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/date_box.h"
#include "platform/ui/message_presenter.h"
#include "platform/ui/number_box.h"
#include "platform/ui/text_box.h"

#include "focus_window.h"

#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using zemko::test::FocusWindow;

namespace {

// Data that holds only an image, as a screenshot tool leaves on the clipboard.
QMimeData* imageOnly() {
    auto* data = new QMimeData;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    data->setImageData(image);
    return data;
}

// One box of each kind, filled, with the focus and its text selected (so that a paste of
// nothing would wipe it).
struct Box {
    const char* kind;
    std::function<QWidget*(FocusWindow&)> make;
    std::function<QString(QWidget*)> text;
};

QLineEdit* lineOf(QWidget* w) {
    if (auto* t = qobject_cast<zemko::ui::TextBox*>(w))
        return t->lineEdit();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->lineEdit();
    return qobject_cast<QLineEdit*>(w);
}

void selectAll(QWidget* w) {
    if (auto* t = qobject_cast<zemko::ui::TextBox*>(w); t && t->isMultiLine())
        t->plainTextEdit()->selectAll();
    else
        lineOf(w)->selectAll();
}

// The widget a drop lands on: the editor's viewport or the line edit.
QWidget* dropTarget(QWidget* w) {
    if (auto* t = qobject_cast<zemko::ui::TextBox*>(w); t && t->isMultiLine())
        return t->plainTextEdit()->viewport();
    return lineOf(w);
}

const Box boxes[] = {
    {"one-line text box",
     [](FocusWindow& f) {
         auto* b = f.add(new zemko::ui::TextBox);
         b->setMaxBytes(50);
         b->setText(u"東京都"_s);
         return static_cast<QWidget*>(b);
     },
     [](QWidget* w) {
         return static_cast<zemko::ui::TextBox*>(w)->text();
     }},
    {"multi-line text box",
     [](FocusWindow& f) {
         auto* b = f.add(new zemko::ui::TextBox);
         b->setMultiLine(true);
         b->setText(u"一行目\n二行目"_s);
         return static_cast<QWidget*>(b);
     },
     [](QWidget* w) {
         return static_cast<zemko::ui::TextBox*>(w)->text();
     }},
    {"multi-line text box with a limit",
     [](FocusWindow& f) {
         auto* b = f.add(new zemko::ui::TextBox);
         b->setMultiLine(true);
         b->setMaxBytes(50);
         b->setText(u"一行目"_s);
         return static_cast<QWidget*>(b);
     },
     [](QWidget* w) {
         return static_cast<zemko::ui::TextBox*>(w)->text();
     }},
    {"number box",
     [](FocusWindow& f) {
         auto* b = f.add(new zemko::ui::NumberBox);
         b->setValue(zemko::Value(1234));
         return static_cast<QWidget*>(b);
     },
     [](QWidget* w) {
         return static_cast<QLineEdit*>(w)->text();
     }},
    {"date box",
     [](FocusWindow& f) {
         auto* b = f.add(new zemko::ui::DateBox);
         b->setDate(QDate(2006, 7, 21));
         return static_cast<QWidget*>(b);
     },
     [](QWidget* w) {
         return static_cast<QLineEdit*>(w)->text();
     }},
    {"combo box",
     [](FocusWindow& f) {
         auto* b = f.add(new zemko::ui::ComboBox);
         b->addItem(u"御中"_s);
         b->setText(u"様"_s);
         return static_cast<QWidget*>(b);
     },
     [](QWidget* w) {
         return static_cast<QComboBox*>(w)->currentText();
     }},
};

} // namespace

TEST(Paste, DataWithoutTextLeavesEveryKindOfBoxAsItWas) {
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.kind);
        FocusWindow w;
        QWidget* box = b.make(w);
        FocusWindow::focus(box);
        const QString before = b.text(box);

        // An empty clipboard: no data at all (the offscreen platform), data that holds no
        // format (X11 when no program owns the clipboard), or only an image.
        enum class Clipboard { Cleared, NoFormat, ImageOnly };
        for (const Clipboard state :
             {Clipboard::Cleared, Clipboard::NoFormat, Clipboard::ImageOnly}) {
            SCOPED_TRACE(int(state));
            QClipboard* clipboard = QApplication::clipboard();
            if (state == Clipboard::Cleared)
                clipboard->clear();
            else
                clipboard->setMimeData(state == Clipboard::NoFormat ? new QMimeData : imageOnly());
            selectAll(box);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ShiftModifier);
            EXPECT_EQ(b.text(box), before);
        }

        // A drop of an image: refused on entering, and a drop sent anyway changes nothing.
        QWidget* target = dropTarget(box);
        std::unique_ptr<QMimeData> data(imageOnly());
        const QPointF at = QRectF(target->rect()).center();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        EXPECT_FALSE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        EXPECT_EQ(b.text(box), before);

        // The context menu offers no paste of nothing.
        QApplication::clipboard()->clear();
        std::unique_ptr<QMenu> menu;
        if (auto* t = qobject_cast<zemko::ui::TextBox*>(box); t && t->isMultiLine())
            menu.reset(t->plainTextEdit()->createStandardContextMenu());
        else
            menu.reset(lineOf(box)->createStandardContextMenu());
        const QString pasteKey = QKeySequence(QKeySequence::Paste).toString();
        int pasteActions = 0;
        for (QAction* a : menu->actions()) {
            if (!a->text().contains(pasteKey))
                continue;
            ++pasteActions;
            EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
        }
        EXPECT_EQ(pasteActions, 1);
    }
}

// 60 bytes of Japanese into a 50-byte box: what is kept is 50 bytes at most and every character
// is whole.
TEST(Paste, TextLongerThanTheLimitIsCutToWholeCharacters) {
    struct Case {
        QString pasted;
        QString kept;
    };
    const QString thirty = QString(30, QChar(u'あ'));
    const QString odd = u"ｱ"_s + QString(29, QChar(u'あ')) + u"ｱ"_s; // byte 50 splits an あ
    const Case cases[] = {
        {thirty, QString(25, QChar(u'あ'))},
        {odd, u"ｱ"_s + QString(24, QChar(u'あ'))},
    };
    for (const bool multiLine : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(multiLine ? "multi-line" : "one line");
            ASSERT_EQ(zemko::text::cp932Length(c.pasted), 60);
            FocusWindow w;
            auto* box = w.add(new zemko::ui::TextBox);
            box->setMultiLine(multiLine);
            box->setMaxBytes(50);
            FocusWindow::focus(box);
            QApplication::clipboard()->setText(c.pasted);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(box->text(), c.kept);
            EXPECT_LE(zemko::text::cp932Length(box->text()), 50);
        }
    }
}

// A cell copied from a spreadsheet ends with a line break ("\n", "\r\n" from Windows programs).
// Every one-line box takes the text without it: no notice, no refusal, the value held on leaving.
TEST(Paste, ALineBreakAtTheEndIsLeftOutByEveryOneLineBox) {
    struct Case {
        const char* kind;
        std::function<QWidget*(FocusWindow&)> make;
        QString pasted;
        std::function<bool(QWidget*)> taken;
    };
    const Case cases[] = {
        {"text box",
         [](FocusWindow& f) { return static_cast<QWidget*>(f.add(new zemko::ui::TextBox)); },
         u"東京都\r\n"_s,
         [](QWidget* w) {
             return static_cast<zemko::ui::TextBox*>(w)->text() == u"東京都"_s;
         }},
        {"combo box",
         [](FocusWindow& f) { return static_cast<QWidget*>(f.add(new zemko::ui::ComboBox)); },
         u"御中\n"_s,
         [](QWidget* w) {
             return static_cast<QComboBox*>(w)->currentText() == u"御中"_s;
         }},
        {"number box",
         [](FocusWindow& f) { return static_cast<QWidget*>(f.add(new zemko::ui::NumberBox)); },
         u"25\n"_s,
         [](QWidget* w) {
             return static_cast<zemko::ui::NumberBox*>(w)->value() ==
                    zemko::Value(zemko::Currency::fromInteger(25));
         }},
        {"date box",
         [](FocusWindow& f) { return static_cast<QWidget*>(f.add(new zemko::ui::DateBox)); },
         u"2026/12/05\r\n"_s,
         [](QWidget* w) {
             return static_cast<zemko::ui::DateBox*>(w)->date() == QDate(2026, 12, 5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        zemko::ui::ScriptedPresenter user;
        zemko::ui::ScopedPresenter scoped(user);
        FocusWindow w;
        QWidget* box = c.make(w);
        FocusWindow::focus(box);
        QApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_FALSE(lineOf(box)->text().contains(u'\n'));
        auto* notice = w.findChild<QLabel*>(u"InputNotice"_s);
        EXPECT_FALSE(notice && notice->isVisible());
        w.leave();
        EXPECT_TRUE(c.taken(box));
        EXPECT_TRUE(user.boxes().isEmpty());
    }
}
