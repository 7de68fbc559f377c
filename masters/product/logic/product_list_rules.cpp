/*
 * Maps the 小数 setting to the price pattern and gives the per-column input rules that the product
 * grid applies when its columns are built.
 */
#include "masters/product/logic/product_list_rules.h"

namespace zemko::masters::product {

using namespace Qt::Literals::StringLiterals;

QString PricePattern(QStringView 小数) {
    return 小数 == u"使用しない" ? u"#,###"_s : u"standard"_s;
}

bool ImeOpenIn(int column) {
    return column != colチェック && column != col単価 && column != col非課税;
}

int TextMaxBytes(int column) {
    switch (column) {
    case col品名:
        return 50;
    case col単位:
    case colふりがな:
    case col商品区分:
        return 255;
    // チェック, 単価 and 非課税 all land here and get 0.
    default:
        return 0;
    }
}

} // namespace zemko::masters::product
