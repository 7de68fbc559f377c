// The code master screen: its controls, the kind selector, store, delete and clear.
#include "masters/code/logic/code_table.h"
#include "masters/code/screen/frm_code.h"
#include "platform/ui/combo_box.h"
#include "tests/masters/screen_fixture.h"
#include "tests/support/row_notice.h"

#include <QClipboard>
#include <functional>

namespace zemko::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using zemko::ui::MessageAnswer;
using zemko::ui::MessageButtons;
using zemko::ui::MessageIcon;

// Grid column indexes: the number and code columns are hidden, Tick is a tick box, and Name holds
// the editable name.
enum Col { Number, Tick, Code, Name };

// Finds the grid and the kind selector by object name on the FrmCode screen.
class CodeScreen : public MasterScreen<zemko::masters::FrmCode> {
protected:
    zemko::ui::DataGrid* grid() const { return child<zemko::ui::DataGrid>(u"Gridコードマスタ"); }
    zemko::ui::ComboBox* kinds() const { return child<zemko::ui::ComboBox>(u"cmb区分"); }
};

// Opening loads 単位 by default, so grid row 1, which is slot 02, shows 箱. The grid has no new-row
// line, so it keeps exactly thirty rows.
TEST_F(CodeScreen, OpensOnTheUnitsWithEveryControlInPlace) {
    setSlot(u"単位"_s, u"02"_s, u"箱"_s);
    open();
    EXPECT_EQ(screen->windowTitle(), u"コード表"_s);
    EXPECT_EQ(screen->objectName(), u"Frmコード"_s);
    // Each entry gives a control's object name followed by the four position and size numbers it
    // must have.
    expectPlaces({{u"imContainer3D1", 0, 0, 5175, 6375},
                  {u"ImFrame3D4", 180, 120, 3450, 525},
                  {u"Label17", 150, 120, 525, 315},
                  {u"cmb区分", 720, 80, 2655, 360},
                  {u"Gridコードマスタ", 180, 780, 3675, 5415},
                  {u"imContainer3D3", 4020, 780, 915, 3855},
                  {u"cmd閉じる", 60, 60, 795, 945},
                  {u"cmd登録", 60, 1035, 795, 855},
                  {u"cmd行削除", 60, 1920, 795, 915},
                  {u"cmdクリア", 60, 2865, 795, 915},
                  {u"cmdHint", 4200, 4740, 675, 585}});
    const std::pair<const char16_t*, const char16_t*> captions[] = {{u"cmd閉じる", u"閉じる"},
                                                                    {u"cmd登録", u"登録"},
                                                                    {u"cmd行削除", u"行削除"},
                                                                    {u"cmdクリア", u"クリア"},
                                                                    {u"cmdHint", u""}};
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(child<QAbstractButton>(name)->text(), QString::fromUtf16(caption));
    EXPECT_EQ(text(u"Label17"), u"区分"_s);

    QStringList items;
    for (int i = 0; i < kinds()->count(); ++i)
        items << kinds()->itemText(i);
    EXPECT_EQ(items, (QStringList{u"単位"_s, u"商品区分"_s, u"備考"_s, u"敬称"_s}));
    EXPECT_EQ(kinds()->text(), u"単位"_s);
    ASSERT_EQ(grid()->rowCount(), 30);
    EXPECT_EQ(grid()->text(1, Name), u"箱"_s);
    EXPECT_EQ(grid()->text(29, Code), u"30"_s);
    EXPECT_FALSE(grid()->columns().at(Number).visible);
    EXPECT_FALSE(grid()->columns().at(Code).visible);
    EXPECT_TRUE(grid()->columns().at(Tick).tickBox);
    EXPECT_EQ(grid()->columns().at(Name).caption, u"名　　　称"_s);
    EXPECT_FALSE(grid()->hasNewRowLine());
}

// A name takes no more than コードマスタ.sname holds, typed or pasted.
TEST_F(CodeScreen, NamesKeepTheByteLimitOfTheirField) {
    open();
    // Pasting 200 of 箱 into a 255-byte field stores 127 of them, the most that fits when each 箱
    // counts as two bytes.
    EXPECT_EQ(grid()->columns().at(Name).maxBytes, 255);
    grid()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    grid()->setCurrentCell(0, Name);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QApplication::clipboard()->setText(QString(200, u'箱'));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    // The queued Yes answers the store confirmation that the click brings up.
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録");
    EXPECT_EQ(storedSlots(u"単位"_s).first(), u"01="_s + QString(127, u'箱'));
}

