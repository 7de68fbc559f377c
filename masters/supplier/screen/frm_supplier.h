#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace zemko::ui {
class ComboBox;
class DataGrid;
class FramedPanel;
class TextBox;
class WaitPanel;
} // namespace zemko::ui

namespace zemko::masters {

// The supplier master screen (発注先情報): a search row, the suppliers listed in w仕入先マスタ for
// editing, saving and deleting, and the detail panel Cn仕入先詳細 that saves or deletes one
// supplier by its name.
class FrmSupplier : public QWidget {
    Q_OBJECT
public:
    static constexpr char16_t Name[] = u"Frm仕入先情報";
    static constexpr char16_t Caption[] = u"発注先情報";

    // Builds the screen and loads it: the list cleared and every supplier listed.
    explicit FrmSupplier(QWidget* parent = nullptr);

    // The list side.
    void Clear仕入先情報();
    void Read仕入先マスタ();
    void Entry仕入先情報();
    void Delete仕入先();
    // The detail panel.
    void Clear仕入先詳細();
    void Read敬称();
    void Entry仕入先詳細();
    void Delete仕入先詳細();

private:
    void buildList();
    void buildDetailPanel();
    void setTabOrders();
    void connectHandlers();
    void refreshList();
    void cmd印刷Click();
    void openDetail(bool fromCurrentRow);
    void closeDetail();
    // Shows the notice for an empty name in the panel and puts the focus on the name box; true
    // when the name is empty.
    bool detailNameMissing();
    // Shows the notice naming the listed rows at `positions` that 登録 cannot store and puts the
    // list's cursor on the first one's name; false (nothing shown) when there are none.
    bool refusedUnnamedRows(const QList<int>& positions);

    // The list side.
    zemko::ui::FramedPanel* imContainer3D1 = nullptr;
    QLabel* Label1 = nullptr;
    zemko::ui::TextBox* txt仕入先名 = nullptr;
    QLabel* Label2 = nullptr;
    zemko::ui::TextBox* txtかな = nullptr;
    QLabel* Label3 = nullptr;
    zemko::ui::ComboBox* cmb表示順 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Lbl仕入先数 = nullptr;
    zemko::ui::DataGrid* Grid仕入先マスタ = nullptr;
    zemko::ui::WaitPanel* CnKokyakuMsg = nullptr;
    QPushButton* cmd閉じる = nullptr;
    QPushButton* cmd読込 = nullptr;
    QPushButton* cmd登録 = nullptr;
    QPushButton* cmd削除 = nullptr;
    QPushButton* cmdクリア = nullptr;
    QPushButton* cmd詳細 = nullptr;
    QPushButton* cmd新規 = nullptr;
    QPushButton* cmd印刷 = nullptr;
    QPushButton* cmdHint = nullptr;

    // The detail panel.
    zemko::ui::FramedPanel* Cn仕入先詳細 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    zemko::ui::TextBox* txt仕入先名詳細 = nullptr;
    QLabel* Label9 = nullptr;
    zemko::ui::TextBox* txt仕入先情報詳細 = nullptr;
    QPushButton* cmd郵便 = nullptr;
    QLabel* Label10 = nullptr;
    zemko::ui::TextBox* txtふりがな詳細 = nullptr;
    QLabel* Label11 = nullptr;
    zemko::ui::ComboBox* cmb敬称 = nullptr;
    QPushButton* cmd閉じる詳細 = nullptr;
    QPushButton* cmd登録詳細 = nullptr;
    QPushButton* cmd削除詳細 = nullptr;
    QPushButton* cmdクリア詳細 = nullptr;
};

} // namespace zemko::masters
