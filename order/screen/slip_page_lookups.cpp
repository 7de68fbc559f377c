// The slip page's lookup buttons: the supplier, product, linked product and postal lookups.
// Each click runs one lookup of a component and puts the choice into the screen; a component
// that cannot be created changes nothing and shows nothing.
#include "lookups/client/lookup_client.h"
#include "order/screen/slip_page.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid_actions.h"
#include "platform/ui/text_box.h"
#include "shell/shared_module.h"
#include "shell/show_msg.h"

#include <QFileInfo>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace zemko::order {

void SlipPage::connectLookups() {
    connect(cmd顧客参照, &QPushButton::clicked, this, &SlipPage::cmd顧客参照Click);
    connect(cmd商品参照, &QPushButton::clicked, this,
            [this] { productLookup(zemko::shell::DataDBPath); });
    connect(cmd商品リンク参照, &QPushButton::clicked, this, &SlipPage::cmd商品リンク参照Click);
    connect(cmd郵便, &QPushButton::clicked, this,
            [this] { (void)zemko::lookups::FillPostalAddress(txt仕入先情報); });
    // A product chosen goes into the current line as an edit of it; nothing reads w明細 back.
    for (QPushButton* lookup : {cmd顧客参照, cmd商品参照, cmd商品リンク参照, cmd郵便}) {
        lookup->setEnabled(true);
        zemko::ui::setReadsNoGridRows(lookup);
    }
}

// The chosen name goes into the supplier box; its details follow when the focus leaves it.
void SlipPage::cmd顧客参照Click() {
    if (const auto name = zemko::lookups::SupplierLookup(zemko::shell::DataDBPath))
        cmb仕入先名->setText(*name);
    cmb仕入先名->setFocus(Qt::OtherFocusReason);
}

void SlipPage::cmd商品リンク参照Click() {
    const QString path = zemko::shell::CompanySettings.商品リンクパス.toString();
    if (path.isEmpty()) {
        zemko::shell::ShowMsg(u"その他", u"メッセージ", u"商品リンクパスが設定されていません。");
        return;
    }
    if (!QFileInfo::exists(path)) {
        zemko::shell::ShowMsg(u"その他", u"メッセージ", u"指定されたデータは存在しません。");
        return;
    }
    productLookup(path);
}

// The chosen product replaces six fields of the current line as an edit of it (the amount is
// not recomputed); the cursor goes on to 数量.
void SlipPage::productLookup(const QString& path) {
    const QString decimals = zemko::shell::CompanySettings.小数.toString();
    const bool withDecimals = decimals == u"数量+単価"_s || decimals == u"単価"_s;
    if (const auto pick = zemko::lookups::ProductLookup(path, withDecimals)) {
        const std::pair<明細列, Value> cells[] = {
            {明細列::品名, pick->品名},
            {明細列::単位, pick->単位},
            {明細列::単価, Value(pick->単価)},
            {明細列::商品区分, pick->商品区分},
            {明細列::非課税, Value(pick->非課税)},
            {明細列::ふりがな, pick->ふりがな},
        };
        for (const auto& [column, value] : cells)
            Grid明細->setCellValue(static_cast<int>(column), value);
        Grid明細->setCurrentColumn(static_cast<int>(明細列::数量));
    }
    Grid明細->setFocus(Qt::OtherFocusReason);
}

} // namespace zemko::order
