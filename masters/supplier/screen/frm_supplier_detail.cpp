// The detail panel of the supplier master: one supplier entered, saved or deleted by its name.
#include "masters/code/logic/code_table.h"
#include "masters/supplier/logic/supplier_detail.h"
#include "masters/supplier/logic/supplier_list.h"
#include "masters/supplier/screen/frm_supplier.h"
#include "masters/supplier/screen/screen_parts.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/framed_panel.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/message_presenter.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"
#include "shell/shared_module.h"
#include "shell/show_msg.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyle>

namespace zemko::masters {

using namespace Qt::Literals::StringLiterals;
using zemko::ui::placeTwips;

namespace {

using zemko::ui::ControlKind;

// The panel's controls, the buttons in a column at the right.
const zemko::ui::FormRow detailRows[] = {
    {ControlKind::Label, u"Label7", u"発注先詳細", {30, 30, 7035, 330}},
    {ControlKind::Label, u"Label8", u"発注先名", {120, 660, 1080, 255}},
    {ControlKind::TextBox, u"txt仕入先名詳細", nullptr, {1260, 600, 4395, 375}},
    {ControlKind::Label, u"Label9", u"発注先情報", {120, 1410, 1080, 255}},
    {ControlKind::TextBox, u"txt仕入先情報詳細", nullptr, {1260, 1380, 4695, 1095}},
    {ControlKind::PushButton,
     u"cmd郵便",
     nullptr,
     {360, 1740, 480, 420},
     u"郵便番号検索フォームを開きます",
     QStyle::SP_FileDialogContentsView},
    {ControlKind::Label, u"Label10", u"ふりがな", {120, 2760, 1080, 255}},
    {ControlKind::TextBox, u"txtふりがな詳細", nullptr, {1260, 2700, 3075, 375}},
    {ControlKind::Label, u"Label11", u"敬称", {4500, 2760, 480, 255}},
    {ControlKind::ComboBox, u"cmb敬称", nullptr, {5040, 2700, 915, 360}},
    {ControlKind::PushButton,
     u"cmd閉じる詳細",
     u"閉じる",
     {6090, 480, 915, 660},
     u"発注先詳細を閉じます。"},
    {ControlKind::PushButton, u"cmd登録詳細", u"登録", {6090, 1230, 915, 660}, u"発注先詳細の登録"},
    {ControlKind::PushButton,
     u"cmd削除詳細",
     u"削除",
     {6090, 1980, 915, 660},
     u"発注先詳細に表示されている発注先を削除します。"},
    {ControlKind::PushButton,
     u"cmdクリア詳細",
     u"クリア",
     {6090, 2730, 915, 660},
     u"発注先詳細画面を消去します"},
};

} // namespace

// Creates the detail panel inside imContainer3D1 with the given position and size, and builds its
// controls from detailRows with the screen's shared look. It then keeps a pointer to each control,
// found by its row name. The panel starts hidden, and every other detail method relies on these
// pointers having been set here first.
void FrmSupplier::buildDetailPanel() {
    Cn仕入先詳細 =
        new zemko::ui::FramedPanel(imContainer3D1, u"Cn仕入先詳細"_s, 1920, 2280, 7095, 3555);
    Cn仕入先詳細->setAutoFillBackground(true);
    QWidget* panel = Cn仕入先詳細;

    // The title band across the top.
    const zemko::ui::FormControls controls =
        zemko::ui::buildForm(panel, detailRows, detail::screenLook());
    Label7 = controls.get<QLabel>(u"Label7");
    Label7->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label7->setIndent(6);
    Label7->setAutoFillBackground(true);
    // The band takes the style's highlight colours for its background and text, so it follows the
    // selection colours of the current palette.
    QPalette band = Label7->palette();
    band.setColor(QPalette::Window, band.color(QPalette::Highlight));
    band.setColor(QPalette::WindowText, band.color(QPalette::HighlightedText));
    Label7->setPalette(band);

    Label8 = controls.get<QLabel>(u"Label8");
    txt仕入先名詳細 = controls.get<zemko::ui::TextBox>(u"txt仕入先名詳細");
    txt仕入先名詳細->setMaxBytes(SupplierNameMaxBytes);
    Label9 = controls.get<QLabel>(u"Label9");
    txt仕入先情報詳細 = controls.get<zemko::ui::TextBox>(u"txt仕入先情報詳細");
    // Only the information box takes several lines. Its tall frame in detailRows leaves room for
    // them.
    txt仕入先情報詳細->setMultiLine(true);
    cmd郵便 = controls.get<QPushButton>(u"cmd郵便");
    Label10 = controls.get<QLabel>(u"Label10");
    txtふりがな詳細 = controls.get<zemko::ui::TextBox>(u"txtふりがな詳細");
    txtふりがな詳細->setMaxBytes(SupplierReadingMaxBytes);
    Label11 = controls.get<QLabel>(u"Label11");
    cmb敬称 = controls.get<zemko::ui::ComboBox>(u"cmb敬称");
    cmd閉じる詳細 = controls.get<QPushButton>(u"cmd閉じる詳細");
    cmd登録詳細 = controls.get<QPushButton>(u"cmd登録詳細");
    cmd削除詳細 = controls.get<QPushButton>(u"cmd削除詳細");
    cmdクリア詳細 = controls.get<QPushButton>(u"cmdクリア詳細");
    Cn仕入先詳細->hide();
}

// Shows the panel above the list and empties it, which also reloads the honorific choices. When
// fromCurrentRow is true, it then copies grid columns 1 to 4 into name, information, reading and
// honorific. Clearing first keeps a new entry from inheriting values left by a previous one.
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
    // The name is focused because it is the one field that storing and deleting require.
    txt仕入先名詳細->setFocus(Qt::OtherFocusReason);
}

