/*
 * Tests buildForm, which turns a table of FormRow entries (kind, name, caption, place in twips,
 * optional tooltip and standard icon) into widgets under the given parent. The widgets come back
 * in table order through inOrder(), and get<T> finds one by name as its class. An optional
 * FormLook sets font, focus policy, text format, autoDefault, icon size and label alignment only
 * where a field is set. FormControls merges several built blocks so that one screen can look up
 * names across all of them. get stops the program, naming the control, when the name is absent or
 * the class does not match.
 */
#include "platform/ui/form_builder.h"

#include "platform/ui/combo_box.h"
#include "platform/ui/date_box.h"
#include "platform/ui/number_box.h"
#include "platform/ui/text_box.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using zemko::ui::buildForm;
using zemko::ui::ControlKind;
using zemko::ui::FormLook;
using zemko::ui::FormRow;

namespace {

// Places chosen so that rounding shows: 15 twips make a pixel, both edges round to the nearest.
const FormRow rows[] = {
    {ControlKind::Label, u"Label1", u"発注先名", {240, 180, 900, 255}},
    {ControlKind::PushButton, u"cmd閉じる", u"閉じる", {60, 60, 795, 945}, u"画面を閉じます。"},
    {ControlKind::ToolButton,
     u"cmd登録",
     u"登録",
     {1030, 1037, 675, 840},
     nullptr,
     QStyle::SP_DialogSaveButton},
    {ControlKind::ToolButton, u"cmdHint", nullptr, {4200, 4740, 675, 585}},
    {ControlKind::TextBox, u"txt名", nullptr, {1200, 120, 2235, 375}},
    {ControlKind::ComboBox, u"cmb順", nullptr, {7020, 120, 1455, 345}},
    {ControlKind::PushButton,
     u"cmd郵便",
     nullptr,
     {360, 1740, 480, 420},
     u"郵便番号",
     QStyle::SP_FileDialogContentsView},
};

} // namespace

// Each row becomes one child of the parent, in table order, with the row's name, pixel geometry
// and tooltip.
TEST(FormBuilder, CreatesEachRowUnderTheParentByNamePlaceCaptionAndTip) {
    QWidget parent;
    const auto form = buildForm(&parent, rows);

    struct Expected {
        QString name;
        QString caption;
        QRect pixels;
        QString toolTip;
    };
    // Rounded example: cmd登録 has left 1030/15≈68.7→69 and right 1705/15≈113.7→114, so width 45.
    // Its top 1037/15≈69.1→69 and bottom 1877/15≈125.1→125 give height 56.
    const Expected expected[] = {
        {u"Label1"_s, u"発注先名"_s, QRect(16, 12, 60, 17), QString()},
        {u"cmd閉じる"_s, u"閉じる"_s, QRect(4, 4, 53, 63), u"画面を閉じます。"_s},
        {u"cmd登録"_s, u"登録"_s, QRect(69, 69, 45, 56), QString()},
        {u"cmdHint"_s, QString(), QRect(280, 316, 45, 39), QString()},
        {u"txt名"_s, QString(), QRect(80, 8, 149, 25), QString()},
        {u"cmb順"_s, QString(), QRect(468, 8, 97, 23), QString()},
        {u"cmd郵便"_s, QString(), QRect(24, 116, 32, 28), u"郵便番号"_s},
    };
    ASSERT_EQ(form.inOrder().size(), std::ssize(expected));
    for (int i = 0; i < form.inOrder().size(); ++i) {
        SCOPED_TRACE(expected[i].name.toStdString());
        QWidget* w = form.inOrder()[i];
        EXPECT_EQ(w->parentWidget(), &parent);
        EXPECT_EQ(w->objectName(), expected[i].name);
        EXPECT_EQ(w->geometry(), expected[i].pixels);
        EXPECT_EQ(w->toolTip(), expected[i].toolTip);
        // Captions are checked only on labels and buttons, the kinds here that show one.
        if (auto* label = qobject_cast<QLabel*>(w)) {
            EXPECT_EQ(label->text(), expected[i].caption);
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            EXPECT_EQ(button->text(), expected[i].caption);
        }
    }
}

// get<T> hands back the same pointer that inOrder holds at that row, cast to the row's widget
// class.
TEST(FormBuilder, GivesEachControlAsItsKind) {
    QWidget parent;
    const auto form = buildForm(&parent, rows);
    EXPECT_EQ(form.get<QLabel>(u"Label1"), form.inOrder()[0]);
    EXPECT_EQ(form.get<QPushButton>(u"cmd閉じる"), form.inOrder()[1]);
    EXPECT_EQ(form.get<QToolButton>(u"cmd登録"), form.inOrder()[2]);
    EXPECT_EQ(form.get<QToolButton>(u"cmdHint"), form.inOrder()[3]);
    EXPECT_EQ(form.get<zemko::ui::TextBox>(u"txt名"), form.inOrder()[4]);
    EXPECT_EQ(form.get<zemko::ui::ComboBox>(u"cmb順"), form.inOrder()[5]);
    EXPECT_EQ(form.get<QPushButton>(u"cmd郵便"), form.inOrder()[6]);
    // An icon appears only where the row names a standard pixmap; cmd閉じる has none.
    EXPECT_FALSE(form.get<QPushButton>(u"cmd郵便")->icon().isNull());
    EXPECT_TRUE(form.get<QPushButton>(u"cmd閉じる")->icon().isNull());
}

