// The slip page's set-up by the settings (FormInit): the work tables its lists read, the date
// format by the date style, and the columns of the line grid and its drop-downs.

#include "order/logic/line_editing.h"
#include "order/screen/slip_page.h"
#include "platform/ui/date_box.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid_drop_down.h"
#include "platform/ui/twips.h"
#include "shell/shared_module.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::order {

using zemko::ui::GridColumn;
using zemko::ui::placeTwips;
using zemko::ui::twipsToPixels;

namespace {

QString s(const char16_t* text) {
    return QString::fromUtf16(text);
}

} // namespace

void SlipPage::FormInit() {
    const zemko::shell::CompanySettingsRec& cs = zemko::shell::CompanySettings;
    const bool wareki = cs.年号.kind() == zemko::Value::Kind::Text && cs.年号.toString() == u"和暦";
    const QString pricePattern = 単価Pattern(cs.小数);

    bindLists();
    setDateStyle(wareki);
    setLineColumns(数量Pattern(cs.小数), pricePattern);
    setDropDownColumns(pricePattern);
}

// Every list reads a table of the work database.
void SlipPage::bindLists() {
    zemko::db::Database& work = zemko::shell::WorkDB;
    Grid明細->setSource(work, u"w明細"_s);
    DD商品参照->setSource(work, u"w商品参照"_s);
    DD単位参照->setSource(work, u"w単位参照"_s);
    DD備考参照->setSource(work, u"w備考参照"_s);
}

// The slip's date box: its patterns and, as wide as they need, its place.
void SlipPage::setDateStyle(bool wareki) {
    const QString slipDate = wareki ? u"gggee年mm月dd日"_s : u"yyyy年mm月dd日"_s;
    dt日付->setPattern(slipDate);
    dt日付->setEditPattern(slipDate);
    dt日付->setCalendarHeadingPattern(wareki ? u"gggee年mm月"_s : u"yyyy年mm月"_s);
    const QRect dateRect = dt日付->geometry();
    if (wareki)
        placeTwips(dt日付, 8580, zemko::ui::pixelsToTwips(dateRect.y()), 2235, 360);
    else
        placeTwips(dt日付, 8820, zemko::ui::pixelsToTwips(dateRect.y()), 1950, 360);
}

// The columns of the line grid, with the number formats by the 小数 setting.
void SlipPage::setLineColumns(const QString& quantityPattern, const QString& pricePattern) {
    auto column = [](const char16_t* field, const char16_t* caption, bool visible,
                     double widthTwips, Qt::Alignment alignment) {
        GridColumn c(s(field), s(caption));
        c.visible = visible;
        c.width = widthTwips > 0 ? twipsToPixels(qRound(widthTwips)) : 0;
        c.alignment = alignment;
        return c;
    };
    QList<GridColumn> lines = {
        column(u"行番号", u"行番号", false, 0, Qt::AlignLeft),
        column(u"品名", u"品　　　名", true, 4305.26, Qt::AlignLeft),
        column(u"数量", u"数　量", true, 1214.929, Qt::AlignRight),
        column(u"単位", u"単位", true, 720.0001, Qt::AlignHCenter),
        column(u"単価", u"単　価", true, 1140.095, Qt::AlignRight),
        column(u"金額", u"金額", true, 1260.284, Qt::AlignRight),
        column(u"備考", u"備　考", true, 1335.118, Qt::AlignLeft),
        column(u"済", u"済", true, 390, Qt::AlignHCenter),
        column(u"非課税", u"非課税", false, 0, Qt::AlignLeft),
        column(u"ふりがな", u"ふりがな", false, 0, Qt::AlignLeft),
        column(u"商品区分", u"商品区分", false, 0, Qt::AlignLeft),
        column(u"小計", u"小計", false, 0, Qt::AlignLeft),
    };
    lines[int(明細列::品名)].dropDown = DD商品参照;
    // The editor keeps what is typed within the product name's limit, so typing into a name
    // stored longer (from the older version's database) puts nothing in and cuts nothing off.
    lines[int(明細列::品名)].maxBytes = 品名MaxBytes;
    lines[int(明細列::単位)].dropDown = DD単位参照;
    lines[int(明細列::備考)].dropDown = DD備考参照;
    lines[int(明細列::数量)].pattern = quantityPattern;
    lines[int(明細列::単価)].pattern = pricePattern;
    lines[int(明細列::金額)].pattern = u"#,###"_s;
    lines[int(明細列::済)].tickBox = true;
    Grid明細->setColumns(lines);
}

// The lists of the product, unit and remark drop-downs.
void SlipPage::setDropDownColumns(const QString& pricePattern) {
    GridColumn price(u"単価"_s, u"単価"_s);
    price.pattern = pricePattern;
    price.alignment = Qt::AlignRight;
    DD商品参照->setColumns(
        {GridColumn(u"品名"_s, u"品　　　　名"_s), GridColumn(u"単位"_s, u"単位"_s), price,
         GridColumn(u"非課税"_s, u"非課税"_s), GridColumn(u"ふりがな"_s, u"ふりがな"_s)});
    DD商品参照->setValueColumn(0);
    // A drop-down's heading is the caption of the column it serves.
    DD単位参照->setColumns({GridColumn(u"sname"_s, u"単位"_s)});
    DD備考参照->setColumns({GridColumn(u"sname"_s, u"備　考"_s)});
    for (zemko::ui::GridDropDown* list : {DD単位参照, DD備考参照})
        list->setValueColumn(0);
}

} // namespace zemko::order
