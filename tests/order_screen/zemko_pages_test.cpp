// The order screen's window and its two pages: each page holds its own controls, and what one
// page asks of the other passes through the window.
#include "order/screen/history_page.h"
#include "order/screen/slip_page.h"
#include "zemko_fixture.h"

#include <QTabWidget>

using namespace zemko::test;
using namespace Qt::Literals::StringLiterals;

namespace {

using Pages = OrderScreen;

// Collects the combo's item texts in index order, so two lists can be compared whole or their last
// entry read; an empty combo gives an empty list.
QStringList items(QComboBox* combo) {
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}

TEST_F(Pages, EachPageHoldsItsOwnControls) {
    open();
    QWidget* slip = &screen->slipPage();
    QWidget* history = &screen->historyPage();
    auto* tabs = child<QTabWidget>(u"SSTab1");
    EXPECT_EQ(tabs->widget(0), slip);
    EXPECT_EQ(tabs->widget(1), history);

    struct Case {
        const char16_t* name;
        QWidget* page;
        QWidget* other;
    };
    // Each control name must be found under the page that holds it and must be absent from the
    // other page; findChild searches recursively, so a control nested deeper in a page still
    // counts as held by it.
    const Case cases[] = {
        {u"txtNo", slip, history},           {u"Grid明細", slip, history},
        {u"num発注金額", slip, history},     {u"cmd行削除", slip, history},
        {u"cmb履歴仕入先名", history, slip}, {u"Grid履歴リスト", history, slip},
        {u"chk未納品", history, slip},       {u"cmd履歴閉じる", history, slip},
    };
    for (const Case& c : cases) {
        // Tags any failure with the control's name, which the loop would otherwise not report.
        SCOPED_TRACE(s(c.name).toStdString());
        EXPECT_NE(c.page->findChild<QWidget*>(s(c.name)), nullptr);
        EXPECT_EQ(c.other->findChild<QWidget*>(s(c.name)), nullptr);
    }
}

TEST_F(Pages, SupplierNamesReadOnTheSlipPageReachTheHistorysListKeepingItsText) {
    open();
    auto* suppliers = child<zemko::ui::ComboBox>(u"cmb仕入先名");
    auto* historySuppliers = child<zemko::ui::ComboBox>(u"cmb履歴仕入先名");
    // Text typed into the history page's supplier box before the refill must survive it, which the
    // later text check confirms.
    historySuppliers->setText(u"山"_s);
    zemko::shell::DataDB.insertRow(u"仕入先マスタ"_s,
                                   {{u"仕入先名"_s, u"福岡商会"_s}, {u"ふりがな"_s, u"ん"_s}});
    // Shows the new supplier is not yet listed, so finding it afterwards proves the slip page's
    // refill reached the history page's box.
    ASSERT_FALSE(items(historySuppliers).contains(u"福岡商会"_s));

    screen->slipPage().AddCmb仕入先名();
    EXPECT_EQ(items(suppliers).last(), u"福岡商会"_s);
    EXPECT_EQ(items(historySuppliers), items(suppliers));
    EXPECT_EQ(text(u"cmb履歴仕入先名"), u"山"_s);
    EXPECT_TRUE(presenter.boxes().isEmpty());
}

TEST_F(Pages, EitherPagesCloseButtonClosesTheWindow) {
    for (const char16_t* button : {u"cmd閉じる", u"cmd履歴閉じる"}) {
        SCOPED_TRACE(s(button).toStdString());
        // The window is opened inside the loop and reset at the end of each pass, so each button
        // is clicked on a freshly opened window.
        open();
        ASSERT_TRUE(screen->isVisible());
        click(button);
        EXPECT_FALSE(screen->isVisible());
        screen.reset();
    }
}

} // namespace