// Typing "kg" leaves the kind as 単位. The Down key selects the next item, 商品区分, and the grid then
// shows its slot 01 name.
TEST_F(CodeScreen, TheKindChangesOnlyByChoosingFromTheList) {
    setSlot(u"商品区分"_s, u"01"_s, u"工具"_s);
    open();
    focus(kinds());
    QTest::keyClicks(QApplication::focusWidget(), u"kg"_s);
    EXPECT_EQ(kinds()->text(), u"単位"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(kinds()->text(), u"商品区分"_s);
    EXPECT_EQ(grid()->text(0, Name), u"工具"_s);
}

TEST_F(CodeScreen, StoreAsksThenReportsAndAnEmptiedNameFreesItsSlot) {
    setSlot(u"単位"_s, u"01"_s, u"個"_s);
    setSlot(u"単位"_s, u"02"_s, u"箱"_s);
    data.execute(u"INSERT INTO コードマスタ (kcode, code, sname) VALUES ('単位', '31', '外')"_s);
    open();
    grid()->setCurrentCell(0, Name);
    ASSERT_TRUE(grid()->setCellText(Name, QString()));
    grid()->setCurrentCell(2, Name);
    ASSERT_TRUE(grid()->setCellText(Name, u"ダース"_s));

    // Answering No shows only the confirmation, and all 31 stored rows, code 31 included, remain.
    presenter.answer(MessageAnswer::No);
    click(u"cmd登録");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(storedSlots(u"単位"_s).size(), 31);

    // Clears the recorded boxes before the second store, so the count below covers only this
    // click.
    presenter.reset();
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録");
    ASSERT_EQ(presenter.boxes().size(), 2);
    EXPECT_EQ(
        presenter.boxes().at(0),
        (zemko::ui::MessageBox{u"登録の確認"_s, u"単位 を登録します。よろしいですか"_s,
                               MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::Yes}));
    EXPECT_EQ(presenter.boxes().at(1).text, u"単位 を登録しました。"_s);
    const QStringList stored = storedSlots(u"単位"_s);
    // After Yes the code 31 row is gone, leaving thirty rows. The emptied slot 01 is Null and slot
    // 03 holds the typed name.
    ASSERT_EQ(stored.size(), 30);
    EXPECT_EQ(stored.mid(0, 3), (QStringList{u"01=<null>"_s, u"02=箱"_s, u"03=ダース"_s}));
    EXPECT_EQ(stored.last(), u"30=<null>"_s);
}

TEST_F(CodeScreen, DeleteCompactsTheTickedRowsAndKeepsTheFocusInTheGrid) {
    for (int n = 1; n <= 4; ++n)
        setSlot(u"備考"_s, zemko::masters::SlotCode(n), QString(u"備考"_s + QString::number(n)));
    open();
    // Sets the selector text and calls Readコード表 directly, so the grid holds the 備考 slots.
    kinds()->setText(u"備考"_s);
    screen->Readコード表(u"備考"_s);
    // Ticks row 1, which is slot 02, so 備考2 is removed and 備考3 and 備考4 move up in both the grid
    // and the stored rows.
    grid()->setCurrentCell(1, Tick);
    ASSERT_TRUE(grid()->setCellValue(Tick, true));
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd行削除");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().text, u"指定されたデータ を削除します。よろしいですか"_s);
    // The delete confirmation defaults to No, and after the delete the focus stays in the grid.
    EXPECT_EQ(presenter.last().defaultButton, MessageAnswer::No);
    EXPECT_EQ(column(grid(), Name).mid(0, 4),
              (QStringList{u"備考1"_s, u"備考3"_s, u"備考4"_s, QString()}));
    EXPECT_EQ(storedSlots(u"備考"_s).mid(0, 4),
              (QStringList{u"01=備考1"_s, u"02=備考3"_s, u"03=備考4"_s, u"04=<null>"_s}));
    EXPECT_TRUE(grid()->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == grid());
}

// Clearing empties the kind and shows 98 rows. With no kind, the store and the delete show no box,
// and the thirty stored 単位 rows are untouched.
TEST_F(CodeScreen, AfterAClearStoreAndDeleteDoNothing) {
    open();
    click(u"cmdクリア");
    EXPECT_EQ(kinds()->text(), QString());
    EXPECT_EQ(grid()->rowCount(), 98);
    click(u"cmd登録");
    click(u"cmd行削除");
    EXPECT_TRUE(presenter.boxes().isEmpty());
    EXPECT_EQ(storedSlots(u"単位"_s).size(), 30);
}

TEST_F(CodeScreen, RefusedWritesShowTheNoticeAndNoCompletion) {
    setSlot(u"単位"_s, u"01"_s, u"個"_s);
    open();
    // Refusing both INSERT and UPDATE makes each button show its confirmation and then an error
    // box. The box text starts with the notice and a blank line and carries the database's
    // "refused" detail.
    refuse(data, u"INSERT"_s, u"コードマスタ"_s);
    refuse(data, u"UPDATE"_s, u"コードマスタ"_s);
    const std::pair<const char16_t*, QString> cases[] = {
        {u"cmd登録", u"コード表を登録できませんでした。"_s},
        {u"cmd行削除", u"コード表を削除できませんでした。"_s},
    };
    for (const auto& [button, notice] : cases) {
        SCOPED_TRACE(notice.toStdString());
        presenter.reset();
        presenter.answer(MessageAnswer::Yes);
        click(button);
        ASSERT_EQ(presenter.boxes().size(), 2);
        EXPECT_EQ(presenter.last().title, u"エラー"_s);
        EXPECT_EQ(presenter.last().icon, MessageIcon::Exclamation);
        EXPECT_TRUE(presenter.last().text.startsWith(notice + u"\n\n"_s));
        EXPECT_TRUE(presenter.last().text.contains(u"refused"_s));
        EXPECT_EQ(storedSlots(u"単位"_s).first(), u"01=個"_s);
        EXPECT_EQ(storedSlots(u"単位"_s).size(), 30);
    }
}

// A name the work table refuses (a full disk) stays on the screen, and nothing that reads
// wコードマスタ back goes ahead without it: the grid's notice alone, until the table takes it.
TEST_F(CodeScreen, ANameTheWorkTableRefusesIsNeitherStoredNorDropped) {
    setSlot(u"単位"_s, u"01"_s, u"個"_s);
    open();
    // Every UPDATE of the work table now aborts with a disk-full error, so writing the edited row
    // fails.
    work.execute(u"CREATE TEMP TRIGGER refuse BEFORE UPDATE ON wコードマスタ "
                 "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"_s);
    focus(grid());
    grid()->setCurrentCell(1, Name);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    // One key event carrying the text, as the input method hands over a composed word.
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, u"ダース"_s,
                        Qt::NoModifier);
    // Enter tries to write row 1 and brings up exactly one box, the row notice.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter); // on to the next row: refused
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_TRUE(presenter.last().text.startsWith(u"行を書き込めませんでした。"_s));
    const QStringList stored = storedSlots(u"単位"_s);

    // Each of these actions, run through onlyTheRowNotice, must leave the stored rows, the kind,
    // both names and the pending row as they were.
    const std::pair<const char16_t*, std::function<void()>> actions[] = {
        {u"登録",
         [&] {
             click(u"cmd登録");
         }},
        {u"行削除",
         [&] {
             click(u"cmd行削除");
         }},
        {u"クリア",
         [&] {
             click(u"cmdクリア");
         }},
        // Another kind would refill the grid: the selector stays on the kind shown.
        {u"区分",
         [&] {
             focus(kinds());
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
         }},
    };
    for (const auto& [name, action] : actions) {
        SCOPED_TRACE(QString::fromUtf16(name).toStdString());
        ASSERT_TRUE(zemko::test::onlyTheRowNotice(presenter, action));
        EXPECT_EQ(storedSlots(u"単位"_s), stored);
        EXPECT_EQ(kinds()->text(), u"単位"_s);
        EXPECT_EQ(grid()->text(0, Name), u"個"_s);
        EXPECT_EQ(grid()->text(1, Name), u"ダース"_s);
        EXPECT_TRUE(grid()->hasPendingRow());
    }

    // The table takes writes again: the same store goes through with the name.
    work.execute(u"DROP TRIGGER refuse"_s);
    // With the trigger dropped, the pending ダース row can be written, so the store confirms, reports
    // completion, and stores it in slot 02.
    presenter.reset();
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録");
    ASSERT_EQ(presenter.boxes().size(), 2);
    EXPECT_EQ(presenter.last().text, u"単位 を登録しました。"_s);
    EXPECT_EQ(storedSlots(u"単位"_s).mid(0, 2), (QStringList{u"01=個"_s, u"02=ダース"_s}));
}

} // namespace
} // namespace zemko::test
