/*
 * Holds a section's controls in the order they were added and finds them by name. Each add
 * function builds one kind of control, sets its geometry or points, and passes it to the template
 * add, which refuses empty or already used names and takes ownership. The lookups compare names
 * without regard to case and cast to the requested kind only after checking kind(). controls()
 * hands out non-owning pointers in order.
 */
#include "platform/report/section.h"

#include "platform/report/error.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::report {

// A value outside the enum gives an empty string.
QString sectionName(SectionKind kind) {
    switch (kind) {
    case SectionKind::PageHeader:
        return u"PageHeader"_s;
    case SectionKind::Detail:
        return u"Detail"_s;
    case SectionKind::PageFooter:
        return u"PageFooter"_s;
    }
    return {};
}

template <typename T> T& Section::add(std::unique_ptr<T> control) {
    if (control->name().isEmpty())
        throw Error(name() + u": 名前のないコントロールは追加できません。");
    // this-> is needed because the parameter named control hides the member function. The check
    // ignores case, so "Total" and "total" clash.
    if (this->control(control->name()))
        throw Error(name() + u": コントロール " + control->name() + u" は既にあります。");
    // The reference is taken before the move, because moving empties the unique_ptr.
    T& ref = *control;
    m_controls.push_back(std::move(control));
    return ref;
}

Label& Section::addLabel(const QString& name, int left, int top, int width, int height,
                         const QString& caption) {
    auto label = std::make_unique<Label>(name);
    label->setGeometry(left, top, width, height);
    label->text = caption;
    return add(std::move(label));
}

Field& Section::addField(const QString& name, int left, int top, int width, int height,
                         const QString& dataField, const QString& outputFormat) {
    auto field = std::make_unique<Field>(name);
    field->setGeometry(left, top, width, height);
    field->dataField = dataField;
    field->outputFormat = outputFormat;
    return add(std::move(field));
}

PageCounter& Section::addPageCounter(const QString& name, int left, int top, int width,
                                     int height) {
    auto counter = std::make_unique<PageCounter>(name);
    counter->setGeometry(left, top, width, height);
    return add(std::move(counter));
}

Line& Section::addLine(const QString& name, int x1, int y1, int x2, int y2) {
    auto line = std::make_unique<Line>(name);
    line->setPoints(x1, y1, x2, y2);
    return add(std::move(line));
}

Frame& Section::addFrame(const QString& name, int left, int top, int width, int height) {
    auto frame = std::make_unique<Frame>(name);
    frame->setGeometry(left, top, width, height);
    return add(std::move(frame));
}

// A linear search that returns the first control whose name matches without regard to case, or
// null when none does.
Control* Section::control(QStringView name) const {
    for (const auto& c : m_controls) {
        if (c->name().compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
    }
    return nullptr;
}

// Every kind except Line and Frame counts as a text control.
TextControl* Section::textControl(QStringView name) const {
    Control* c = control(name);
    if (!c || c->kind() == ControlKind::Line || c->kind() == ControlKind::Frame)
        return nullptr;
    return static_cast<TextControl*>(c);
}

Label* Section::label(QStringView name) const {
    Control* c = control(name);
    return c && c->kind() == ControlKind::Label ? static_cast<Label*>(c) : nullptr;
}

Field* Section::field(QStringView name) const {
    Control* c = control(name);
    // A page counter is also returned here as a Field.
    if (c && (c->kind() == ControlKind::Field || c->kind() == ControlKind::PageCounter))
        return static_cast<Field*>(c);
    return nullptr;
}

Line* Section::line(QStringView name) const {
    Control* c = control(name);
    return c && c->kind() == ControlKind::Line ? static_cast<Line*>(c) : nullptr;
}

Frame* Section::frame(QStringView name) const {
    Control* c = control(name);
    return c && c->kind() == ControlKind::Frame ? static_cast<Frame*>(c) : nullptr;
}

// The pointers stay owned by the section and are valid only as long as the section holds the
// controls.
QList<Control*> Section::controls() const {
    QList<Control*> list;
    list.reserve(count());
    for (const auto& c : m_controls)
        list.append(c.get());
    return list;
}

} // namespace zemko::report
