// The order screen's lookup buttons, with the lookups answered by a script instead of the
// components' dialogs; and once with the real loader, which finds no component libraries beside
// the test program.
#include "lookups/client/scripted_lookups.h"
#include "tests/order_screen/zemko_fixture.h"

#include <QFile>

using namespace zemko;
using namespace zemko::test;
using namespace zemko::lookups;
using namespace Qt::Literals::StringLiterals;

namespace {

// Column indices of the lines grid as the tests address them through typeCell, value and
// cellValue; priceLine and the product checks rely on these exact positions.
constexpr int col品名 = 1, col数量 = 2, col単位 = 3, col単価 = 4, col金額 = 5, col非課税 = 8,
              colふりがな = 9, col商品区分 = 10;

// Turns CRLF into LF so a multi-line box's text compares equal to a literal written with \n; the
// argument is taken by value, so the caller's string is left unchanged.
QString lf(QString text) {
    return text.replace(u"\r\n"_s, u"\n"_s);
}

class OrderLookups : public OrderScreen {
protected:
    void SetUp() override {
        OrderScreen::SetUp();
        // Runs after OrderScreen::SetUp so that dir already exists; the lookups pass these paths
        // on as inputs, and the tests compare the recorded inputs against them.
        shell::DataDBPath = dir.file(u"ZemkoData2K.db"_s);
        shell::YubinDBPath = dir.file(u"yubin2000.db"_s);
    }
    void TearDown() override {
        OrderScreen::TearDown();
        // Cleared after the base teardown so a path that one test replaces, such as YubinDBPath,
        // does not carry over into the next test.
        shell::DataDBPath.clear();
        shell::YubinDBPath.clear();
    }

    QWidget* focused() const { return QApplication::focusWidget(); }
    // True when the focus widget is the named child or lies inside it, because a combo box or a
    // grid can hand the focus to an inner editor; false when no child has that name.
    bool focusIn(const char16_t* name) const {
        QWidget* w = child<QWidget>(name);
        return w && (focused() == w || w->isAncestorOf(focused()));
    }
    // A line with 数量 5, 単価 100 and so 金額 500.
    void priceLine() {
        // Typing 5 and then 100 makes the screen compute 金額 = 5 × 100 = 500; the current cell is
        // then moved to col品名 so that a product lookup fills row 0.
        typeCell(0, col数量, u"5"_s);
        typeCell(0, col単価, u"100"_s);
        ASSERT_EQ(lines()->value(0, col金額).toCurrency(), Currency::fromInteger(500));
        lines()->setCurrentCell(0, col品名);
    }

    // Answers each lookup from what the test scripted and records every call with its library,
    // inputs and release; ScopedLookups installs it for the scope of a test.
    ScriptedLookups script;
};

// Its 単価 of 120 differs from the 100 that priceLine typed, so a filled line can be told apart from
// an untouched one.
ProductPick can() {
    return ProductPick{u"缶"_s, u"個"_s, Currency::fromInteger(120), u"容器"_s, true, u"かん"_s};
}

} // namespace

TEST_F(OrderLookups, SupplierLookupSetsTheNameAndTakesTheFocus) {
    ScopedLookups scoped(script);
    open();
    auto* supplier = child<ui::ComboBox>(u"cmb仕入先名");
    supplier->setText(u"前の仕入先"_s);
    // An empty answer stands for a lookup closed without a choice, so the name typed before must
    // stay.
    script.answerSupplier(std::nullopt);
    click(u"cmd顧客参照");
    EXPECT_EQ(supplier->text(), u"前の仕入先"_s);
    EXPECT_TRUE(focusIn(u"cmb仕入先名"));

    // Moving the focus away first means the second click has to bring the focus back, rather than
    // finding it already in place.
    leave();
    script.answerSupplier(u"赤坂商店"_s);
    click(u"cmd顧客参照");
    EXPECT_EQ(supplier->text(), u"赤坂商店"_s);
    EXPECT_TRUE(focusIn(u"cmb仕入先名"));
    // Both clicks are recorded, the one that returned no choice included.
    ASSERT_EQ(script.calls().size(), 2);
    EXPECT_EQ(script.calls()[1].library, u"PrjSiiresakiQeb"_s);
    EXPECT_EQ(script.calls()[1].inputs,
              (QList<std::pair<QString, Value>>{{u"pcDataFile"_s, shell::DataDBPath}}));
    EXPECT_TRUE(script.calls()[1].released);
    EXPECT_TRUE(presenter.boxes().isEmpty());
}

