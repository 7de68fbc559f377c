/*
 * Builds the detail panel from two row tables, with the price box and the tax box placed by hand
 * between them, and moves one product between those boxes and a ProductDetail. values reads the
 * boxes, setValues writes them, clearBoxes empties them and setCategories refills the category
 * choices. Only the controls live here; the buttons are public fields that the panel itself never
 * connects.
 */
#include "masters/product/screen/product_detail_panel.h"

#include "masters/product/logic/product_list_rules.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/number_box.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zemko::masters::product {

using namespace Qt::Literals::StringLiterals;
using zemko::ui::placeTwips;

namespace {

using zemko::ui::ControlKind;

// Above the price and the tax box.
const zemko::ui::FormRow upperRows[] = {
    {ControlKind::Label, u"Label商品詳細", u"商品詳細", {30, 30, 7035, 360}},
    {ControlKind::Label, u"Label品名", u"品　名", {180, 630, 1000, 315}},
    {ControlKind::TextBox, u"txt品名詳細", nullptr, {1200, 600, 4500, 375}},
    {ControlKind::Label, u"Label単位", u"単　位", {180, 1170, 1000, 315}},
    {ControlKind::ComboBox, u"cmb単位", nullptr, {1200, 1140, 1200, 360}},
    {ControlKind::Label, u"Label単価", u"単価", {2580, 1170, 540, 315}},
};

// Below them, then the buttons.
const zemko::ui::FormRow lowerRows[] = {
    {ControlKind::Label, u"Labelふりがな", u"ふりがな", {180, 1710, 1000, 315}},
    {ControlKind::TextBox, u"txtふりがな詳細", nullptr, {1200, 1680, 3300, 375}},
    {ControlKind::Label, u"Label商品区分", u"商品区分", {180, 2250, 1000, 315}},
    {ControlKind::ComboBox, u"cmb商品区分詳細", nullptr, {1200, 2220, 2400, 360}},
    {ControlKind::PushButton, u"cmd閉じる詳細", u"閉じる", {5880, 540, 1035, 540}},
    {ControlKind::PushButton, u"cmd登録詳細", u"登録", {5880, 1620, 1035, 540}},
    {ControlKind::PushButton, u"cmd削除詳細", u"削除", {5880, 2700, 1035, 540}},
    {ControlKind::PushButton, u"cmdクリア詳細", u"クリア", {4740, 2700, 1035, 540}},
};

} // namespace

Cn商品詳細::Cn商品詳細(QWidget* parent) : zemko::ui::FramedPanel(parent) {
    setObjectName(u"Cn商品詳細"_s);
    // A filled background keeps the list underneath from showing through, since the panel lies
    // over it.
    setAutoFillBackground(true);

    const zemko::ui::FormControls upper = zemko::ui::buildForm(this, upperRows);
    QLabel* heading = upper.get<QLabel>(u"Label商品詳細");
    heading->setAutoFillBackground(true);
    // The heading takes the highlight colours across nearly the whole panel, from 30 to 7065 of
    // 7095 twips.
    heading->setBackgroundRole(QPalette::Highlight);
    heading->setForegroundRole(QPalette::HighlightedText);
    heading->setIndent(6);
    txt品名詳細 = upper.get<zemko::ui::TextBox>(u"txt品名詳細");
    // The name takes no more bytes than col品名 holds, the same limit as the screen's search box.
    txt品名詳細->setMaxBytes(TextMaxBytes(col品名));
    cmb単位 = upper.get<zemko::ui::ComboBox>(u"cmb単位");
    // The price box starts at 3120, where the label 単価 (2580 plus 540) ends. It takes whole
    // numbers from -99999 to 99999, shown with thousands grouping and edited without separators.
    num単価 = new zemko::ui::NumberBox(this);
    num単価->setObjectName(u"num単価"_s);
    num単価->setRange(-99999, 99999);
    num単価->setDecimals(0);
    num単価->setDisplayPattern(u"#,###,###"_s);
    num単価->setEditPattern(u"####0"_s);
    placeTwips(num単価, 3120, 1140, 1380, 375);
    Chk非課税 = new QCheckBox(u"非課税"_s, this);
    Chk非課税->setObjectName(u"Chk非課税"_s);
    // The tax box starts at 4680, just past the price box's end at 4500 (3120 + 1380).
    placeTwips(Chk非課税, 4680, 1170, 1020, 315);

    const zemko::ui::FormControls lower = zemko::ui::buildForm(this, lowerRows);
    txtふりがな詳細 = lower.get<zemko::ui::TextBox>(u"txtふりがな詳細");
    txtふりがな詳細->setMaxBytes(TextMaxBytes(colふりがな));
    cmb商品区分詳細 = lower.get<zemko::ui::ComboBox>(u"cmb商品区分詳細");
    cmd閉じる詳細 = lower.get<QPushButton>(u"cmd閉じる詳細");
    cmd登録詳細 = lower.get<QPushButton>(u"cmd登録詳細");
    cmd削除詳細 = lower.get<QPushButton>(u"cmd削除詳細");
    cmdクリア詳細 = lower.get<QPushButton>(u"cmdクリア詳細");

    QWidget* order[] = {txt品名詳細, cmb単位,       num単価,     txtふりがな詳細, cmb商品区分詳細,
                        Chk非課税,   cmd閉じる詳細, cmd登録詳細, cmd削除詳細,     cmdクリア詳細};
    // These 10 controls give 9 links; the screen's tab chain links them again, in the same order,
    // as part of its own.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

// Each text comes straight from its box, and the price comes from the number box's value.
ProductDetail Cn商品詳細::values() const {
    ProductDetail p;
    p.品名 = txt品名詳細->text();
    p.単位 = cmb単位->text();
    p.単価 = num単価->value();
    p.非課税 = Chk非課税->isChecked();
    p.ふりがな = txtふりがな詳細->text();
    p.商品区分 = cmb商品区分詳細->text();
    return p;
}

void Cn商品詳細::setValues(const ProductDetail& p) {
    txt品名詳細->setText(p.品名);
    cmb単位->setText(p.単位);
    // An empty price puts Value::null in the box, not a number.
    num単価->setValue(p.単価.isEmpty() ? zemko::Value::null() : p.単価);
    Chk非課税->setChecked(p.非課税);
    txtふりがな詳細->setText(p.ふりがな);
    cmb商品区分詳細->setText(p.商品区分);
    // A long name shows from its beginning.
    for (zemko::ui::TextBox* box : {txt品名詳細, txtふりがな詳細})
        box->lineEdit()->setCursorPosition(0);
}

void Cn商品詳細::clearBoxes() {
    txt品名詳細->setText(QString());
    txtふりがな詳細->setText(QString());
    cmb商品区分詳細->setText(QString());
    cmb単位->setText(QString());
    Chk非課税->setChecked(false);
    // Unlike setValues with an empty price, this gives the box a default Currency and not null.
    num単価->setValue(zemko::Currency());
}

void Cn商品詳細::setCategories(const QStringList& names) {
    // The old items are removed before the new ones are added, and the text is then emptied so no
    // category stands chosen.
    cmb商品区分詳細->clear();
    cmb商品区分詳細->addItems(names);
    cmb商品区分詳細->setText(QString());
}

} // namespace zemko::masters::product
