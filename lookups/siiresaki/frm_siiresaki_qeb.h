#pragma once

#include "lookups/common/lookup_dialog.h"
#include "lookups/interfaces/call_result.h"

#include <QList>
#include <memory>

class QPushButton;

namespace zemko::ui {
class ArrayGrid;
class FramedPanel;
class TextBox;
class WaitPanel;
} // namespace zemko::ui

namespace zemko::lookups {

class SupplierSearch;
struct Listing;

// The dialog "仕入先参照": kana initial buttons, four search boxes, the list of suppliers and
// the choice, which goes to the component state (SiiresakiModule::SupplierChoice).
class FrmSiiresakiQeb : public LookupDialog {
    Q_OBJECT
public:
    explicit FrmSiiresakiQeb(QWidget* parent = nullptr);
    ~FrmSiiresakiQeb() override;

    // The load: opens the database read-only and empties the boxes; the grid has no rows. On
    // failure nothing stays open and the dialog must not be shown.
    CallResult load();
    void unload();

    void Clear仕入先参照(bool all);
    void Exec仕入先検索();
    void ReadSansyo(const QString& caption);
    void selectAction();

protected:
    bool previewKey(QKeyEvent* e) override;

private:
    void build();
    void showListing(const Listing& listing);

    std::unique_ptr<SupplierSearch> m_search;

public:
    // Controls, each with its name as objectName.
    zemko::ui::FramedPanel* imContainer3D1 = nullptr;
    QList<QPushButton*> cmd50;
    zemko::ui::ArrayGrid* Grid参照 = nullptr;
    QPushButton* cmd閉じる = nullptr;
    QPushButton* cmd選択 = nullptr;
    QPushButton* cmd検索 = nullptr;
    zemko::ui::TextBox* txt電話番号 = nullptr;
    zemko::ui::TextBox* txtかな = nullptr;
    zemko::ui::TextBox* txt仕入先名 = nullptr;
    zemko::ui::TextBox* txt住所1 = nullptr;
    QPushButton* cmdクリア = nullptr;
    zemko::ui::WaitPanel* Msg検索中 = nullptr;
};

} // namespace zemko::lookups
