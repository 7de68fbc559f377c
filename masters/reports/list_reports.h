#pragma once

class QWidget;

namespace zemko::masters {

// Lays the supplier list (rpt仕入先情報) out from w仕入先マスタ of the work database, with the
// date style of the settings, today's date and ListPrintCount, and shows it in a preview window.
// A report that cannot be made shows the failure notice "印刷できませんでした。".
void PreviewSupplierList(QWidget* parent);
// The same for the product list (rpt商品情報) from w商品マスタ, prices by the setting 小数.
void PreviewProductList(QWidget* parent);

} // namespace zemko::masters
