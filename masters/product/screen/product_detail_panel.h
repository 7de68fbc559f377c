#pragma once

#include "masters/product/logic/product_detail.h"
#include "platform/ui/framed_panel.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace zemko::ui {
class ComboBox;
class NumberBox;
class TextBox;
} // namespace zemko::ui

namespace zemko::masters::product {

// Cn商品詳細: the framed panel "商品詳細" over the product list that holds one product. It knows
// its boxes only; the screen runs its buttons.
class Cn商品詳細 : public zemko::ui::FramedPanel {
public:
    explicit Cn商品詳細(QWidget* parent = nullptr);

    // The boxes as 登録 stores them.
    ProductDetail values() const;
    // Fills the boxes (詳細): the price is kept exactly as given, whatever its range.
    void setValues(const ProductDetail& product);
    // Clear商品詳細: name, unit, reading and category empty, unticked, price 0.
    void clearBoxes();
    // The category names the box offers.
    void setCategories(const QStringList& names);

    zemko::ui::TextBox* txt品名詳細;
    zemko::ui::ComboBox* cmb単位;
    zemko::ui::NumberBox* num単価;
    QCheckBox* Chk非課税;
    zemko::ui::TextBox* txtふりがな詳細;
    zemko::ui::ComboBox* cmb商品区分詳細;
    QPushButton* cmd閉じる詳細;
    QPushButton* cmd登録詳細;
    QPushButton* cmd削除詳細;
    QPushButton* cmdクリア詳細;
};

} // namespace zemko::masters::product