TEST_F(OrderLookups, ProductLookupFillsTheCurrentLineWithoutRecomputing) {
    ScopedLookups scoped(script);
    open();
    priceLine();
    script.answerProduct(can());
    click(u"cmd商品参照");
    auto* grid = lines();
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(grid->currentColumn(), col数量);
    EXPECT_TRUE(focusIn(u"Grid明細"));
    EXPECT_EQ(grid->cellValue(col品名), Value(u"缶"_s));
    EXPECT_EQ(grid->cellValue(col単位), Value(u"個"_s));
    EXPECT_EQ(grid->cellValue(col単価).toCurrency(), Currency::fromInteger(120));
    // 5 × 120 would give 600, so a 金額 still at 500 shows that filling the line does not recompute
    // it.
    EXPECT_EQ(grid->cellValue(col金額).toCurrency(), Currency::fromInteger(500))
        << "not recomputed";
    EXPECT_EQ(grid->cellValue(col数量).toDouble(), 5.0);
    EXPECT_TRUE(grid->cellValue(col非課税).toBool());
    EXPECT_EQ(grid->cellValue(colふりがな), Value(u"かん"_s));
    EXPECT_EQ(grid->cellValue(col商品区分), Value(u"容器"_s));
    // The line reaches w明細 when it is committed.
    ASSERT_TRUE(grid->updatePendingRow());
    EXPECT_EQ(line(1, u"品名"), Value(u"缶"_s));
    EXPECT_EQ(line(1, u"単価").toCurrency(), Currency::fromInteger(120));

    const auto& inputs = script.calls().last().inputs;
    // The order of the inputs is checked exactly; the decimal mode is false under the default
    // company settings.
    EXPECT_EQ(inputs, (QList<std::pair<QString, Value>>{{u"pcFrmStyle"_s, 0},
                                                        {u"pc小数モード"_s, false},
                                                        {u"pcDataFileName"_s, shell::DataDBPath}}));
    EXPECT_TRUE(script.calls().last().released);
}

TEST_F(OrderLookups, ProductLookupWithoutAChoiceLeavesTheLine) {
    ScopedLookups scoped(script);
    // Setting 小数 to 単価 turns the second input, the decimal mode, on, as the last check of this
    // test shows.
    shell::CompanySettings.小数 = u"単価"_s;
    open();
    priceLine();
    // No product answer is scripted here, so the lookup ends without a choice.
    leave();
    click(u"cmd商品参照");
    EXPECT_TRUE(focusIn(u"Grid明細"));
    EXPECT_TRUE(lines()->value(0, col品名).isNothing());
    EXPECT_EQ(lines()->value(0, col単価).toCurrency(), Currency::fromInteger(100));
    EXPECT_EQ(script.calls().last().inputs[1],
              (std::pair<QString, Value>{u"pc小数モード"_s, true}));
}

TEST_F(OrderLookups, LinkedProductLookupChecksItsPathFirst) {
    ScopedLookups scoped(script);
    // The cases run in order: no path gives a message and no call, then a path to a missing file
    // gives another message and no call, then an existing file runs the lookup.
    shell::CompanySettings.商品リンクパス = QString();
    open();
    focus(child<QWidget>(u"txtメモ"));
    click(u"cmd商品リンク参照");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().text, u"商品リンクパスが設定されていません。"_s);
    EXPECT_TRUE(script.calls().isEmpty());

    shell::CompanySettings.商品リンクパス = dir.file(u"none.db"_s);
    click(u"cmd商品リンク参照");
    ASSERT_EQ(presenter.boxes().size(), 2);
    EXPECT_EQ(presenter.last().text, u"指定されたデータは存在しません。"_s);
    EXPECT_TRUE(script.calls().isEmpty());

    const QString linked = dir.file(u"linked.db"_s);
    // A copy of the data database makes the path exist, and the lookup's last input must then be
    // this copy rather than DataDBPath.
    ASSERT_TRUE(QFile::copy(shell::DataDBPath, linked));
    shell::CompanySettings.商品リンクパス = linked;
    script.answerProduct(can());
    click(u"cmd商品リンク参照");
    // Still two boxes, because the successful lookup shows none.
    EXPECT_EQ(presenter.boxes().size(), 2);
    ASSERT_EQ(script.calls().size(), 1);
    EXPECT_EQ(script.calls()[0].inputs.last(),
              (std::pair<QString, Value>{u"pcDataFileName"_s, linked}));
    EXPECT_EQ(lines()->cellValue(col品名), Value(u"缶"_s));
}

