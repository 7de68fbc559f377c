#pragma once

#include "platform/report/controls.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

namespace zemko::report {

enum class SectionKind { PageHeader, Detail, PageFooter };

// "PageHeader", "Detail", "PageFooter".
QString sectionName(SectionKind kind);

// A band of the report: its height and its controls in stored order, which is also the order in
// which they are drawn. Control names are unique within a section; lookups ignore letter case.
class Section {
public:
    explicit Section(SectionKind kind) : m_kind(kind) {}
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;

    SectionKind kind() const { return m_kind; }
    QString name() const { return sectionName(m_kind); }

    int height = 0; // twips

    // Each adds a control at the end of the stored order; a name that the section already
    // holds is refused with an Error.
    Label& addLabel(const QString& name, int left, int top, int width, int height,
                    const QString& caption = {});
    Field& addField(const QString& name, int left, int top, int width, int height,
                    const QString& dataField = {}, const QString& outputFormat = {});
    PageCounter& addPageCounter(const QString& name, int left, int top, int width, int height);
    Line& addLine(const QString& name, int x1, int y1, int x2, int y2);
    Frame& addFrame(const QString& name, int left, int top, int width, int height);

    // nullptr when the section has no control of that name (or, for the typed lookups, when
    // it is of another kind).
    Control* control(QStringView name) const;
    TextControl* textControl(QStringView name) const;
    Label* label(QStringView name) const;
    Field* field(QStringView name) const; // also finds page counters
    Line* line(QStringView name) const;
    Frame* frame(QStringView name) const;

    int count() const { return static_cast<int>(m_controls.size()); }
    Control& at(int index) const { return *m_controls.at(static_cast<std::size_t>(index)); }
    QList<Control*> controls() const;

private:
    template <typename T> T& add(std::unique_ptr<T> control);

    SectionKind m_kind;
    std::vector<std::unique_ptr<Control>> m_controls;
};

} // namespace zemko::report
