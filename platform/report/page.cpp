/*
 * Converts paper sizes to twips, finds a page's items by control name and guards a Document's page
 * list by index. Name lookups scan the items in drawing order and compare names without letter
 * case. page and removePage go through checkIndex, which throws an Error for an index outside 0 ..
 * pageCount() - 1.
 */
#include "platform/report/page.h"

#include "platform/report/error.h"

#include <QMarginsF>

using namespace Qt::Literals::StringLiterals;

namespace zemko::report {

QSize PageSettings::paperTwips(QPageSize::PageSizeId paperSize,
                               QPageLayout::Orientation orientation) {
    // There are 25.4 mm to the inch, so A4 at 210 × 297 mm gives qRound(11905.5…) ×
    // qRound(16837.8…) = 11906 × 16838 twips.
    const QSizeF mm = QPageSize(paperSize).size(QPageSize::Millimeter);
    const QSize twips(qRound(mm.width() * twipsPerInch / 25.4),
                      qRound(mm.height() * twipsPerInch / 25.4));
    // Landscape swaps width and height, so A4 becomes 16838 × 11906.
    return orientation == QPageLayout::Landscape ? twips.transposed() : twips;
}

namespace {

template <typename T> QList<const T*> itemsNamed(const QList<PageItem>& items, QStringView name) {
    QList<const T*> found;
    for (const PageItem& item : items) {
        // std::get_if yields nullptr for the other alternatives, so only items of type T are
        // collected.
        if (const T* t = std::get_if<T>(&item);
            t && t->name.compare(name, Qt::CaseInsensitive) == 0)
            found.append(t);
    }
    return found;
}

} // namespace

QList<const TextItem*> Page::texts(QStringView name) const {
    return itemsNamed<TextItem>(items, name);
}

QList<const LineItem*> Page::lines(QStringView name) const {
    return itemsNamed<LineItem>(items, name);
}

QList<const FrameItem*> Page::frames(QStringView name) const {
    return itemsNamed<FrameItem>(items, name);
}

const TextItem* Page::text(QStringView name) const {
    const QList<const TextItem*> found = texts(name);
    return found.isEmpty() ? nullptr : found.first();
}

QStringList Page::allTexts() const {
    QStringList list;
    for (const PageItem& item : items) {
        if (const auto* t = std::get_if<TextItem>(&item); t && !t->text.isEmpty())
            list.append(t->text);
    }
    return list;
}

int Page::bandCount(SectionKind section) const {
    int n = 0;
    for (const Band& b : bands)
        n += b.section == section ? 1 : 0;
    return n;
}

QPageLayout Document::pageLayout() const {
    return QPageLayout(QPageSize(paperSize), orientation, QMarginsF(0, 0, 0, 0));
}

void Document::checkIndex(int index) const {
    if (index < 0 || index >= pageCount())
        throw Error(u"ページ %1 はありません（ページ数 %2）。"_s.arg(index).arg(pageCount()));
}

const Page& Document::page(int index) const {
    checkIndex(index);
    return m_pages.at(index);
}

Page& Document::page(int index) {
    checkIndex(index);
    return m_pages[index];
}

void Document::removePage(int index) {
    checkIndex(index);
    m_pages.removeAt(index);
}

Page& Document::appendPage() {
    // The returned reference points into the list, so a later append or removal may leave it
    // dangling.
    m_pages.append(Page{});
    return m_pages.last();
}

} // namespace zemko::report
