#pragma once

#include "platform/ui/pattern_box.h"

#include <QFont>

namespace zemko::ui {

// A number box for amounts and quantities. Its value is Null when the box is empty, otherwise
// a Currency (exact, the default, for money) or a Double, as valueType says.
//
// The user types (or pastes) a number: digits, at most decimals() digits after a decimal point
// (none in a box of whole numbers; zeros at the end do not count), and a leading sign. A comma
// only separates thousands ("1,234", "12,345,678"): "1,5" is no number, not 15. Full-width
// digits and signs are taken as half-width as they are typed; line breaks at either end of a
// paste are left out. Whatever is typed stays in the box as typed: the box holds the number only
// when the whole text is one within [minimum, maximum], and otherwise the value it held before.
// Text that is no such number when the user leaves the box or presses Enter is refused: the box
// tells the user what it takes ("入力注意"), goes back to the value it held before, and keeps the
// focus. So a number is never made of the digits on both sides of a character the box cannot
// take. A value set by the program is kept as it is, also outside the range.
//
// Without the focus the box shows its value by displayPattern, with the focus by editPattern
// (platform/format/number_format.h; an empty pattern shows the plain number, such as "-1234.5").
// A shown number wider than the box is drawn condensed, so that no digit is lost at its edge.
class NumberBox : public PatternBox {
    Q_OBJECT
public:
    enum class ValueType { Currency, Double };

    explicit NumberBox(QWidget* parent = nullptr);

    ValueType valueType() const { return m_type; }
    // Converts the value held to the new type.
    void setValueType(ValueType type);

    double minimum() const { return m_min; }
    double maximum() const { return m_max; }
    void setRange(double minimum, double maximum);

    // How many digits the user may type after the decimal point (0: whole numbers).
    int decimals() const { return m_decimals; }
    void setDecimals(int decimals);

    QString displayPattern() const { return m_displayPattern; }
    void setDisplayPattern(const QString& pattern);
    QString editPattern() const { return m_editPattern; }
    void setEditPattern(const QString& pattern);

    // The text of the notice that refuses a typed text: the range and the decimals taken.
    QString refusalText() const;

protected:
    zemko::Value accept(const zemko::Value& value) const override;
    QString textFor(const zemko::Value& value, bool editing) const override;
    std::optional<zemko::Value> read(const QString& text) const override;
    void refused() override;
    void textShown() override;
    void changeEvent(QEvent* e) override;

private:
    zemko::Value typed(double v) const;
    int textRoom() const;

    ValueType m_type = ValueType::Currency;
    double m_min;
    double m_max;
    int m_decimals = 0;
    QString m_displayPattern;
    QString m_editPattern;
    // The font the box was given; the box draws a shown number that does not fit condensed.
    QFont m_ownFont;
    bool m_fitting = false;
};

} // namespace zemko::ui
