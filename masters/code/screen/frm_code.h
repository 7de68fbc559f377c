#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;

namespace zemko::ui {
class ComboBox;
class DataGrid;
class FramedPanel;
} // namespace zemko::ui

namespace zemko::masters {

// The code master screen: one of the four code lists of コードマスタ at a time, 30 slots edited
// in wコードマスタ and stored as a whole, ticked names removed and the rest moved up. Store,
// delete, clear and the kind selector read wコードマスタ as it stands: they have the grid write
// its rows first and wait while it cannot (platform/ui/grid/grid_actions.h).
class FrmCode : public QWidget {
    Q_OBJECT
public:
    static constexpr char16_t Name[] = u"Frmコード";
    static constexpr char16_t Caption[] = u"コード表";

    // Builds the screen and loads it: the four kinds in the selector, "単位" loaded.
    explicit FrmCode(QWidget* parent = nullptr);

    // Empties the kind selector and fills wコードマスタ with 98 blank rows.
    void Clearコード表();
    // Loads the kind's 30 slots into wコードマスタ.
    void Readコード表(const QString& kind);
    // After confirmation removes the ticked rows, moves the names below them up and writes the
    // names into the kind's stored slots.
    void Deleteコードマスタ(const QString& kind);
    // After confirmation replaces the kind's stored slots by the rows of wコードマスタ.
    void Entryコード表(const QString& kind);

private:
    void build();
    void connectHandlers();
    void refreshGrid();

    zemko::ui::FramedPanel* imContainer3D1 = nullptr;
    zemko::ui::FramedPanel* ImFrame3D4 = nullptr;
    QLabel* Label17 = nullptr;
    zemko::ui::ComboBox* cmb区分 = nullptr;
    zemko::ui::DataGrid* Gridコードマスタ = nullptr;
    zemko::ui::FramedPanel* imContainer3D3 = nullptr;
    QToolButton* cmd閉じる = nullptr;
    QToolButton* cmd登録 = nullptr;
    QToolButton* cmd行削除 = nullptr;
    QToolButton* cmdクリア = nullptr;
    QToolButton* cmdHint = nullptr;

    // The kind whose slots the grid shows ("" after a clear).
    QString m_kindShown;
};

} // namespace zemko::masters
