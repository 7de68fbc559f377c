#pragma once

#include "lookups/common/lookup_dialog.h"
#include "lookups/interfaces/call_result.h"

#include <QString>
#include <memory>

class QLabel;
class QPushButton;

namespace zemko::ui {
class ArrayGrid;
class ComboBox;
class FramedPanel;
class TextBox;
class WaitPanel;
struct KeyDownArgs;
struct KeyPressArgs;
} // namespace zemko::ui

namespace zemko::lookups {

class PostalDictionary;
struct Listing;

// The dialog "郵便番号検索": cascading prefecture, city and town boxes with kana type-ahead, a
// postal-code search, a reading search, and the result grid. The chosen code and address go to
// the component state (SelCode, SelAddress).
class FmYubinQeb : public LookupDialog {
    Q_OBJECT
public:
    explicit FmYubinQeb(QWidget* parent = nullptr);
    ~FmYubinQeb() override;

    // The load: opens both databases from the component state's paths, resets the boxes, fills
    // the prefecture list and applies the preset. On failure everything it opened is closed
    // again and the dialog must not be shown.
    CallResult load();
    // The unload: closes both databases.
    void unload();

    void Clear郵便検索();
    void ChkLocalEria();

    // The searches as the dialog runs them: wait panel, grid, boxes.
    void read市町村();
    void read町名();
    void ReadGrid町名();
    void Seek郵便番号();
    void Seek市町村かな(int sw);

    // The buttons' actions.
    void searchAction();
    void clearAction();
    void selectAction();

protected:
    bool previewKey(QKeyEvent* e) override;
    void closeAction() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    void buildAddressBlock();
    void buildButtonBlock();
    void buildReadingBlock();
    void buildGrid();
    void connectHandlers();
    // Hands a listing to the grid.
    void showListing(const Listing& listing);
    // The code of the grid's current row; "" on the blank row or without a current row.
    QString currentCode() const;
    void typeAhead(int box, zemko::ui::KeyPressArgs& key);
    void comboKeyDown(int box, zemko::ui::KeyDownArgs& key);
    void gridCellMoved();

    std::unique_ptr<PostalDictionary> m_dictionary;
    // The type-ahead buffers of the three combo boxes.
    QString m_kana[3];
    bool m_listing = false;

public:
    // Controls, each with its name as objectName.
    zemko::ui::FramedPanel* imContainer3D1 = nullptr;
    zemko::ui::FramedPanel* ImFrame3D2 = nullptr;
    QLabel* Label1 = nullptr;
    zemko::ui::TextBox* TXT郵便番号 = nullptr;
    QLabel* Label2 = nullptr;
    zemko::ui::ComboBox* cmb都道府県 = nullptr;
    QLabel* Label3 = nullptr;
    zemko::ui::ComboBox* cmb市町村 = nullptr;
    QLabel* Label4 = nullptr;
    zemko::ui::ComboBox* cmb町名 = nullptr;
    QLabel* Label5 = nullptr;
    zemko::ui::TextBox* TXT番地 = nullptr;
    zemko::ui::FramedPanel* ImFrame3D1 = nullptr;
    QPushButton* cmd検索 = nullptr;
    QPushButton* cmdクリア = nullptr;
    QPushButton* cmd選択 = nullptr;
    QPushButton* cmd閉じる = nullptr;
    zemko::ui::FramedPanel* conキーセット = nullptr;
    QLabel* lblキーセット = nullptr;
    zemko::ui::FramedPanel* ImFrame3D3 = nullptr;
    QLabel* Label6 = nullptr;
    zemko::ui::TextBox* TXT市町村かな = nullptr;
    QLabel* Label7 = nullptr;
    zemko::ui::TextBox* TXT町名かな = nullptr;
    zemko::ui::ArrayGrid* Grid = nullptr;
    zemko::ui::WaitPanel* Msg検索 = nullptr;
};

} // namespace zemko::lookups
