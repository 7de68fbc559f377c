#pragma once

#include "platform/db/value.h"

#include <QColor>
#include <QString>
#include <QStringView>
#include <Qt>

// Controls of a banded report. Every length is in twips (1440 to the inch, 20 to the point),
// relative to the top-left corner of the section that holds the control.
namespace zemko::report {

using namespace Qt::Literals::StringLiterals;

inline constexpr int twipsPerInch = 1440;
inline constexpr int twipsPerPoint = 20;
// A line of weight 1 is one pixel of a 96-dpi screen wide; weight n is n times that.
inline constexpr int twipsPerLineWeight = 15;

struct Font {
    QString family = u"ＭＳ Ｐゴシック"_s;
    double size = 9.0; // points; fractions allowed
    bool bold = false;

    bool operator==(const Font&) const = default;
};

enum class ControlKind { Label, Field, PageCounter, Line, Frame };

class Control {
public:
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    ControlKind kind() const { return m_kind; }
    const QString& name() const { return m_name; }

    bool visible = true;

protected:
    Control(ControlKind kind, const QString& name) : m_kind(kind), m_name(name) {}

private:
    ControlKind m_kind;
    QString m_name;
};

// A box that prints a text: labels, fields and the page counter. A text with line breaks
// prints one line per break; what does not fit the box is cut off at its edges, except a text of
// one line, which is drawn narrower (and, if need be, smaller) until it fits, or, not being a
// number, is cut with "…" where it would become illegible (text_fit.h).
class TextControl : public Control {
public:
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    QString text; // a label's caption, a field's text
    Font font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    QColor color = QColor(Qt::black);
    // Breaks lines that are wider than the box (off: they are cut off at the box's edge).
    bool wordWrap = false;
    // In the detail section: the box grows downwards to hold every line of its text at its
    // font, and the row grows with it; what lies below the box moves down by the same amount.
    // A line wider than the box goes on on the next line, broken between two characters.
    bool canGrow = false;

    void move(int newLeft, int newTop) {
        left = newLeft;
        top = newTop;
    }
    void setGeometry(int newLeft, int newTop, int newWidth, int newHeight) {
        left = newLeft;
        top = newTop;
        width = newWidth;
        height = newHeight;
    }

protected:
    using Control::Control;
};

class Label final : public TextControl {
public:
    explicit Label(const QString& name) : TextControl(ControlKind::Label, name) {}
};

// A text that the run writes, or, with a data field, the current row's value of that column
// formatted by the output format (a number pattern of platform/format for numbers, a date
// pattern for dates). The detail section's bound fields are set from every row before the
// row's format event; a field's text can be overwritten afterwards.
class Field : public TextControl {
public:
    explicit Field(const QString& name) : TextControl(ControlKind::Field, name) {}

    QString dataField;    // column of the report's data source; empty for an unbound field
    QString outputFormat; // empty: numbers and dates print plainly

    const zemko::Value& value() const { return m_value; }
    // Sets the value and writes it into the text under the output format.
    void setValue(const zemko::Value& value);

protected:
    Field(ControlKind kind, const QString& name) : TextControl(kind, name) {}

private:
    zemko::Value m_value;
};

// A field that counts the pages of the run: at the start of every page the run sets its value
// to the number of that page, 1 for the first page.
class PageCounter final : public Field {
public:
    explicit PageCounter(const QString& name) : Field(ControlKind::PageCounter, name) {
        alignment = Qt::AlignRight | Qt::AlignTop;
    }
};

// A straight rule from (x1, y1) to (x2, y2).
class Line final : public Control {
public:
    explicit Line(const QString& name) : Control(ControlKind::Line, name) {}

    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    QColor color = QColor(Qt::black);
    int weight = 1; // 1 is the thinnest rule
    Qt::PenStyle style = Qt::SolidLine;

    void setPoints(int newX1, int newY1, int newX2, int newY2) {
        x1 = newX1;
        y1 = newY1;
        x2 = newX2;
        y2 = newY2;
    }
};

// A rectangle outline, not filled.
class Frame final : public Control {
public:
    explicit Frame(const QString& name) : Control(ControlKind::Frame, name) {}

    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    QColor color = QColor(Qt::black);
    int weight = 1;
    Qt::PenStyle style = Qt::SolidLine;

    void setGeometry(int newLeft, int newTop, int newWidth, int newHeight) {
        left = newLeft;
        top = newTop;
        width = newWidth;
        height = newHeight;
    }
};

} // namespace zemko::report
