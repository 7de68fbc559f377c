#pragma once

// The stored design of the four order report layouts, held as data. The four share one design:
// the same sections and controls under the same roles; they differ only in the values below.
// One report routine (order_report.h) builds a report from a layout and runs it.

#include "platform/report/section.h"

#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <Qt>
#include <array>
#include <vector>

namespace zemko::orderprint {

// The four layouts, in the order of the paper choices of the order screen.
enum class OrderLayoutId { HA4 = 0, HA4B = 1, HA4C = 2, HB5 = 3 };
inline constexpr int orderLayoutCount = 4;

template <typename T> using PerLayout = std::array<T, orderLayoutCount>;

enum class DesignKind { Label, Field, PageCounter, Line, Frame };

// One control of the design, with its value in each of the four layouts. Labels, fields and
// frames: left, top, width, height; rules: x1, y1, x2, y2. A layout that lacks the control has
// `present` false there.
struct DesignBox {
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;
    bool present = false;
};

struct ControlDesign {
    zemko::report::SectionKind section;
    DesignKind kind;
    PerLayout<QString> name; // a few controls are named differently in the B5 layout
    PerLayout<DesignBox> box;
    PerLayout<QString> text; // caption or placeholder
    PerLayout<double> size;  // points
    PerLayout<bool> bold;
    PerLayout<Qt::Alignment> alignment;
    PerLayout<int> weight; // rules: 1 is the thinnest
    QString dataField;     // bound detail fields: the column of w明細
    QString outputFormat;
    // Texts wider than the box go on to a next line (boxes two lines high); otherwise they are
    // cut off at the box's edge.
    PerLayout<bool> wordWrap;
};

// A rule or frame moved by the run: x1, y1, x2, y2 (rules) or left, top, width, height.
struct Placement {
    QString name;
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;
};

// A text control moved by the run (left only, or left and top).
struct TextPlacement {
    QString name;
    int left = 0;
};

// Where the page-number group stands: one top for all four, and the four lefts in the order
// LblPage, cp, LblPageSrash, tcp.
struct PageGroup {
    int top = 0;
    std::array<int, 4> left{};
};

// The per-layout values of the run: paper, margins, section heights, row limits, and the
// places the run moves controls to.
struct OrderLayout {
    OrderLayoutId id;
    QString reportName;  // "rpt発注書", ...
    QString code;        // 型番 of 印刷情報: "HA4", ...
    QString paperChoice; // the paper text of the order screen: "A4白紙", ...
    QString caption;     // title of the preview window
    int printWidth = 0;

    // The stored section heights (the run replaces them before the first page).
    int storedHeaderHeight = 0;
    int storedDetailHeight = 0;
    int storedFooterHeight = 0;

    QPageSize::PageSizeId paper = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int leftMarginBase = 0;
    int topMarginBase = 0;
    int rightMargin = 0;
    int bottomMargin = 0;
    int detailHeight = 0;
    int firstHeaderHeight = 0;
    int firstFooterHeight = 0;
    int firstPageLines = 0;
    int nextPageLines = 0;

    // Placed at report start (rules as x1, y1, x2, y2; frames as left, top, width, height).
    std::vector<Placement> startFrames;
    std::vector<Placement> startRules;
    std::vector<TextPlacement> startTexts; // left only

    // Page one's header.
    PageGroup firstPageGroup;
    std::vector<Placement> firstPageFrames; // only the B5 layout places its frames here

    // Later pages: the page-number group (none: it stays where page one put it) and the
    // column-heading band.
    bool movesPageGroupOnLaterPages = true;
    PageGroup laterPageGroup;
    int laterBandLeft = 0;
    int laterBandWidth = 0;
    std::array<int, 5> laterSeparatorX{};

    // Names that differ between the layouts.
    QString titleLabel;               // Lblタイトル / lblタイトル
    QString bandSeparator5;           // the heading band's separator 金額 / 備考
    std::vector<QString> footerRules; // the rules of the totals box

    // Item-name font size: 0 leaves the layout's own size; otherwise `itemNameSize`, or
    // `itemNameLongSize` when the name is longer than 40 Shift-JIS bytes.
    double itemNameSize = 0;
    double itemNameLongSize = 0;
};

const OrderLayout& orderLayout(OrderLayoutId id);
// The control catalogue in stored (drawing) order.
const std::vector<ControlDesign>& orderDesign();

// The later-page band: top 800, height 370, headings 80 below the band top; the later page
// header is 1170 high and the later page footer 800.
inline constexpr int laterBandTop = 800;
inline constexpr int laterBandHeight = 370;
inline constexpr int laterHeadingTop = 880;
inline constexpr int laterHeaderHeight = 1170;
inline constexpr int laterFooterHeight = 800;

// An item name longer than this (in Shift-JIS bytes) prints in the smaller size.
inline constexpr int itemNameMaxBytes = 40;

} // namespace zemko::orderprint
