#include "masters/product/screen/product_detail_panel.h"

#include "masters/product/logic/product_list_rules.h"
#include "platform/ui/combo_box.h"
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

QLabel* label(QWidget* parent, const QString& name, const QString& caption, int left, int top,
              int width, int height) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    placeTwips(l, left, top, width, height);
    return l;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, int left,
                    int top) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    placeTwips(b, left, top, 1035, 540);
    return b;
}

} // namespace

Cn商品詳細::Cn商品詳細(QWidget* parent) : zemko::ui::FramedPanel(parent) {
    setObjectName(u"Cn商品詳細"_s);
    setAutoFillBackground(true);

    QLabel* heading = label(this, u"Label商品詳細"_s, u"商品詳細"_s, 30, 30, 7035, 360);
    heading->setAutoFillBackground(true);
    heading->setBackgroundRole(QPalette::Highlight);
    heading->setForegroundRole(QPalette::HighlightedText);
    heading->setIndent(6);

    label(this, u"Label品名"_s, u"品　名"_s, 180, 630, 1000, 315);
    txt品名詳細 = new zemko::ui::TextBox(this);
    txt品名詳細->setObjectName(u"txt品名詳細"_s);
    txt品名詳細->setMaxBytes(TextMaxBytes(col品名));
    placeTwips(txt品名詳細, 1200, 600, 4500, 375);

    label(this, u"Label単位"_s, u"単　位"_s, 180, 1170, 1000, 315);
    cmb単位 = new zemko::ui::ComboBox(this);
    cmb単位->setObjectName(u"cmb単位"_s);
    placeTwips(cmb単位, 1200, 1140, 1200, 360);
    label(this, u"Label単価"_s, u"単価"_s, 2580, 1170, 540, 315);
    num単価 = new zemko::ui::NumberBox(this);
    num単価->setObjectName(u"num単価"_s);
    num単価->setRange(-99999, 99999);
    num単価->setDecimals(0);
    num単価->setDisplayPattern(u"#,###,###"_s);
    num単価->setEditPattern(u"####0"_s);
    placeTwips(num単価, 3120, 1140, 1380, 375);
    Chk非課税 = new QCheckBox(u"非課税"_s, this);
    Chk非課税->setObjectName(u"Chk非課税"_s);
    placeTwips(Chk非課税, 4680, 1170, 1020, 315);

    label(this, u"Labelふりがな"_s, u"ふりがな"_s, 180, 1710, 1000, 315);
    txtふりがな詳細 = new zemko::ui::TextBox(this);
    txtふりがな詳細->setObjectName(u"txtふりがな詳細"_s);
    txtふりがな詳細->setMaxBytes(TextMaxBytes(colふりがな));
    placeTwips(txtふりがな詳細, 1200, 1680, 3300, 375);

    label(this, u"Label商品区分"_s, u"商品区分"_s, 180, 2250, 1000, 315);
    cmb商品区分詳細 = new zemko::ui::ComboBox(this);
    cmb商品区分詳細->setObjectName(u"cmb商品区分詳細"_s);
    placeTwips(cmb商品区分詳細, 1200, 2220, 2400, 360);

    cmd閉じる詳細 = button(this, u"cmd閉じる詳細"_s, u"閉じる"_s, 5880, 540);
    cmd登録詳細 = button(this, u"cmd登録詳細"_s, u"登録"_s, 5880, 1620);
    cmd削除詳細 = button(this, u"cmd削除詳細"_s, u"削除"_s, 5880, 2700);
    cmdクリア詳細 = button(this, u"cmdクリア詳細"_s, u"クリア"_s, 4740, 2700);

    QWidget* order[] = {txt品名詳細, cmb単位,       num単価,     txtふりがな詳細, cmb商品区分詳細,
                        Chk非課税,   cmd閉じる詳細, cmd登録詳細, cmd削除詳細,     cmdクリア詳細};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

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
    num単価->setValue(zemko::Currency());
}

void Cn商品詳細::setCategories(const QStringList& names) {
    cmb商品区分詳細->clear();
    cmb商品区分詳細->addItems(names);
    cmb商品区分詳細->setText(QString());
}

} // namespace zemko::masters::product