// Every set field of the look reaches its controls. A block built without a look keeps the
// defaults of a freshly made widget of the same class.
TEST(FormBuilder, AppliesTheBlocksLookOnlyWhereGiven) {
    QWidget parent;
    FormLook look;
    look.font = QFont(u"ＭＳ Ｐゴシック"_s, 9);
    look.focusPolicy = Qt::StrongFocus;
    look.textFormat = Qt::PlainText;
    look.autoDefault = false;
    look.iconSize = QSize(24, 24);
    const auto styled = buildForm(&parent, rows, look);
    for (QWidget* w : styled.inOrder()) {
        SCOPED_TRACE(w->objectName().toStdString());
        // Font and focus policy go on every control of the block, whatever its kind.
        EXPECT_EQ(w->font(), *look.font);
        EXPECT_EQ(w->focusPolicy(), Qt::StrongFocus);
    }
    EXPECT_EQ(styled.get<QLabel>(u"Label1")->textFormat(), Qt::PlainText);
    EXPECT_FALSE(styled.get<QPushButton>(u"cmd閉じる")->autoDefault());
    auto* save = styled.get<QToolButton>(u"cmd登録");
    EXPECT_EQ(save->iconSize(), QSize(24, 24));
    EXPECT_FALSE(save->icon().isNull());
    // A tool button with both caption and icon shows the text under the picture.
    EXPECT_EQ(save->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // Without a caption the picture stands alone.
    EXPECT_EQ(styled.get<QToolButton>(u"cmdHint")->toolButtonStyle(), Qt::ToolButtonIconOnly);

    // Defaults are compared against newly constructed QLabel and QToolButton objects rather than
    // fixed values.
    QWidget plainParent;
    const auto plain = buildForm(&plainParent, rows);
    QLabel reference;
    EXPECT_EQ(plain.get<QLabel>(u"Label1")->textFormat(), reference.textFormat());
    EXPECT_EQ(plain.get<QLabel>(u"Label1")->font(), reference.font());
    EXPECT_EQ(plain.get<QToolButton>(u"cmd登録")->focusPolicy(), QToolButton().focusPolicy());
    EXPECT_TRUE(plain.get<QToolButton>(u"cmdHint")->icon().isNull());
}

// Check, date, number and multi-line rows create their own controls. A multi-line row is a TextBox
// with isMultiLine set.
TEST(FormBuilder, GivesTheInputKindsAsTheirControlsWithTheTicksCaption) {
    const FormRow inputs[] = {
        {ControlKind::CheckBox, u"chk未納品", u"未納品", {5040, 960, 1200, 360}, u"未納品だけ"},
        {ControlKind::DateBox, u"txt開始", nullptr, {945, 540, 2370, 360}},
        {ControlKind::NumberBox, u"num登録件数", nullptr, {7260, 960, 1320, 360}},
        {ControlKind::MultiLineTextBox, u"txtメモ", nullptr, {1080, 4500, 4800, 1500}},
        {ControlKind::TextBox, u"txt件名", nullptr, {1080, 2080, 4800, 360}},
    };
    QWidget parent;
    const auto form = buildForm(&parent, inputs);
    ASSERT_EQ(form.inOrder().size(), 5);
    auto* tick = form.get<QCheckBox>(u"chk未納品");
    EXPECT_EQ(tick, form.inOrder()[0]);
    EXPECT_EQ(tick->text(), u"未納品"_s);
    EXPECT_EQ(tick->toolTip(), u"未納品だけ"_s);
    EXPECT_FALSE(tick->isChecked());
    EXPECT_EQ(form.get<zemko::ui::DateBox>(u"txt開始"), form.inOrder()[1]);
    EXPECT_EQ(form.get<zemko::ui::NumberBox>(u"num登録件数"), form.inOrder()[2]);
    // 7260/15=484, 960/15=64, 1320/15=88 and 360/15=24.
    EXPECT_EQ(form.inOrder()[2]->geometry(), QRect(484, 64, 88, 24));
    auto* memo = form.get<zemko::ui::TextBox>(u"txtメモ");
    EXPECT_TRUE(memo->isMultiLine());
    EXPECT_FALSE(form.get<zemko::ui::TextBox>(u"txt件名")->isMultiLine());
    // The multi-line editor stands in the chain before the next row, as the table orders them.
    QList<QWidget*> chain;
    // The focus chain is walked from the memo until it returns to the parent, which closes the
    // loop.
    for (QWidget* w = memo->nextInFocusChain(); w != &parent; w = w->nextInFocusChain())
        chain << w;
    const qsizetype nextRow = chain.indexOf(form.inOrder()[4]);
    ASSERT_GE(nextRow, 0);
    // No widget from the next row onward may lie inside the memo. This proves the memo's inner
    // editor comes before txt件名 in tab order.
    for (qsizetype i = nextRow; i < chain.size(); ++i)
        EXPECT_FALSE(memo->isAncestorOf(chain[i])) << "the memo's editor comes after the next row";
}

// A nullptr name leaves objectName empty while the caption is still applied.
TEST(FormBuilder, LeavesARowWithoutNameUnnamed) {
    const FormRow unnamed[] = {
        {ControlKind::Label, nullptr, u"年号", {240, 2790, 600, 270}},
        {ControlKind::Label, nullptr, u"税区分", {2280, 2790, 840, 270}},
    };
    QWidget parent;
    const auto form = buildForm(&parent, unnamed);
    ASSERT_EQ(form.inOrder().size(), 2);
    EXPECT_TRUE(form.inOrder()[0]->objectName().isEmpty());
    EXPECT_EQ(qobject_cast<QLabel*>(form.inOrder()[1])->text(), u"税区分"_s);
}

TEST(FormBuilder, CreatesCheckAndNumberBoxes) {
    const FormRow boxes[] = {
        {ControlKind::CheckBox, u"chk太字", nullptr, {5070, 2160, 300, 315}},
        {ControlKind::CheckBox, u"chk印刷", u"印刷する", {180, 600, 1500, 315}, u"印刷します"},
        {ControlKind::NumberBox, u"numLM", nullptr, {2295, 660, 1020, 345}},
    };
    QWidget parent;
    const auto form = buildForm(&parent, boxes);
    auto* bold = form.get<QCheckBox>(u"chk太字");
    EXPECT_EQ(bold, form.inOrder()[0]);
    // A check box without a caption gets empty text; 5070/15=338, 2160/15=144, 300/15=20 and
    // 315/15=21.
    EXPECT_EQ(bold->geometry(), QRect(338, 144, 20, 21));
    EXPECT_TRUE(bold->text().isEmpty());
    EXPECT_FALSE(bold->isChecked());
    auto* print = form.get<QCheckBox>(u"chk印刷");
    EXPECT_EQ(print->text(), u"印刷する"_s);
    EXPECT_EQ(print->toolTip(), u"印刷します"_s);
    auto* margin = form.get<zemko::ui::NumberBox>(u"numLM");
    EXPECT_EQ(margin, form.inOrder()[2]);
    EXPECT_EQ(margin->geometry(), QRect(153, 44, 68, 23));
    EXPECT_EQ(margin->parentWidget(), &parent);
}

// Alignment is applied to labels only when the look gives it; otherwise it stays QLabel's default.
TEST(FormBuilder, AlignsTheLabelsOfABlockWhereGiven) {
    const FormRow mixed[] = {
        {ControlKind::Label, nullptr, u"サイズ", {1500, 1860, 615, 300}},
        {ControlKind::TextBox, u"txtサイズ", nullptr, {1500, 2160, 615, 315}},
    };
    QWidget parent;
    FormLook centred;
    centred.alignment = Qt::AlignCenter;
    const auto form = buildForm(&parent, mixed, centred);
    EXPECT_EQ(qobject_cast<QLabel*>(form.inOrder()[0])->alignment(), Qt::AlignCenter);

    QWidget plainParent;
    const auto plain = buildForm(&plainParent, mixed);
    EXPECT_EQ(qobject_cast<QLabel*>(plain.inOrder()[0])->alignment(), QLabel().alignment());
}

// Asking for a present name as another class, or for an absent name, aborts with a message that
// contains the name.
TEST(FormBuilderDeathTest, AskingForAnotherKindStopsTheProgram) {
    QWidget parent;
    const auto form = buildForm(&parent, rows);
    EXPECT_DEATH((void)form.get<QPushButton>(u"Label1"), "Label1");
    EXPECT_DEATH((void)form.get<QLabel>(u"Label2"), "Label2");
}

// A screen laid out in several blocks finds the names of its own tables in all of them at once;
// a name that none of them has stops the program naming it, not a crash on a null control later.
TEST(FormBuilderDeathTest, BlocksAddedTogetherFindEveryControlAndReportAMissingName) {
    const FormRow more[] = {
        {ControlKind::TextBox, u"txtかな", nullptr, {4140, 120, 1755, 375}},
    };
    QWidget parent;
    const auto first = buildForm(&parent, rows);
    const auto second = buildForm(&parent, more);
    // The merged inOrder is the first block followed by the second, in the order they were added.
    zemko::ui::FormControls screen;
    screen.add(first);
    screen.add(second);
    EXPECT_EQ(screen.get<zemko::ui::TextBox>(u"txt名"), first.get<zemko::ui::TextBox>(u"txt名"));
    EXPECT_EQ(screen.get<zemko::ui::TextBox>(u"txtかな"), second.inOrder()[0]);
    EXPECT_EQ(screen.inOrder().size(), first.inOrder().size() + 1);
    EXPECT_EQ(screen.inOrder().last(), second.inOrder()[0]);
    // A name in neither block dies at lookup time with the name in the message.
    EXPECT_DEATH((void)screen.get<zemko::ui::TextBox>(u"txtKanaOld"), "txtKanaOld");
}
