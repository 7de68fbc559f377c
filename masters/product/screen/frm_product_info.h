#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;

namespace zemko::ui {
class ComboBox;
class DataGrid;
class GridDropDown;
class TextBox;
class WaitPanel;
struct GridKey;
} // namespace zemko::ui

namespace zemko::masters::product {

class Cn商品詳細;

// Frm商品情報 ("商品情報"): the product master. A search strip, the list of w商品マスタ in two
// panes (tick and name fixed at the left), a column of buttons, the busy panel and the detail
// panel Cn商品詳細. The operations run the window-free ones of masters/product/logic on DataDB
// and WorkDB and show what they report.
class Frm商品情報 : public QWidget {
public:
    // The screen's registry name and objectName.
    static constexpr char16_t Name[] = u"Frm商品情報";

    // Builds and loads the screen: set-up, clear, and a search with empty conditions.
    explicit Frm商品情報(QWidget* parent = nullptr);
    ~Frm商品情報() override;

    // The list side.
    void FormInit();
    void Read商品マスタ();
    void Clear商品情報();
    void Read単位();
    void Read商品区分();
    void Entry商品情報();
    void Delete商品();
    void Print();

    // The detail panel.
    void Show新規();
    void Show詳細();
    void Hide詳細();
    void Clear商品詳細();
    void Entry商品詳細();
    void Delete商品詳細();

private:
    void buildLayout();
    void connectEvents();
    void refreshList();
    void gridKeyDown(zemko::ui::GridKey* key);
    void gridCurrentCellChanged();
    // Shows the notice naming the listed rows at `positions` that 登録 cannot store and puts the
    // list's cursor on the first one's name; false (nothing shown) when there are none.
    bool refusedUnnamedRows(const QList<int>& positions);
    // Puts the list's cursor on the first row named exactly `name`, in the 品名 column; past the
    // last row when there is none.
    void locate(const QString& name);

    zemko::ui::TextBox* txt品名 = nullptr;
    zemko::ui::TextBox* txtかな = nullptr;
    zemko::ui::ComboBox* cmb商品区分 = nullptr;
    zemko::ui::ComboBox* cmb表示順 = nullptr;
    QLabel* Lbl商品数 = nullptr;
    zemko::ui::DataGrid* Grid商品マスタ = nullptr;
    zemko::ui::GridDropDown* DD単位参照 = nullptr;
    zemko::ui::GridDropDown* DD商品区分 = nullptr;
    QPushButton* cmd閉じる = nullptr;
    QPushButton* cmd読込 = nullptr;
    QPushButton* cmd登録 = nullptr;
    QPushButton* cmd削除 = nullptr;
    QPushButton* cmdクリア = nullptr;
    QPushButton* cmd詳細 = nullptr;
    QPushButton* cmd新規 = nullptr;
    QPushButton* cmd印刷 = nullptr;
    QPushButton* cmdHint = nullptr;
    zemko::ui::WaitPanel* CnSyohinMsg = nullptr;
    Cn商品詳細* panel = nullptr;
};

} // namespace zemko::masters::product
