#pragma once

#include <QString>
#include <QWidget>

class QCloseEvent;
class QLabel;
class QToolButton;

namespace zemko::ui {
class FramedPanel;
}

namespace zemko::shell {

// The main menu and the program's first window. Its load handler runs the start-up, which opens
// the main and the work database for the whole run; its close button takes the program's ordered
// exit.
class FrmTitle : public QWidget {
    Q_OBJECT
public:
    static constexpr char16_t Name[] = u"FrmTitle";

    explicit FrmTitle(QWidget* parent = nullptr);

    // The load handler: runs the start-up (start_up.h: the paths, DataDB and WorkDB, the schema
    // upgrade, the settings) and shows the version. When a database cannot be opened it shows the
    // failure notice and returns false (nothing stays open); the caller then ends the program
    // without showing the menu. What the start-up passed over is shown in one notice.
    bool FormLoad(const QString& programFolder);

    // The close button: the ordered exit (ShutDown in program.h).
    void cmd閉じるClick();

    // The screen each menu button shows, by its registry name.
    static QString screenOf(const QString& buttonName);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    zemko::ui::FramedPanel* imContainer3D1;
    zemko::ui::FramedPanel* imContainer3D2;
    QLabel* Image6;
    QLabel* LabelVersion;
    QToolButton* cmd発注書;
    QToolButton* cmd商品;
    QToolButton* cmd仕入先マスタ;
    QToolButton* cmd単位;
    QToolButton* cmd設定;
    QToolButton* cmd情報;
    QToolButton* cmdHint;
    QToolButton* cmd閉じる;
    bool m_closing = false;
};

} // namespace zemko::shell