TEST_F(OrderLookups, PostalLookupFillsOnlyAnEmptyDetailsBox) {
    ScopedLookups scoped(script);
    open();
    auto* details = child<ui::TextBox>(u"txt仕入先情報");
    // The digits 1234567 are expected back as 〒123-4567, with the address on the following line.
    script.answerPostal(PostalChoice{u"1234567"_s, u"東京都千代田区千代田1-1"_s});
    click(u"cmd郵便");
    EXPECT_EQ(lf(details->text()), u"〒123-4567\n東京都千代田区千代田1-1"_s);
    EXPECT_EQ(script.calls()[0].inputs,
              (QList<std::pair<QString, Value>>{{u"pcData"_s, shell::DataDBPath},
                                                {u"pcYubin"_s, shell::YubinDBPath},
                                                {u"pcColorSet"_s, 1}}));

    // Text that is already in the box is kept, and the answer is dropped without any box.
    details->setText(u"手入力"_s);
    script.answerPostal(PostalChoice{u"7654321"_s, u"どこか"_s});
    click(u"cmd郵便");
    EXPECT_EQ(details->text(), u"手入力"_s);
    EXPECT_TRUE(presenter.boxes().isEmpty());

    details->setText(QString());
    click(u"cmd郵便"); // closed without a choice
    EXPECT_EQ(details->text(), QString());

    // With the dictionary missing, a message is shown and no lookup runs, so the call count stays
    // at the 3 from the earlier clicks.
    shell::YubinDBPath = dir.file(u"missing.db"_s);
    click(u"cmd郵便");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_TRUE(presenter.last().text.contains(u"郵便番号辞書"_s));
    EXPECT_EQ(script.calls().size(), 3) << "no lookup without the dictionary";
}

TEST_F(OrderLookups, ComponentsThatCannotRunChangeNothing) {
    // Both failure modes run in one test, and each round resets the presenter and the screen so
    // that the next round starts clean.
    for (const bool refuseCreation : {true, false}) {
        SCOPED_TRACE(refuseCreation ? "not created" : "show failed");
        ScriptedLookups failing;
        failing.refuseCreation(refuseCreation);
        failing.failShow(!refuseCreation);
        failing.answerSupplier(u"赤坂商店"_s);
        failing.answerProduct(can());
        failing.answerPostal(PostalChoice{u"1234567"_s, u"住所"_s});
        ScopedLookups scoped(failing);
        open();
        child<ui::ComboBox>(u"cmb仕入先名")->setText(u"元"_s);
        click(u"cmd顧客参照");
        EXPECT_EQ(text(u"cmb仕入先名"), u"元"_s);
        EXPECT_TRUE(focusIn(u"cmb仕入先名"));
        click(u"cmd商品参照");
        EXPECT_TRUE(lines()->value(0, col品名).isNothing());
        EXPECT_TRUE(focusIn(u"Grid明細"));
        click(u"cmd郵便");
        EXPECT_EQ(text(u"txt仕入先情報"), QString());
        if (refuseCreation) {
            // A component that cannot be created stays silent, just like a missing library.
            EXPECT_TRUE(presenter.boxes().isEmpty());
        } else {
            // A component that could not open its database says so, once per lookup.
            ASSERT_EQ(presenter.boxes().size(), 3);
            for (const ui::MessageBox& box : presenter.boxes()) {
                EXPECT_EQ(box.title, u"エラー"_s);
                EXPECT_EQ(box.icon, ui::MessageIcon::Exclamation);
                EXPECT_EQ(box.text, u"データを開けませんでした。\n\nscripted failure"_s);
            }
        }
        presenter.reset();
        // Closing the screen lets open() in the next round build a new one under that round's
        // ScopedLookups.
        screen.reset();
    }
}

// Without a script the buttons go through the component loader; the test program's folder has
// no component libraries, so every lookup is a missing library: nothing changes, nothing shows.
TEST_F(OrderLookups, MissingComponentLibrariesChangeNothing) {
    open();
    // The buttons stay enabled even with no libraries present; clicking them then has no visible
    // effect.
    for (const char16_t* button : {u"cmd顧客参照", u"cmd商品参照", u"cmd郵便"})
        EXPECT_TRUE(child<QPushButton>(button)->isEnabled());
    EXPECT_TRUE(child<QPushButton>(u"cmd商品リンク参照")->isEnabled());
    click(u"cmd顧客参照");
    click(u"cmd商品参照");
    click(u"cmd郵便");
    EXPECT_EQ(text(u"cmb仕入先名"), QString());
    EXPECT_EQ(text(u"txt仕入先情報"), QString());
    EXPECT_TRUE(lines()->value(0, col品名).isNothing());
    EXPECT_TRUE(presenter.boxes().isEmpty());
}
