/*
 * A hidden panel on the order screen where the user picks a paper and three print switches, then
 * previews or prints through SetPrnData. open() resets the switches and the paper list and shows
 * the panel. A preview or print writes the switches into PrnData, maps the paper text to a layout,
 * prints with the values from the provider, hides the panel, moves the focus and reports at most
 * one failure. lastResult keeps what the last attempt returned.
 */
#include "order/screen/print_panel.h"

#include "platform/error/error.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/grid/grid_actions.h"
#include "platform/ui/message_presenter.h"
#include "shell/shared_module.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace zemko::order {

namespace {

QPushButton* button(QWidget* parent, const char16_t* name, const char16_t* caption,
                    const char16_t* toolTip) {
    auto* b = new QPushButton(QString::fromUtf16(caption), parent);
    b->setObjectName(QString::fromUtf16(name));
    b->setToolTip(QString::fromUtf16(toolTip));
    // Off, so a focused button does not also become the default button that Return presses.
    b->setAutoDefault(false);
    return b;
}

QCheckBox* checkBox(QWidget* parent, const char16_t* name, const char16_t* caption) {
    auto* c = new QCheckBox(QString::fromUtf16(caption), parent);
    c->setObjectName(QString::fromUtf16(name));
    return c;
}

} // namespace

Cn印刷選択::Cn印刷選択(QWidget* parent) : zemko::ui::FramedPanel(parent) {
    setObjectName(u"Cn印刷選択"_s);

    auto* paperLabel = new QLabel(u"用紙選択"_s, this);
    paperLabel->setObjectName(u"lbl用紙選択"_s);
    m_paper = new zemko::ui::ComboBox(this);
    m_paper->setObjectName(u"cmb用紙選択"_s);
    // The paper is chosen from the list only: typed characters and Delete are dropped.
    m_paper->setTypingIgnored(true);
    connect(m_paper, &zemko::ui::ComboBox::keyPress, this,
            [](zemko::ui::KeyPressArgs& key) { key.discard = true; });
    // Delete is dropped here as well as typed characters, so the chosen paper cannot be erased
    // from the keyboard.
    connect(m_paper, &zemko::ui::ComboBox::keyDown, this, [](zemko::ui::KeyDownArgs& key) {
        if (key.key == Qt::Key_Delete)
            key.discard = true;
    });

    m_date = checkBox(this, u"chk日付印刷", u"日付を印刷");
    m_price = checkBox(this, u"chk単価印刷", u"単価を印刷");
    m_amount = checkBox(this, u"chk金額印刷", u"金額を印刷");

    m_preview = button(this, u"cmdプレビュー", u"ﾌﾟﾚﾋﾞｭｰ",
                       u"実際に印刷される印刷情報を一度画面に表示します。"
                       u"表示後にプリンタ出力も可能です");
    m_print = button(this, u"cmd印刷実行", u"印刷", u"印刷を実行します。");
    m_cancel = button(this, u"cmd印刷選択キャンセル", u"キャンセル", u"印刷サブフォームを閉じます");
    // The reports read the lines from the screen's grid table: a line the grid could not write
    // would be missing from the paper, so preview and print wait for it.
    zemko::ui::connectAfterGridRows(m_preview, this, [this] { cmdプレビュー_Click(); });
    zemko::ui::connectAfterGridRows(m_print, this, [this] { cmd印刷実行_Click(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { cmd印刷選択キャンセル_Click(); });
    zemko::ui::setReadsNoGridRows(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(paperLabel);
    layout->addWidget(m_paper);
    layout->addWidget(m_date);
    layout->addWidget(m_price);
    layout->addWidget(m_amount);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_preview);
    buttons->addWidget(m_print);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    // The panel stays hidden until open().
    hide();
}

void Cn印刷選択::open() {
    for (QCheckBox* c : {m_date, m_price, m_amount})
        c->setChecked(true);
    // Cleared first so that repeated opens do not list the four papers twice.
    m_paper->clear();
    for (const char16_t* paper : {u"A4白紙", u"A4白紙 Type B", u"A4白紙 Type C", u"B5白紙"})
        m_paper->addItem(QString::fromUtf16(paper));
    // A stored paper that is none of the four makes preview and print do nothing but close the
    // panel, with no notice, since m_last stays a default result whose data did not fail.
    m_paper->setText(zemko::shell::CompanySettings.印刷用紙.toString());
    show();
    raise();
}

void Cn印刷選択::printOrPreview(bool preview) {
    using zemko::shell::PrnData;
    // The switches are written here because fillPrintData leaves these three fields as they are.
    PrnData.日付印刷 = m_date->isChecked();
    PrnData.単価印刷 = m_price->isChecked();
    PrnData.金額印刷 = m_amount->isChecked();

    // Reset so that a paper that maps to no layout does not leave the previous result in
    // lastResult.
    m_last = {};
    std::optional<QString> failure;
    zemko::orderprint::OrderLayoutId layout{};
    if (layoutForPaper(m_paper->text(), layout)) {
        // A preview or print that fails leaves the screen and the stored data as they are and
        // says so; it never ends the program.
        try {
            // Without a provider the print goes on with empty values.
            const OrderPrintValues values = m_values ? m_values() : OrderPrintValues{};
            m_last = SetPrnData(layout, values, preview, window());
        } catch (const zemko::Error& e) {
            failure = e.message();
        } catch (const std::exception& e) {
            failure = QString::fromLocal8Bit(e.what());
        }
    }
    // The panel closes before any notice, whether the print worked or not.
    closeAndFocus(m_focusAfterPrint);
    // A thrown failure takes precedence: a printer error shows PrintFailedText with its message,
    // and only a print that ran shows the data's own notice, for example lines that could not be
    // read.
    if (failure)
        zemko::ui::showFailure(QString::fromUtf16(PrintFailedText), *failure);
    else if (!m_last.data)
        zemko::ui::showFailure(*m_last.data.failure());
}

void Cn印刷選択::cmd印刷選択キャンセル_Click() {
    closeAndFocus(m_focusAfterCancel);
}

void Cn印刷選択::closeAndFocus(QWidget* target) {
    hide();
    // A QPointer target that has been destroyed is null and is skipped.
    if (target)
        target->setFocus();
}

} // namespace zemko::order
