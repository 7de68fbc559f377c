#pragma once

#include <QWidget>

class QCloseEvent;
class QLabel;
class QPushButton;

namespace zemko::ui {
class FramedPanel;
}

namespace zemko::settings {

// The conversion screen Frmデータ変換: converts the older version's ZemkoData.mdb in the data
// folder into the main database at the press of 実行. The conversion itself is settings/logic; the
// screen shows its progress texts and its messages.
class FrmDataConversion : public QWidget {
    Q_OBJECT
public:
    // The screen's registry name and objectName, and its caption.
    static constexpr char16_t Name[] = u"Frmデータ変換";
    static constexpr char16_t Caption[] = u"データ変換";

    explicit FrmDataConversion(QWidget* parent = nullptr);

    // The explanatory text that loading shows.
    static QString explanation();

    // The whole run, from the data folder of the shell into its DataDB.
    void ExecChg97to2000();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    zemko::ui::FramedPanel* imContainer3D1;
    zemko::ui::FramedPanel* imContainer3D2;
    QLabel* Label1;
    QLabel* Lbl説明;
    QPushButton* cmd実行;
    QPushButton* cmd閉じる;
    bool m_running = false;
};

} // namespace zemko::settings
