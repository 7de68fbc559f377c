#pragma once

#include "order/logic/line_work_table.h"
#include "order/logic/order_settings.h"
#include "order/logic/screen_message.h"
#include "order/logic/totals.h"
#include "platform/db/value.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <optional>

class QLabel;
class QPushButton;

namespace zemko::ui {
class ComboBox;
class DataGrid;
class DateBox;
class FramedPanel;
class GridDropDown;
class NumberBox;
class TextBox;
class WaitPanel;
struct GridKey;
} // namespace zemko::ui

namespace zemko::order {

class Cn印刷選択;
struct OrderPrintValues;

// The order screen's page "発注書": one purchase order (a slip) with its header, its 99 lines
// over the work table w明細, its totals, the button bar, the print panel and the lookups.
//
// The page is thin: every database step is an operation of order/logic; the page reads its
// controls, calls the operation and shows what it returns. It needs the shell's open DataDB and
// WorkDB and its CompanySettings.
class SlipPage : public QWidget {
    Q_OBJECT
public:
    // `window` is the screen the page lies in: its wait notice and print panel lie over the
    // screen, and its hint button names the screen.
    SlipPage(QWidget* parent, QWidget* window);
    ~SlipPage() override;

    // --- Set-up and reset --------------------------------------------------------------------
    // Bindings, date formats and the columns of the line grid and its drop-downs by the settings.
    void FormInit();
    // The reset: header, totals and lines emptied, today's date, the company labels; the full
    // reset also rebuilds the drop-downs, refills the supplier list, has the history list
    // emptied (fullReset) and proposes the next slip number.
    void Clear発注書(bool full);

    // --- Lines and totals --------------------------------------------------------------------
    // Recomputes the four totals from w明細.
    void Calc明細();
    // Deletes the grid's current line; the lines below move up.
    void LineDelete();
    // Inserts a subtotal line at the grid's current line.
    void Create小計();

    // --- Supplier ----------------------------------------------------------------------------
    void AddCmb仕入先名();

    // --- Slips -------------------------------------------------------------------------------
    // The checks before a store; on false the message was shown and the focus moved.
    bool EntryCheck();
    // Stores the slip shown (after the register button's check and confirmation).
    void Entry発注書();
    // Loads the slip whose number is in txtNo.
    void Read発注書();
    // Deletes the stored slip of the number in txtNo after the confirmation.
    void Delete発注書();
    // Opens a slip chosen elsewhere: the number goes into txtNo and the focus passes through it
    // on to the supplier, so that leaving the number box loads the slip, once.
    void openSlip(const QString& number);

signals:
    // A close button was clicked.
    void closeRequested();
    // The full reset emptied w履歴リスト: the history list shows it again and refills its lists
    // from the names read (those not read stay as they are). A list that cannot be re-read sets
    // *refreshed to a failure with the database's text; the reset shows it with its own failures.
    void fullReset(const std::optional<QStringList>& supplierNames,
                   const std::optional<QStringList>& itemNames, zemko::Outcome<>* refreshed);
    // The supplier names were read again outside a reset.
    void supplierNamesRead(const QStringList& names);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // slip_page.cpp
    void connectHandlers(QWidget* window);

    // slip_page_layout.cpp: the controls, block by block.
    void buildControls(QWidget* window);
    void buildHeader(QWidget* body);
    // Returns the grid's bottom in twips.
    int buildLineGrid(QWidget* body);
    void buildMemoAndTotals(QWidget* body, int top);
    void buildButtonBar();
    void buildOverlays(QWidget* window);
    void setPageTabOrder();
    void setLineGridGeometry(int left, int top);

    // slip_page_settings.cpp: FormInit's steps.
    void bindLists();
    void setDateStyle(bool wareki);
    void setLineColumns(const QString& quantityPattern, const QString& pricePattern);
    void setDropDownColumns(const QString& pricePattern);

    // slip_page_reset.cpp
    void applyCompanyLabels();
    // The reset; false when a step failed (the notice was shown and txtNo emptied).
    bool resetScreen(bool full);
    // Re-read a list from its work table; the database's text when that failed, else "".
    zemko::Outcome<> refreshLineGrid();
    zemko::Outcome<> refreshDropDown(zemko::ui::GridDropDown* dropDown);
    OrderSettings settings() const;
    void showTotals(const Totals& totals);
    // Shows the totals, and the failure notice when they could not be computed.
    void showTotals(const zemko::Outcome<Totals>& totals);

