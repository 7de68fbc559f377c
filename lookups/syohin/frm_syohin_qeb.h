#pragma once

#include "lookups/common/lookup_dialog.h"
#include "lookups/interfaces/call_result.h"

#include <QList>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;

namespace zemko::ui {
class ArrayGrid;
class FramedPanel;
class NumberBox;
class TextBox;
class WaitPanel;
} // namespace zemko::ui

namespace zemko::lookups {

class ProductSearch;
struct Listing;

// The dialog "商品検索": kana initial buttons, a category filter, the list of products and the
// choice, which goes to the component state (SyohinModule::Choice).
class FrmSyohinQeb : public LookupDialog {
    Q_OBJECT
public:
    explicit FrmSyohinQeb(QWidget* parent = nullptr);
    ~FrmSyohinQeb() override;

    // The load: FormInit, opens the product database read-only, Clear商品検索, InitGrid and
    // ReadComb. On failure nothing stays open and the dialog must not be shown.
    CallResult load();
    // Closes the product database.
    void unload();

    void FormInit();
    void Clear商品検索();
    void InitGrid();
    void ReadComb();
    void ReadData商品参照();
    void ReadSansyo(const QString& caption);

    // The select action and the grid's row action (a tick on the current row).
    void selectAction();
    void rowAction();

protected:
    bool previewKey(QKeyEvent* e) override;

private:
    void build();
    void buildGrid();
    void showListing(const Listing& listing);

    std::unique_ptr<ProductSearch> m_search;

public:
    // Controls, each with its name as objectName.
    zemko::ui::FramedPanel* imContainer3D1 = nullptr;
    zemko::ui::FramedPanel* Frame50 = nullptr;
    QList<QPushButton*> cmd50;
    zemko::ui::FramedPanel* FrameButtons = nullptr;
    QPushButton* cmd商品検索 = nullptr;
    QPushButton* cmdクリア = nullptr;
    QPushButton* cmd選択 = nullptr;
    QPushButton* cmd閉じる = nullptr;
    QLabel* Label8 = nullptr;
    zemko::ui::NumberBox* num商品数 = nullptr;
    QComboBox* cmb品種 = nullptr;
    zemko::ui::TextBox* txt品名 = nullptr;
    zemko::ui::ArrayGrid* TDBGrid = nullptr;
    zemko::ui::WaitPanel* Msg検索中 = nullptr;
};

} // namespace zemko::lookups