// Hides the panel without clearing it. The values stay until the next openDetail clears them.
void FrmSupplier::closeDetail() {
    Cn仕入先詳細->hide();
    Grid仕入先マスタ->setFocus(Qt::OtherFocusReason);
}

// Empties the three text boxes. Read敬称 then refills the honorific list and blanks its text as
// well.
void FrmSupplier::Clear仕入先詳細() {
    txtふりがな詳細->setText(QString());
    txt仕入先名詳細->setText(QString());
    txt仕入先情報詳細->setText(QString());
    Read敬称();
}

void FrmSupplier::Read敬称() {
    // The list is emptied before the read, so a second call never duplicates the choices.
    cmb敬称->clear();
    const zemko::Outcome<QStringList> honorifics = ReadCodeNames(zemko::shell::DataDB, u"敬称");
    // The list is filled from the outcome's value before its success is tested. The failure notice
    // comes only after the combo has been reset.
    for (const QString& name : *honorifics)
        cmb敬称->addItem(name);
    cmb敬称->setCurrentIndex(-1);
    cmb敬称->setText(QString());
    if (!honorifics)
        zemko::ui::showFailure(u"敬称を読み込めませんでした。"_s, honorifics.failure()->detail);
}

// Returns true after showing the notice and focusing the name box. Only an exactly empty text
// counts as missing, so a name of blanks passes.
bool FrmSupplier::detailNameMissing() {
    if (!txt仕入先名詳細->text().isEmpty())
        return false;
    zemko::shell::ShowMsg(u"その他", u"メッセージ", SupplierNameMissingText);
    txt仕入先名詳細->setFocus(Qt::OtherFocusReason);
    return true;
}

// Confirms with the user by name and stores the four fields. It then re-reads the list, makes the
// stored supplier current and clears the panel, which stays open for the next entry.
void FrmSupplier::Entry仕入先詳細() {
    if (detailNameMissing())
        return;
    const QString name = txt仕入先名詳細->text();
    if (!zemko::shell::ShowMsg(u"登録", u"確認", name))
        return;
    const zemko::Outcome<> r = zemko::masters::Entry仕入先詳細(
        zemko::shell::DataDB,
        {name, txt仕入先情報詳細->text(), txtふりがな詳細->text(), cmb敬称->text()});
    if (!r) {
        // The boxes keep what was typed, so the user can try again.
        zemko::ui::showFailure(QString::fromUtf16(SupplierStoreFailedText), r.failure()->detail);
        return;
    }
    // The list must be re-read before the search so that the new supplier is among the grid's
    // rows.
    Read仕入先マスタ();
    // The saved supplier becomes the current row, found by its exact name; when the search
    // leaves it out no row is current.
    QStringList listed;
    listed.reserve(Grid仕入先マスタ->rowCount());
    // Column 1 of every row is collected, in grid order, so the index found is the grid row.
    for (int row = 0; row < Grid仕入先マスタ->rowCount(); ++row)
        listed << Grid仕入先マスタ->text(row, 1);
    const int row = FindListedSupplier(listed, name);
    if (row >= 0)
        Grid仕入先マスタ->setCurrentCell(row, 1);
    else
        Grid仕入先マスタ->setCurrentRow(Grid仕入先マスタ->rowCount());
    Clear仕入先詳細();
}

// Checked and confirmed like a store. On success the list is re-read and the panel cleared, and no
// row is made current.
void FrmSupplier::Delete仕入先詳細() {
    if (detailNameMissing())
        return;
    const QString name = txt仕入先名詳細->text();
    if (!zemko::shell::ShowMsg(u"削除", u"伝票確認2", name))
        return;
    const zemko::Outcome<> r = zemko::masters::Delete仕入先詳細(zemko::shell::DataDB, name);
    if (!r) {
        zemko::ui::showFailure(QString::fromUtf16(SupplierDeleteFailedText), r.failure()->detail);
        return;
    }
    Read仕入先マスタ();
    Clear仕入先詳細();
}

} // namespace zemko::masters
