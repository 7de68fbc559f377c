// The detail panel of the supplier master: one supplier entered, saved or deleted by its name.
#include "masters/code/logic/code_table.h"
#include "masters/supplier/logic/supplier_detail.h"
#include "masters/supplier/logic/supplier_list.h"
#include "masters/supplier/screen/frm_supplier.h"
#include "masters/supplier/screen/screen_parts.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/framed_panel.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/message_presenter.h"
#include "platform/ui/text_box.h"
#include "shell/shared_module.h"
#include "shell/show_msg.h"

#include <QPalette>

namespace zemko::masters {

using namespace Qt::Literals::StringLiterals;
using detail::makeButton;
using detail::makeLabel;
using zemko::ui::placeTwips;

void FrmSupplier::buildDetailPanel() {
    Cn仕入先詳細 = new zemko::ui::FramedPanel(imContainer3D1);
    Cn仕入先詳細->setObjectName(u"Cn仕入先詳細"_s);
    Cn仕入先詳細->setAutoFillBackground(true);
    placeTwips(Cn仕入先詳細, 1920, 2280, 7095, 3555);
    QWidget* panel = Cn仕入先詳細;

    // The title band across the top.
    Label7 = makeLabel(panel, u"Label7"_s, u"発注先詳細"_s, 30, 30, 7035, 330);
    Label7->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label7->setIndent(6);
    Label7->setAutoFillBackground(true);
    QPalette band = Label7->palette();
    band.setColor(QPalette::Window, band.color(QPalette::Highlight));
    band.setColor(QPalette::WindowText, band.color(QPalette::HighlightedText));
    Label7->setPalette(band);

    Label8 = makeLabel(panel, u"Label8"_s, u"発注先名"_s, 120, 660, 1080, 255);
    txt仕入先名詳細 = new zemko::ui::TextBox(panel);
    txt仕入先名詳細->setObjectName(u"txt仕入先名詳細"_s);
    txt仕入先名詳細->setMaxBytes(SupplierNameMaxBytes);
    placeTwips(txt仕入先名詳細, 1260, 600, 4395, 375);

    Label9 = makeLabel(panel, u"Label9"_s, u"発注先情報"_s, 120, 1410, 1080, 255);
    txt仕入先情報詳細 = new zemko::ui::TextBox(panel);
    txt仕入先情報詳細->setObjectName(u"txt仕入先情報詳細"_s);
    txt仕入先情報詳細->setMultiLine(true);
    placeTwips(txt仕入先情報詳細, 1260, 1380, 4695, 1095);
    cmd郵便 = makeButton(panel, u"cmd郵便"_s, QString(), u"郵便番号検索フォームを開きます"_s, 360,
                         1740, 480, 420);
    cmd郵便->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));

    Label10 = makeLabel(panel, u"Label10"_s, u"ふりがな"_s, 120, 2760, 1080, 255);
    txtふりがな詳細 = new zemko::ui::TextBox(panel);
    txtふりがな詳細->setMaxBytes(SupplierReadingMaxBytes);
    txtふりがな詳細->setObjectName(u"txtふりがな詳細"_s);
    placeTwips(txtふりがな詳細, 1260, 2700, 3075, 375);
    Label11 = makeLabel(panel, u"Label11"_s, u"敬称"_s, 4500, 2760, 480, 255);
    cmb敬称 = new zemko::ui::ComboBox(panel);
    cmb敬称->setObjectName(u"cmb敬称"_s);
    placeTwips(cmb敬称, 5040, 2700, 915, 360);

    constexpr int left = 6090, width = 915, height = 660, step = 750;
    cmd閉じる詳細 = makeButton(panel, u"cmd閉じる詳細"_s, u"閉じる"_s, u"発注先詳細を閉じます。"_s,
                               left, 480, width, height);
    cmd登録詳細 = makeButton(panel, u"cmd登録詳細"_s, u"登録"_s, u"発注先詳細の登録"_s, left,
                             480 + step, width, height);
    cmd削除詳細 = makeButton(panel, u"cmd削除詳細"_s, u"削除"_s,
                             u"発注先詳細に表示されている発注先を削除します。"_s, left,
                             480 + 2 * step, width, height);
    cmdクリア詳細 =
        makeButton(panel, u"cmdクリア詳細"_s, u"クリア"_s, u"発注先詳細画面を消去します"_s, left,
                   480 + 3 * step, width, height);
    Cn仕入先詳細->hide();
}

