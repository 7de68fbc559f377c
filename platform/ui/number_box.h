#pragma once

#include "platform/ui/pattern_box.h"

namespace zemko::ui {

// A number box for amounts and quantities. Its value is Null when the box is empty, otherwise
// a Currency (exact, the default, for money) or a Double, as valueType says.
//
// The user may type digits, grouping commas, one decimal point with at most decimals() digits
// after it, and a leading "-" when the range allows negatives (full-width digits and signs are
// taken as half-width). Any other character, and any number outside [minimum, maximum] that
// further typing could not bring back, is refused as it is typed; a number still short of the
// range when the box loses the focus (say "5" in a box from 10) is refused then. A value set
// by the program is kept as it is, also outside the range.
//
// Without the focus the box shows its value by displayPattern, with the focus by editPattern
// (platform/format/number_format.h; an empty pattern shows the plain number, such as "-1234.5").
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

protected:
    zemko::Value accept(const zemko::Value& value) const override;
    QString textFor(const zemko::Value& value, bool editing) const override;
    std::optional<zemko::Value> read(const QString& text) const override;

private:
    friend class NumberValidator;
    zemko::Value typed(double v) const;

    ValueType m_type = ValueType::Currency;
    double m_min;
    double m_max;
    int m_decimals = 0;
    QString m_displayPattern;
    QString m_editPattern;
};

} // namespace zemko::ui
