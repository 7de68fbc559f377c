/*
 * Builds the four order layouts as data, once: the A4 portrait values are set field by field, and
 * Type B, Type C and B5 each start from a copy of A4 and overwrite only the fields where they
 * differ. makeLayouts returns them in the numeric order of OrderLayoutId (HA4 0, HA4B 1, HA4C 2,
 * HB5 3). orderLayout indexes that vector by the enum's value, so the two orders must stay the
 * same. The vector is a function-local static, built on the first call and kept for the rest of
 * the program, so the references it hands out stay valid.
 */
#include "orderprint/order_layout.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::orderprint {

namespace {

// The A4 portrait layout, the base of the others.
OrderLayout a4Layout() {
    // Fields left unset keep the struct defaults: no start rules, start texts or first-page
    // frames, and the page group moves on later pages. The three layouts below inherit all of
    // these unless they overwrite them.
    OrderLayout a4;
    a4.id = OrderLayoutId::HA4;
    a4.reportName = u"rpt発注書"_s;
    a4.code = u"HA4"_s;
    a4.paperChoice = u"A4白紙"_s;
    a4.caption = u"発注書"_s;
    a4.printWidth = 11205;
    a4.storedHeaderHeight = 3555;
    a4.storedDetailHeight = 390;
    a4.storedFooterHeight = 1530;
    a4.paper = QPageSize::A4;
    a4.orientation = QPageLayout::Portrait;
    a4.leftMarginBase = 600;
    a4.topMarginBase = 800;
    a4.rightMargin = 0;
    a4.bottomMargin = 300;
    a4.detailHeight = 330;
    a4.firstHeaderHeight = 3550;
    a4.firstFooterHeight = 2000;
    a4.firstPageLines = 30;
    a4.nextPageLines = 40;
    a4.startFrames = {{u"Shape3"_s, 7750, 0, 3118, 1205}, {u"Shape2"_s, 70, 3200, 10810, 354}};
    a4.firstPageGroup = {638, {5740, 6307, 6661, 6874}};
    a4.laterPageGroup = {80, {9142, 9709, 10063, 10276}};
    a4.laterBandLeft = 71;
    a4.laterBandWidth = 10810;
    a4.laterSeparatorX = {4819, 5940, 6661, 7850, 9283};
    a4.titleLabel = u"Lblタイトル"_s;
    a4.bandSeparator5 = u"Line45"_s;
    a4.footerRules = {u"Line42"_s, u"Line43"_s, u"Line44"_s};
    a4.itemNameSize = 12;
    a4.itemNameLongSize = 10;
    return a4;
}

// A4 Type B: two-line rows.
OrderLayout typeBLayout(const OrderLayout& a4) {
    // Everything not overwritten below comes from A4, for example the stored header height 3555,
    // A4 paper, the page-number groups, the title label and the footer rules.
    OrderLayout b = a4;
    b.id = OrderLayoutId::HA4B;
    b.reportName = u"rpt発注書TyB"_s;
    b.code = u"HA4B"_s;
    b.paperChoice = u"A4白紙 Type B"_s;
    b.printWidth = 11010;
    b.storedDetailHeight = 975;
    b.leftMarginBase = 800;
    b.detailHeight = 610;
    b.firstPageLines = 16;
    b.nextPageLines = 22;
    b.startFrames = {{u"Shape3"_s, 7370, 0, 3118, 1205}, {u"Shape2"_s, 70, 3200, 10430, 354}};
    // reportStart looks these names up only in the page footer.
    b.startRules = {{u"Line42"_s, 7370, 390, 10488, 390},
                    {u"Line43"_s, 7370, 800, 10488, 800},
                    {u"Line44"_s, 8646, 0, 8646, 1205}};
    b.laterBandWidth = 10430;
    b.laterSeparatorX = {4660, 5740, 6400, 7600, 9040};
    // A size of 0 makes detailFormat skip the item-name resize entirely, so the long size is never
    // read for this layout.
    b.itemNameSize = 0; // the layout's own 11.5 points
    b.itemNameLongSize = 0;
    return b;
}

// A4 Type C: landscape, the totals in one row.
OrderLayout typeCLayout(const OrderLayout& a4) {
    // startRules is empty in the A4 copy, so the loop below adds exactly five rules.
    OrderLayout c = a4;
    c.id = OrderLayoutId::HA4C;
    c.reportName = u"rpt発注書TyC"_s;
    c.code = u"HA4C"_s;
    c.paperChoice = u"A4白紙 Type C"_s;
    c.printWidth = 15600;
    c.storedDetailHeight = 570;
    c.storedFooterHeight = 1155;
    c.orientation = QPageLayout::Landscape;
    c.leftMarginBase = 1000;
    c.detailHeight = 370;
    c.firstHeaderHeight = 3580;
    c.firstFooterHeight = 1100;
    c.firstPageLines = 17;
    c.nextPageLines = 24;
    // Shape3 keeps its stored height except where given: top 0, height 400.
    c.startFrames = {{u"Shape2"_s, 70, 3200, 15030, 354}, {u"Shape3"_s, 7080, 0, 8000, 400}};
    // The one-row totals, each 130 twips left of its base position.
    c.startTexts = {{u"Lbl税抜計"_s, 7300 - 130}, {u"txt税抜計"_s, 8362 - 130},
                    {u"Lbl税計"_s, 9992 - 130},   {u"txt消費税"_s, 10984 - 130},
                    {u"Lbl合計"_s, 12700 - 130},  {u"txt合計"_s, 13520 - 130}};
    // Each entry becomes a vertical rule 400 high, shifted 130 left; for example, Line47 at 8320
    // becomes x1 = x2 = 8190, from y 0 to 400.
    for (const auto& [name, x] :
         {std::pair{u"Line47", 8320}, std::pair{u"Line48", 9900}, std::pair{u"Line49", 11000},
          std::pair{u"Line50", 12640}, std::pair{u"Line51", 13606}})
        c.startRules.push_back({QString::fromUtf16(name), x - 130, 0, x - 130, 400});
    c.firstPageGroup = {70, {13394, 13961, 14315, 14528}};
    c.movesPageGroupOnLaterPages = false;
    // With movesPageGroupOnLaterPages false, SetHeaderForm2 never moves the group, so this copy
    // only keeps the two groups equal.
    c.laterPageGroup = c.firstPageGroup;
    c.laterBandWidth = 15030;
    c.laterSeparatorX = {6732, 8160, 8850, 10450, 11835};
    // These rules are hidden on later pages, together with the totals.
    c.footerRules = {u"Line47"_s, u"Line48"_s, u"Line49"_s, u"Line50"_s, u"Line51"_s};
    c.itemNameSize = 12;
    c.itemNameLongSize = 12;
    return c;
}

// B5 portrait.
OrderLayout b5Layout(const OrderLayout& a4) {
    OrderLayout b5 = a4;
    b5.id = OrderLayoutId::HB5;
    b5.reportName = u"rpt発注書B5"_s;
    b5.code = u"HB5"_s;
    b5.paperChoice = u"B5白紙"_s;
    b5.caption = u"B5発注書"_s;
    b5.printWidth = 9225;
    b5.storedDetailHeight = 705;
    b5.storedFooterHeight = 1380;
    b5.paper = QPageSize::JisB5;
    b5.leftMarginBase = 800;
    b5.topMarginBase = 900;
    b5.rightMargin = 100;
    b5.detailHeight = 600;
    b5.firstHeaderHeight = 3540;
    b5.firstPageLines = 11;
    b5.nextPageLines = 18;
    // Cleared so that reportStart places no frames for B5; its frames are placed through
    // firstPageFrames, which SetHeaderForm1 applies only when the id is HB5.
    b5.startFrames = {};
    b5.firstPageFrames = {{u"Shape2"_s, 10, 3180, 9080, 370}, {u"Shape3"_s, 6024, 0, 3047, 1205}};
    b5.firstPageGroup = {425, {4677, 5244, 5598, 5811}};
    b5.laterPageGroup = {425, {6900, 7467, 7821, 8034}};
    b5.laterBandLeft = 10;
    b5.laterBandWidth = 9080;
    b5.laterSeparatorX = {4020, 5120, 5780, 6800, 7900};
    b5.titleLabel = u"lblタイトル"_s;
    b5.bandSeparator5 = u"Line46"_s;
    b5.itemNameSize = 12;
    b5.itemNameLongSize = 11;
    return b5;
}

// The order of this list must follow the enum values, because orderLayout indexes it by them.
std::vector<OrderLayout> makeLayouts() {
    const OrderLayout a4 = a4Layout();
    return {a4, typeBLayout(a4), typeCLayout(a4), b5Layout(a4)};
}

} // namespace

const OrderLayout& orderLayout(OrderLayoutId id) {
    // A function-local static is initialised once, even with concurrent first calls; at() throws
    // std::out_of_range for an id outside 0 to 3.
    static const std::vector<OrderLayout> layouts = makeLayouts();
    return layouts.at(static_cast<std::size_t>(id));
}

} // namespace zemko::orderprint
