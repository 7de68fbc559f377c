#pragma once

// The order screen's print panel: the paper choice, the three print switches, preview, print
// and cancel. The order screen embeds it (hidden), opens it from its cmd印刷 button with open(),
// and hands it its current values through the values provider.

#include "order/print/layout_procedures.h"
#include "platform/ui/framed_panel.h"

#include <QPointer>
#include <functional>

class QCheckBox;
class QPushButton;

namespace zemko::ui {
class ComboBox;
}

namespace zemko::order {

class Cn印刷選択 : public zemko::ui::FramedPanel {
public:
    explicit Cn印刷選択(QWidget* parent = nullptr);

    // Gives the order screen's values at the moment of a preview or print.
    void setValuesProvider(std::function<OrderPrintValues()> provider) {
        m_values = std::move(provider);
    }
    // Where the focus goes after a preview or print (the supplier combo) and after cancel (the
    // line grid).
    void setFocusAfterPrint(QWidget* widget) { m_focusAfterPrint = widget; }
    void setFocusAfterCancel(QWidget* widget) { m_focusAfterCancel = widget; }

    // cmd印刷: all three switches ticked, the four papers listed, the paper setting chosen, the
    // panel shown.
    void open();

    // The button handlers (also what a click does).
    void cmdプレビュー_Click() { printOrPreview(true); }
    void cmd印刷実行_Click() { printOrPreview(false); }
    void cmd印刷選択キャンセル_Click();

    zemko::ui::ComboBox* cmb用紙選択() const { return m_paper; }
    QCheckBox* chk日付印刷() const { return m_date; }
    QCheckBox* chk単価印刷() const { return m_price; }
    QCheckBox* chk金額印刷() const { return m_amount; }

    // The result of the last preview or print (tests).
    const OrderPrintResult& lastResult() const { return m_last; }

private:
    void printOrPreview(bool preview);
    void closeAndFocus(QWidget* target);

    zemko::ui::ComboBox* m_paper = nullptr;
    QCheckBox* m_date = nullptr;
    QCheckBox* m_price = nullptr;
    QCheckBox* m_amount = nullptr;
    QPushButton* m_preview = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_cancel = nullptr;

    std::function<OrderPrintValues()> m_values;
    QPointer<QWidget> m_focusAfterPrint;
    QPointer<QWidget> m_focusAfterCancel;
    OrderPrintResult m_last;
};

} // namespace zemko::order