    // slip_page_lines.cpp: the line grid's notices.
    明細Line currentLine() const;
    void writeLine(const 明細Line& line);
    void gridBeforeCellAccept(int column, const zemko::Value& oldValue, bool* cancel);
    void gridCellAccepted(int column);
    void gridBeforeRowWrite(bool* cancel);
    void gridDropDownPicked(int column, int listRow);
    void gridKeyDown(zemko::ui::GridKey* key);
    void gridCurrentCellChanged();
    void gridFocusLeft();
    void gridDataError(const QString& text, bool* showMessage);
    // The totals once a line the grid could not write has been written after all.
    void totalsAfterLateLineWrite();
    // The current line's 行番号, or nullopt when the grid has no current line.
    std::optional<int> currentLineNumber() const;
    // What the page restore needs: the top row, the visible position of the current row, and
    // the column the cursor stands in (品名 when that column is hidden).
    struct GridPage {
        int top = 0;
        int position = 0;
        int column = 1;
    };
    GridPage gridPage() const;
    zemko::Outcome<> restoreGridPage(const GridPage& page);

    // slip_page_slips.cpp
    void txtNoLeft();
    void cmd登録Click();
    void cmd次伝票Click();
    void cmd前伝票Click();
    void stepSlip(std::optional<std::int32_t> number);
    void supplierLeft();
    void supplierEnter();
    void showMessage(const ScreenMessage& message);
    OrderPrintValues printValues() const;
    bool ask(const ScreenMessage& message);

    // slip_page_lookups.cpp: the lookup buttons.
    void connectLookups();
    void cmd顧客参照Click();
    void cmd商品リンク参照Click();
    void productLookup(const QString& path);

    void onFocusChanged(QWidget* old, QWidget* now);

    // --- Controls, each with its name as objectName --------------------------------------------
    zemko::ui::FramedPanel* imContainer3D2 = nullptr;
    zemko::ui::FramedPanel* imContainer3D3 = nullptr;

    QLabel* lbl自社名 = nullptr;
    QLabel* lbl自社情報 = nullptr;
    QLabel* Label13 = nullptr;
    zemko::ui::TextBox* txtNo = nullptr;
    zemko::ui::DateBox* dt日付 = nullptr;
    zemko::ui::ComboBox* cmb仕入先名 = nullptr;
    QPushButton* cmd顧客参照 = nullptr;
    QPushButton* cmd郵便 = nullptr;
    zemko::ui::ComboBox* cmb敬称 = nullptr;
    zemko::ui::TextBox* txt仕入先情報 = nullptr;
    QLabel* Label16 = nullptr;
    zemko::ui::TextBox* txt件名 = nullptr;
    QLabel* Label11 = nullptr;
    zemko::ui::TextBox* txtメモ = nullptr;
    QPushButton* cmd前伝票 = nullptr;
    QPushButton* cmd次伝票 = nullptr;
    QPushButton* cmdHint = nullptr;

    zemko::ui::DataGrid* Grid明細 = nullptr;
    zemko::ui::GridDropDown* DD商品参照 = nullptr;
    zemko::ui::GridDropDown* DD単位参照 = nullptr;
    zemko::ui::GridDropDown* DD備考参照 = nullptr;
    QPushButton* cmd商品参照 = nullptr;
    QPushButton* cmd商品リンク参照 = nullptr;
    QPushButton* cmd小計 = nullptr;

    QLabel* Label9 = nullptr;
    zemko::ui::NumberBox* num税抜計 = nullptr;
    QLabel* Label10 = nullptr;
    zemko::ui::NumberBox* num消費税 = nullptr;
    QLabel* Label12 = nullptr;
    zemko::ui::NumberBox* num合計 = nullptr;
    QLabel* lbl合計 = nullptr;
    zemko::ui::NumberBox* num発注金額 = nullptr;

    QPushButton* cmd閉じる = nullptr;
    QPushButton* cmd登録 = nullptr;
    QPushButton* cmd削除 = nullptr;
    QPushButton* cmdクリア = nullptr;
    QPushButton* cmd印刷 = nullptr;
    QPushButton* cmd仕入先マスタ = nullptr;
    QPushButton* cmd商品 = nullptr;
    QPushButton* cmd単位 = nullptr;
    QPushButton* cmd行削除 = nullptr;

    zemko::ui::WaitPanel* CnEntryMsg = nullptr;
    // The print panel (objectName "Cn印刷選択").
    Cn印刷選択* printPanel = nullptr;

    // A cellAccepted handler sent the cursor back to an out-of-range entry.
    bool m_returnedToCell = false;
    // The line grid could not write the edited line (a full disk): the totals, read from w明細,
    // leave it out until a later write of it goes through.
    bool m_lineUnwritten = false;
    // The line grid's current column before the focus left it and parked the cursor in the
    // hidden 行番号 column (a line button takes the focus); -1 once the cursor moved again.
    int m_columnBeforeLeaving = -1;
    bool m_inTxtNoLeave = false;
    // The number txtNo showed when the focus came into it.
    QString m_numberOnEntry;
    // How often the number box's leave handler has run (opening a listed slip checks it).
    int m_txtNoLeaves = 0;
};

} // namespace zemko::order
