/*
 * Builds the one fixed description of the printed order form: a list of control designs for the
 * page header, the detail line and the page footer. Each property of a control is a PerLayout
 * value that holds one entry per printed layout. The helpers all and but build those per-layout
 * values, g, v and none build boxes, and textControl, rule and frame fill in the fields that a
 * kind of control leaves at a default. makeDesign appends the three sections in order, and
 * orderDesign builds the list once and then hands out that same vector.
 */
#include "orderprint/order_layout.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::orderprint {

namespace {

using zemko::report::SectionKind;
// Short aliases for the three sections and, below, for the alignments, so the long per-layout
// tables stay readable.
constexpr SectionKind PH = SectionKind::PageHeader;
constexpr SectionKind DT = SectionKind::Detail;
constexpr SectionKind PF = SectionKind::PageFooter;

constexpr Qt::Alignment LT = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment LM = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment CT = Qt::AlignHCenter | Qt::AlignTop;
constexpr Qt::Alignment CM = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment RT = Qt::AlignRight | Qt::AlignTop;
constexpr Qt::Alignment RM = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment RB = Qt::AlignRight | Qt::AlignBottom;

// The four numbers are read by kind. For a rule they are two end points, as v shows. For text and
// frames they are left, top, width and height; for example, txt自社名's third number, 4252, is less
// than its first, 6520. The trailing true sets the box's flag, which the default-built none does
// not set.
constexpr DesignBox g(int a, int b, int c, int d) {
    return DesignBox{a, b, c, d, true};
}
// Used in a slot whose layout lacks the control. Line42 to Line44 leave the third slot empty, and
// Line47 to Line51 leave every slot except the third empty.
constexpr DesignBox none{};
// A vertical rule.
constexpr DesignBox v(int x, int y1, int y2) {
    // The same x at both ends makes the line vertical. For example, v(4819, 3200, 3543) runs from
    // (4819, 3200) down to (4819, 3543).
    return g(x, y1, x, y2);
}

// Copies one value into all four layout slots. A braced list of four values is used instead
// wherever the layouts differ.
template <typename T> PerLayout<T> all(const T& value) {
    return {value, value, value, value};
}
// Turns a UTF-16 literal into a QString first, so u"" and the captions give PerLayout<QString>
// rather than a per-layout array of pointers.
PerLayout<QString> all(const char16_t* text) {
    return all(QString::fromUtf16(text));
}

// The same value in every layout but the named one(s).
template <typename T> PerLayout<T> but(PerLayout<T> values, OrderLayoutId id, const T& value) {
    // The parameter is a copy, so a shared value such as boldOnB5 stays unchanged. Nesting
    // but(but(...)) replaces two slots, as Lbl備考's caption and txt税抜計's alignment do.
    values[static_cast<std::size_t>(id)] = value;
    return values;
}
// Needed because in the template a literal would deduce a different T from the PerLayout<QString>
// argument, and the call would not compile.
PerLayout<QString> but(PerLayout<QString> values, OrderLayoutId id, const char16_t* text) {
    return but(std::move(values), id, QString::fromUtf16(text));
}

// The layouts that but overrides by name. The layout that is never named only ever receives the
// shared value.
constexpr OrderLayoutId TyB = OrderLayoutId::HA4B;
constexpr OrderLayoutId TyC = OrderLayoutId::HA4C;
constexpr OrderLayoutId B5 = OrderLayoutId::HB5;

// Fonts: "ＭＳ Ｐゴシック" everywhere (the report engine's default family).
ControlDesign textControl(SectionKind section, DesignKind kind, PerLayout<QString> name,
                          PerLayout<DesignBox> box, PerLayout<QString> text, PerLayout<double> size,
                          PerLayout<bool> bold, PerLayout<Qt::Alignment> alignment,
                          const char16_t* dataField = u"", const char16_t* outputFormat = u"") {
    // Fields go in ControlDesign's member order. Line weight is 1 in every layout, and the empty
    // default data field and format leave a control unbound. Labels and page parts pass neither.
    return ControlDesign{section,
                         kind,
                         std::move(name),
                         box,
                         std::move(text),
                         size,
                         bold,
                         alignment,
                         all(1),
                         QString::fromUtf16(dataField),
                         QString::fromUtf16(outputFormat),
                         all(false)};
}

// A rule has no text, size, bold or alignment of its own. Its data field and format stay empty,
// and its weight defaults to 1 in every layout.
ControlDesign rule(SectionKind section, PerLayout<QString> name, PerLayout<DesignBox> box,
                   PerLayout<int> weight = all(1)) {
    return ControlDesign{section,    DesignKind::Line, std::move(name), box, all(u""), all(0.0),
                         all(false), all(LT),          weight,          {},  {},       all(false)};
}

// A frame keeps the same name in every layout and always has weight 1; only its box differs.
ControlDesign frame(SectionKind section, const char16_t* name, PerLayout<DesignBox> box) {
    return ControlDesign{section,    DesignKind::Frame, all(name), box, all(u""), all(0.0),
                         all(false), all(LT),           all(1),    {},  {},       all(false)};
}

// Most header and footer text is bold only in the B5 layout. This shared value is passed wherever
// that holds.
const PerLayout<bool> boldOnB5 = but(all(false), B5, true);

using K = DesignKind;

// The page header: title, company, supplier and date, the column-heading band and the page
// number group.
void addPageHeader(std::vector<ControlDesign>& d) {
    // The title is the only header control whose name differs between layouts, by a lower-case
    // first letter in B5. It is 18 point, bold and centred in every layout.
    d.push_back(textControl(PH, K::Label, but(all(u"Lblタイトル"), B5, u"lblタイトル"),
                            {g(3900, 0, 2715, 360), g(3900, 0, 2715, 360), g(5598, 0, 2693, 354),
                             g(6450, 0, 2385, 360)},
                            all(u"発注書"), all(18.0), all(true), all(CT)));
    d.push_back(textControl(PH, K::Field, all(u"txt自社名"),
                            {g(6520, 992, 4252, 354), g(6300, 992, 4252, 354),
                             g(10350, 990, 4635, 360), g(5025, 780, 4080, 570)},
                            all(u"自社名"), all(14.5), boldOnB5, all(LT)));
    d.push_back(textControl(PH, K::Field, all(u"txt自社情報"),
                            {g(6591, 1488, 4181, 1418), g(6400, 1488, 4181, 1418),
                             g(10485, 1485, 4500, 1425), g(5310, 1430, 3825, 1560)},
                            all(u"自社情報"), all(10.0), boldOnB5, all(LT)));
    d.push_back(textControl(PH, K::Field, all(u"txt仕入先名"),
                            {g(283, 1417, 4819, 426), g(283, 1417, 4819, 426),
                             g(285, 1410, 5715, 420), g(75, 1410, 4455, 420)},
                            all(u"  "), but(all(16.0), B5, 14.5), boldOnB5, but(all(LT), B5, LM)));
    // The top rule is drawn 3 wide, or 2 in B5, and spans the page width of each layout: 10800,
    // 10600, 15000 or 9135.
    d.push_back(rule(
        PH, all(u"Line1"),
        {g(0, 380, 10800, 380), g(0, 380, 10600, 380), g(0, 380, 15000, 380), g(0, 380, 9135, 380)},
        but(all(3), B5, 2)));
    d.push_back(textControl(PH, K::Label, all(u"Lbl日付"),
                            {g(7583, 638, 637, 283), g(7583, 638, 637, 283),
                             g(11622, 638, 638, 283), g(6307, 425, 530, 284)},
                            all(u"日付"), all(11.5), boldOnB5, all(LT)));
    d.push_back(textControl(PH, K::Field, all(u"txtCday"),
                            {g(8646, 638, 2267, 283), g(8300, 638, 2267, 283),
                             g(12465, 645, 2445, 285), g(6900, 425, 2180, 284)},
                            all(u""), all(11.5), boldOnB5, all(LT)));
    d.push_back(rule(PH, all(u"Line19"),
                     {g(283, 1843, 5900, 1843), g(283, 1843, 5900, 1843), g(283, 1843, 6800, 1843),
                      g(75, 1845, 5205, 1845)}));
    // Only Type B centres the heading vertically. The B5 caption carries one more leading space.
    d.push_back(textControl(PH, K::Label, all(u"Lbl数量"),
                            {g(5060, 3260, 921, 283), g(4780, 3260, 921, 283),
                             g(7100, 3260, 922, 283), g(4100, 3260, 921, 283)},
                            but(all(u" 数　量 "), B5, u"  数　量 "), all(12.0), all(true),
                            but(all(LT), TyB, LM)));
    // Line36 to Line39 separate the heading band's columns. Their x values match the detail's
    // Line29 to Line32 in every layout: 4819, 5940, 6661 and 7850 in the first slot. This keeps
    // the column lines continuous from the heading down through each line.
    d.push_back(
        rule(PH, all(u"Line36"),
             {v(4819, 3200, 3543), v(4660, 3200, 3543), v(6732, 3200, 3543), v(4020, 3189, 3543)}));
    d.push_back(
        rule(PH, all(u"Line37"),
             {v(5940, 3189, 3543), v(5740, 3189, 3543), v(8160, 3189, 3543), v(5120, 3189, 3543)}));
    d.push_back(
        rule(PH, all(u"Line38"),
             {v(6661, 3200, 3543), v(6400, 3200, 3543), v(8850, 3200, 3543), v(5780, 3189, 3543)}));
    d.push_back(rule(
        PH, all(u"Line39"),
        {v(7850, 3200, 3543), v(7600, 3200, 3543), v(10450, 3200, 3543), v(6800, 3189, 3543)}));
    d.push_back(textControl(PH, K::Field, all(u"txt敬称"),
                            {g(5102, 1417, 780, 355), g(5102, 1417, 780, 355),
                             g(5953, 1417, 779, 355), g(4560, 1460, 700, 360)},
                            all(u"敬称"), but(all(16.0), B5, 14.5), boldOnB5,
                            but(all(LT), B5, LM)));
    d.push_back(textControl(PH, K::Field, all(u"txt仕入先情報"),
                            {g(283, 496, 4607, 850), g(283, 496, 4607, 850), g(283, 496, 5741, 850),
                             g(75, 495, 4605, 855)},
                            all(u"住所"), but(all(12.0), B5, 11.5), boldOnB5, all(LT)));
    d.push_back(textControl(PH, K::Label, all(u"Lbl品名"),
                            {g(1772, 3260, 1700, 283), g(1772, 3260, 1700, 283),
                             g(2197, 3260, 1701, 283), g(1346, 3260, 1701, 283)},
                            all(u"　品　　    　名"), all(12.0), all(true), but(all(CT), TyB, CM)));
    d.push_back(textControl(PH, K::Label, all(u"Lbl発注金額"),
                            {g(283, 1984, 1560, 355), g(283, 1984, 1560, 355),
                             g(283, 1984, 1560, 355), g(71, 1984, 1559, 355)},
                            all(u"発注金額"), all(14.5), boldOnB5, all(LT)));
    d.push_back(textControl(PH, K::Field, all(u"txt発注金額"),
                            {g(2055, 1960, 3260, 360), g(2055, 1960, 3260, 360),
                             g(2055, 1960, 3260, 360), g(1843, 1984, 3259, 355)},
                            all(u"Field1"), all(16.0), boldOnB5, all(LT)));
    d.push_back(rule(PH, all(u"Line40"),
                     {g(283, 2339, 5900, 2339), g(283, 2339, 5900, 2339), g(283, 2339, 6800, 2339),
                      g(75, 2340, 5205, 2340)}));
    d.push_back(textControl(PH, K::Label, all(u"Lbl件名"),
                            {g(250, 2450, 637, 355), g(250, 2450, 637, 355), g(250, 2450, 637, 355),
                             g(71, 2450, 638, 355)},
                            all(u"件名"), all(14.5), boldOnB5, all(LT)));
    d.push_back(textControl(PH, K::Field, all(u"txt件名"),
                            {g(992, 2440, 4961, 300), g(992, 2440, 4961, 300),
                             g(990, 2445, 5865, 300), g(780, 2430, 4245, 360)},
                            all(u"Field1"), all(12.0), boldOnB5, all(LM)));
    d.push_back(rule(PH, all(u"Line41"),
                     {g(283, 2764, 5900, 2764), g(283, 2764, 5900, 2764), g(283, 2764, 6800, 2764),
                      g(75, 2760, 5205, 2760)}));
    d.push_back(frame(PH, u"Shape2",
                      {g(71, 2622, 10772, 354), g(71, 2622, 10400, 354), g(71, 2835, 15023, 354),
                       g(0, 2764, 9071, 425)}));
    // The heading band's separator 金額 / 備考 (named Line46 in the B5 layout).
    d.push_back(rule(
        PH, but(all(u"Line45"), B5, u"Line46"),
        {v(9283, 3200, 3543), v(9040, 3200, 3543), v(11835, 3200, 3543), v(7900, 3189, 3543)}));
    // Lbl数量 and the column headings after it use LM only in Type B and LT elsewhere. They are all
    // 12 point bold.
    d.push_back(textControl(PH, K::Label, all(u"Lbl単位"),
                            {g(6040, 3260, 555, 270), g(5820, 3260, 555, 270),
                             g(8200, 3260, 567, 283), g(5140, 3260, 570, 270)},
                            all(u"単位"), all(12.0), all(true), but(all(LT), TyB, LM)));
    d.push_back(textControl(PH, K::Label, all(u"Lbl単価"),
                            {g(6803, 3260, 921, 260), g(6591, 3260, 921, 283),
                             g(9300, 3260, 922, 283), g(5955, 3255, 735, 250)},
                            but(all(u" 単　価"), B5, u"単　価"), all(12.0), all(true),
                            but(all(LT), TyB, LM)));
    d.push_back(textControl(PH, K::Label, all(u"Lbl金額"),
                            {g(8160, 3260, 922, 260), g(7940, 3260, 922, 260),
                             g(10701, 3260, 921, 283), g(7016, 3255, 708, 250)},
                            but(all(u" 金　額"), B5, u"金　額"), all(12.0), all(true),
                            but(all(LT), TyB, LM)));
    d.push_back(textControl(PH, K::Label, all(u"Lbl備考"),
                            {g(9700, 3260, 921, 260), g(9300, 3260, 922, 283),
                             g(12827, 3260, 1275, 283), g(8140, 3255, 708, 250)},
                            but(but(all(u" 備　考"), TyC, u" 備　  考"), B5, u"備　考"), all(12.0),
                            all(true), but(all(LT), TyB, LM)));
    // The page group reads left to right by x: LblPage at 9142, cp at 9709, the slash at 10063 and
    // tcp at 10276. In the first slot this gives "Page : n / m".
    d.push_back(textControl(PH, K::Label, all(u"LblPage"),
                            {g(9142, 80, 567, 283), g(9142, 80, 567, 283), g(13394, 71, 567, 283),
                             g(4677, 425, 567, 284)},
                            all(u"Page :"), all(11.5), all(false), all(LT)));
    d.push_back(textControl(PH, K::Label, all(u"LblPageSrash"),
                            {g(10063, 80, 213, 213), g(10063, 80, 213, 213), g(14315, 71, 213, 212),
                             g(5598, 425, 213, 213)},
                            all(u"/"), all(11.5), all(false), all(LT)));
    // Only the page counter is right-aligned, so its number ends next to the slash whatever its
    // width.
    d.push_back(textControl(PH, K::PageCounter, all(u"cp"),
                            {g(9709, 80, 283, 213), g(9709, 80, 283, 213), g(13961, 71, 283, 212),
                             g(5244, 425, 284, 213)},
                            all(u""), all(11.5), all(false), all(RT)));
    d.push_back(textControl(PH, K::Field, all(u"tcp"),
                            {g(10276, 80, 354, 213), g(10276, 80, 354, 213), g(14528, 71, 354, 212),
                             g(5811, 425, 354, 213)},
                            all(u""), all(11.5), all(false), all(LT)));
}

// The detail: one order line.
void addDetail(std::vector<ControlDesign>& d) {
    // Detail: one order line. Its data source is the report's, not a control.
    d.push_back(textControl(
        DT, K::Field, all(u"txt品名"),
        {g(120, 30, 4620, 255), g(120, 30, 4500, 560), g(120, 30, 6600, 350), g(20, 0, 3970, 570)},
        all(u""), but(all(11.5), B5, 12.0), all(false), all(LM), u"品名"));
    // Type B and B5 give the item name two lines; a long name goes on to the second one.
    d.back().wordWrap = but(but(all(false), TyB, true), B5, true);
    // The quantity is bound to 数量 and shown with "#,##0.00", so 1234.5 prints as 1,234.50.
    d.push_back(textControl(DT, K::Field, all(u"txt数量"),
                            {g(4890, 30, 992, 283), g(4700, 30, 992, 560), g(6800, 0, 1305, 350),
                             g(4039, 0, 1063, 567)},
                            all(u""), all(12.0), all(false), all(RM), u"数量", u"#,##0.00"));
    // The unit is centred. Quantity, unit price and amount are right-aligned, and the two text
    // columns are left-aligned.
    d.push_back(textControl(
        DT, K::Field, all(u"txt単位"),
        {g(6024, 30, 567, 283), g(5811, 0, 567, 567), g(8200, 0, 580, 350), g(5173, 0, 567, 567)},
        all(u""), all(12.0), all(false), all(CM), u"単位"));
    d.push_back(textControl(DT, K::Field, all(u"txt単価"),
                            {g(6661, 30, 1134, 283), g(6449, 0, 1134, 567), g(8920, 0, 1489, 350),
                             g(5811, 0, 921, 567)},
                            all(u""), all(12.0), all(false), all(RM), u"単価", u"#,##0.00"));
    // The amount drops the decimals that quantity and unit price show, so 12345 prints as 12,345.
    d.push_back(textControl(DT, K::Field, all(u"txt金額"),
                            {g(7937, 30, 1290, 283), g(7650, 0, 1347, 567), g(10510, 0, 1276, 350),
                             g(6803, 0, 1063, 567)},
                            all(u""), all(12.0), all(false), all(RM), u"金額", u"#,##0"));
    // Line26 is the row's left border. Its length gives the row height in each layout, 330, 600,
    // 360 or 600, and the 600-high rows go with the taller txt品名 of the wrapping layouts.
    d.push_back(
        rule(DT, all(u"Line26"), {v(71, 0, 330), v(71, 0, 600), v(71, 0, 360), v(10, 0, 600)}));
    d.push_back(rule(DT, all(u"Line29"),
                     {v(4819, 0, 330), v(4660, 0, 600), v(6732, 0, 354), v(4020, 0, 600)}));
    d.push_back(rule(DT, all(u"Line30"),
                     {v(5940, 0, 330), v(5740, 0, 600), v(8160, 0, 354), v(5120, 0, 600)}));
    d.push_back(rule(DT, all(u"Line31"),
                     {v(6661, 0, 330), v(6400, 0, 600), v(8850, 0, 354), v(5780, 0, 600)}));
    d.push_back(rule(DT, all(u"Line32"),
                     {v(7850, 0, 330), v(7600, 0, 600), v(10450, 0, 354), v(6800, 0, 600)}));
    // Separator 金額 / 備考; in the B5 layout the right border of the row.
    d.push_back(rule(DT, all(u"Line33"),
                     {v(9283, 0, 330), v(9040, 0, 600), v(11835, 0, 354), v(9071, 0, 600)}));
    // The bottom rule of each line sits at that same row height, so consecutive lines stack into a
    // ruled table.
    d.push_back(rule(DT, all(u"Line25"),
                     {g(80, 330, 10870, 330), g(71, 600, 10500, 600), g(80, 354, 15100, 354),
                      g(10, 600, 9071, 600)}));
    // Right border of the row; in the B5 layout (as Line45) the separator 金額 / 備考.
    d.push_back(rule(DT, but(all(u"Line46"), B5, u"Line45"),
                     {v(10870, 0, 330), v(10488, 0, 600), v(15094, 0, 354), v(7900, 0, 600)}));
    // In B5 the remark drops to 10 point, below the other detail text, which fits its 1050-wide
    // box.
    d.push_back(textControl(DT, K::Field, all(u"txt備考"),
                            {g(9360, 30, 1380, 285), g(9100, 0, 1346, 567), g(11906, 0, 3118, 350),
                             g(7980, 0, 1050, 567)},
                            all(u""), but(all(11.5), B5, 10.0), all(false), all(LM), u"備考"));
}

// The page footer: the memo and the totals box.
void addPageFooter(std::vector<ControlDesign>& d) {
    // Page footer: the memo and the totals box.
    d.push_back(textControl(PF, K::Label, all(u"Lbl税抜計"),
                            {g(7960, 50, 992, 330), g(7583, 71, 992, 283), g(7300, 71, 992, 283),
                             g(6165, 30, 992, 354)},
                            all(u"税抜計"), all(14.5), all(false), all(LT)));
    // In the third slot the three totals labels share one row at y 71 (x 7300, 9992 and 12700).
    // The other slots stack them at y 50 or 71, 425 and 850.
    d.push_back(textControl(PF, K::Label, all(u"Lbl税計"),
                            {g(7960, 425, 992, 284), g(7583, 425, 992, 284), g(9992, 71, 992, 283),
                             g(6165, 425, 992, 284)},
                            all(u"消費税"), all(14.5), all(false), all(LT)));
    d.push_back(textControl(PF, K::Label, all(u"Lbl合計"),
                            {g(7960, 850, 992, 355), g(7583, 850, 992, 355), g(12700, 71, 850, 283),
                             g(6165, 855, 1350, 360)},
                            but(all(u"合　計"), B5, u"税込合計"), all(14.5), all(false), all(LT)));
    d.push_back(textControl(PF, K::Field, all(u"txtメモ"),
                            {g(135, 75, 7485, 1125), g(135, 75, 7485, 1125), g(135, 75, 6945, 765),
                             g(0, 71, 5953, 1134)},
                            all(u"Field1"), but(all(12.0), B5, 11.5), all(false), all(LT)));
    // The alignment is RM by default, RB in Type C and RT in B5. It is picked per layout to match
    // the row heights of each totals box.
    d.push_back(textControl(PF, K::Field, all(u"txt税抜計"),
                            {g(9150, 30, 1650, 320), g(8787, 20, 1630, 354), g(8362, 0, 1488, 354),
                             g(7441, 30, 1630, 354)},
                            all(u"Field1"), all(14.5), all(false),
                            but(but(all(RM), TyC, RB), B5, RT)));
    d.push_back(textControl(PF, K::Field, all(u"txt消費税"),
                            {g(9150, 425, 1650, 284), g(8787, 450, 1630, 284),
                             g(10984, 0, 1630, 354), g(7441, 425, 1630, 284)},
                            all(u"Field1"), all(14.5), all(false), but(all(RT), TyC, RB)));
    d.push_back(textControl(PF, K::Field, all(u"txt合計"),
                            {g(9150, 850, 1650, 355), g(8787, 850, 1630, 355),
                             g(13606, 0, 1630, 354), g(7441, 850, 1630, 355)},
                            all(u"Field1"), all(14.5), all(false), but(all(RT), TyC, RB)));
    d.push_back(frame(PF, u"Shape3",
                      {g(4394, 0, 3118, 1205), g(4394, 0, 3118, 1205), g(7087, 425, 8007, 355),
                       g(2835, 0, 3047, 1205)}));
    // Line42 and Line43 divide the stacked totals box into three rows between the label rows at
    // about 50, 425 and 850. Type C has one row and gets none.
    d.push_back(
        rule(PF, all(u"Line42"),
             {g(7750, 390, 10870, 390), g(7370, 390, 10488, 390), none, g(6024, 354, 9071, 354)}));
    d.push_back(
        rule(PF, all(u"Line43"),
             {g(7750, 790, 10870, 790), g(7370, 800, 10488, 800), none, g(6024, 780, 9071, 780)}));
    // Line44 splits labels from values. In the first slot it sits at 9030, between the labels
    // ending at 8952 and the fields starting at 9150.
    d.push_back(
        rule(PF, all(u"Line44"), {v(9030, 0, 1205), v(8646, 0, 1205), none, v(7583, 0, 1205)}));
    // The one-row totals box of the Type C layout.
    const std::pair<const char16_t*, int> tyC[] = {{u"Line47", 8320},
                                                   {u"Line48", 9900},
                                                   {u"Line49", 11000},
                                                   {u"Line50", 12640},
                                                   {u"Line51", 13606}};
    // Each rule exists only in the Type C slot and runs 400 down from the footer's top. It
    // separates that layout's one-row label and value cells at the listed x positions.
    for (const auto& [name, x] : tyC)
        d.push_back(rule(PF, all(name), {none, none, v(x, 0, 400), none}));
}

// The vector order is the order in which the controls are declared: header first, then detail,
// then footer.
std::vector<ControlDesign> makeDesign() {
    std::vector<ControlDesign> d;
    addPageHeader(d);
    addDetail(d);
    addPageFooter(d);
    return d;
}

} // namespace

const std::vector<ControlDesign>& orderDesign() {
    // A function-local static is built on the first call, and C++ makes that initialisation happen
    // once even across threads. Later calls return the same vector, which lives until the program
    // ends.
    static const std::vector<ControlDesign> design = makeDesign();
    return design;
}

} // namespace zemko::orderprint
