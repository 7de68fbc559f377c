#pragma once

#include "order/logic/screen_message.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace zemko::ui {
class ComboBox;
class DataGrid;
class DateBox;
class FramedPanel;
class NumberBox;
class WaitPanel;
} // namespace zemko::ui

namespace zemko::order {

// The order screen's page "履歴": the search conditions, the list of found lines over the work
// table w履歴リスト, and the buttons that search, delete the ticked slips and open a listed one.
// It needs the shell's open DataDB and WorkDB and its CompanySettings.
class HistoryPage : public QWidget {
    Q_OBJECT
public:
    // `window` is the screen the page lies in: its hint button names the screen.
    HistoryPage(QWidget* parent, QWidget* window);

    // The list's binding, the period's date format and the list's columns by the settings.
    void FormInit();

    void Read発注履歴();
    void Clear履歴();
    void AddCmb履歴品名();
    void Delete履歴();
    // The clear button: the conditions, the count and the list emptied.
    void cmd履歴クリアClick();

    // After the slip's full reset emptied w履歴リスト: the list shows it again and the lists
    // read are refilled (a nullopt list stays as it is). A list that cannot be re-read sets
    // *refreshError to the database's text.
    void showFullReset(const std::optional<QStringList>& supplierNames,
                       const std::optional<QStringList>& itemNames, zemko::Outcome<>* refreshed);
    // The supplier names read again, the text shown kept.
    void refillSupplierNames(const QStringList& names);

signals:
    // The user asked to see the slip of this number.
    void openSlipRequested(const QString& number);
    // The close button was clicked.
    void closeRequested();

private:
    // history_page_layout.cpp: the controls, the date style and the list's columns.
    void buildControls();
    void setDateStyle(bool wareki);
    void setColumns(bool wareki);

    // history_page.cpp
    void connectHandlers(QWidget* window);
    // Re-read the list from its work table; fails with the database's text.
    zemko::Outcome<> refreshHistoryGrid();
    bool ask(const ScreenMessage& message);
    void cmd発注書Click();
    void historyDoubleClicked();

    // --- Controls, each with its name as objectName --------------------------------------------
    zemko::ui::FramedPanel* imContainer3D4 = nullptr;
    zemko::ui::ComboBox* cmb履歴仕入先名 = nullptr;
    zemko::ui::ComboBox* cmb履歴品名 = nullptr;
    zemko::ui::DateBox* txt開始 = nullptr;
    QLabel* Label28 = nullptr;
    zemko::ui::DateBox* txt終了 = nullptr;
    QCheckBox* chk未納品 = nullptr;
    zemko::ui::DataGrid* Grid履歴リスト = nullptr;
    zemko::ui::NumberBox* num登録件数 = nullptr;
    zemko::ui::WaitPanel* CnRirekiMsg = nullptr;
    QPushButton* cmd読込 = nullptr;
    QPushButton* cmd履歴削除 = nullptr;
    QPushButton* cmd履歴クリア = nullptr;
    QPushButton* cmd発注書 = nullptr;
    QPushButton* cmd履歴閉じる = nullptr;
    QPushButton* cmdHint1 = nullptr;
};

} // namespace zemko::order