void FrmSupplier::openDetail(bool fromCurrentRow) {
    Cn仕入先詳細->show();
    Cn仕入先詳細->raise();
    Clear仕入先詳細();
    if (fromCurrentRow) {
        // The current row as the list shows it; nothing past the last row.
        txt仕入先名詳細->setText(Grid仕入先マスタ->cellText(1));
        txt仕入先情報詳細->setText(Grid仕入先マスタ->cellText(2));
        txtふりがな詳細->setText(Grid仕入先マスタ->cellText(3));
        cmb敬称->setText(Grid仕入先マスタ->cellText(4));
    }
    txt仕入先名詳細->setFocus(Qt::OtherFocusReason);
}

void FrmSupplier::closeDetail() {
    Cn仕入先詳細->hide();
    Grid仕入先マスタ->setFocus(Qt::OtherFocusReason);
}

void FrmSupplier::Clear仕入先詳細() {
    txtふりがな詳細->setText(QString());
    txt仕入先名詳細->setText(QString());
    txt仕入先情報詳細->setText(QString());
    Read敬称();
}

void FrmSupplier::Read敬称() {
    cmb敬称->clear();
    const CodeNames honorifics = ReadCodeNames(zemko::shell::DataDB, u"敬称");
    for (const QString& name : honorifics.names)
        cmb敬称->addItem(name);
    cmb敬称->setCurrentIndex(-1);
    cmb敬称->setText(QString());
    if (!honorifics.error.isEmpty())
        zemko::ui::showFailure(u"敬称を読み込めませんでした。"_s, honorifics.error);
}

bool FrmSupplier::detailNameMissing() {
    if (!txt仕入先名詳細->text().isEmpty())
        return false;
    zemko::shell::ShowMsg(u"その他", u"メッセージ", SupplierNameMissingText);
    txt仕入先名詳細->setFocus(Qt::OtherFocusReason);
    return true;
}

void FrmSupplier::Entry仕入先詳細() {
    if (detailNameMissing())
        return;
    const QString name = txt仕入先名詳細->text();
    if (!zemko::shell::ShowMsg(u"登録", u"確認", name))
        return;
    const StepResult r = zemko::masters::Entry仕入先詳細(
        zemko::shell::DataDB,
        {name, txt仕入先情報詳細->text(), txtふりがな詳細->text(), cmb敬称->text()});
    if (!r.ok) {
        // The boxes keep what was typed, so the user can try again.
        zemko::ui::showFailure(QString::fromUtf16(SupplierStoreFailedText), r.error);
        return;
    }
    Read仕入先マスタ();
    // The saved supplier becomes the current row, found by its exact name; when the search
    // leaves it out no row is current.
    QStringList listed;
    listed.reserve(Grid仕入先マスタ->rowCount());
    for (int row = 0; row < Grid仕入先マスタ->rowCount(); ++row)
        listed << Grid仕入先マスタ->text(row, 1);
    const int row = FindListedSupplier(listed, name);
    if (row >= 0)
        Grid仕入先マスタ->setCurrentCell(row, 1);
    else
        Grid仕入先マスタ->setCurrentRow(Grid仕入先マスタ->rowCount());
    Clear仕入先詳細();
}

void FrmSupplier::Delete仕入先詳細() {
    if (detailNameMissing())
        return;
    const QString name = txt仕入先名詳細->text();
    if (!zemko::shell::ShowMsg(u"削除", u"伝票確認2", name))
        return;
    const StepResult r = zemko::masters::Delete仕入先詳細(zemko::shell::DataDB, name);
    if (!r.ok) {
        zemko::ui::showFailure(QString::fromUtf16(SupplierDeleteFailedText), r.error);
        return;
    }
    Read仕入先マスタ();
    Clear仕入先詳細();
}

} // namespace zemko::masters
