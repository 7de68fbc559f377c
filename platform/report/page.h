#pragma once

#include "platform/report/controls.h"
#include "platform/report/page_settings.h"
#include "platform/report/section.h"

#include <QList>
#include <QPageLayout>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <variant>

namespace zemko::report {

// Page primitives: what a laid-out page consists of, in twips from the top-left corner of the
// sheet. Each keeps the name of the control and the section it came from.
struct TextItem {
    QString name;
    SectionKind section = SectionKind::Detail;
    QRect rect;
    QString text;
    Font font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    QColor color;
    bool wordWrap = false;
};

struct LineItem {
    QString name;
    SectionKind section = SectionKind::Detail;
    QPoint from;
    QPoint to;
    QColor color;
    int width = twipsPerLineWeight; // pen width in twips
    Qt::PenStyle style = Qt::SolidLine;
};

struct FrameItem {
    QString name;
    SectionKind section = SectionKind::Detail;
    QRect rect;
    QColor color;
    int width = twipsPerLineWeight;
    Qt::PenStyle style = Qt::SolidLine;
};

using PageItem = std::variant<TextItem, LineItem, FrameItem>;

// Where one printing of a section landed on the page.
struct Band {
    SectionKind section = SectionKind::Detail;
    int top = 0;
    int height = 0;
};

class Page {
public:
    int number = 0; // the page's number in the run (1 for the first page), removals aside
    QList<Band> bands;
    QList<PageItem> items; // in drawing order

    // The items that a control printed on this page, in drawing order (a detail control
    // prints once per row).
    QList<const TextItem*> texts(QStringView name) const;
    QList<const LineItem*> lines(QStringView name) const;
    QList<const FrameItem*> frames(QStringView name) const;
    // The first text item of that control; nullptr when it printed none.
    const TextItem* text(QStringView name) const;
    // Every non-empty text on the page in drawing order.
    QStringList allTexts() const;
    int bandCount(SectionKind section) const;
};

// The finished pages of a run. Pages are numbered from 0 here.
class Document {
public:
    QString title; // caption of the preview window, name of the print job

    QPageSize::PageSizeId paperSize = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QSize paperTwips() const { return PageSettings::paperTwips(paperSize, orientation); }
    // The sheet without margins: the pages are laid out on the whole sheet.
    QPageLayout pageLayout() const;

    int pageCount() const { return static_cast<int>(m_pages.size()); }
    bool isEmpty() const { return m_pages.isEmpty(); }
    // An index outside 0 .. pageCount() - 1 is refused with an Error.
    const Page& page(int index) const;
    Page& page(int index);
    const QList<Page>& pages() const { return m_pages; }
    // Removes the page at once; the pages after it move down by one.
    void removePage(int index);
    Page& appendPage();

private:
    void checkIndex(int index) const;
    QList<Page> m_pages;
};

} // namespace zemko::report
