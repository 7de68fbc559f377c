#pragma once

#include <QString>
#include <QWidget>

class QCloseEvent;
class QLabel;
class QToolButton;

namespace zemko::db {
class Database;
}
namespace zemko::ui {
class FramedPanel;
}

namespace zemko::shell {

// The main menu and the program's first window. Its load opens the main and the work database
// and keeps them open for the whole run; its close button is the program's ordered exit.
class FrmTitle : public QWidget {
    Q_OBJECT
public:
    static constexpr char16_t Name[] = u"FrmTitle";

    explicit FrmTitle(QWidget* parent = nullptr);

    // The start-up: sets the data folder (programFolder + "data/") and the three database paths,
    // opens DataDB and WorkDB, runs the schema upgrade, loads the settings and shows the version.
    // When a database cannot be opened it shows the failure notice, closes what it opened and
    // returns false; the caller then ends the program without showing the menu.
    bool FormLoad(const QString& programFolder);

    // The close button: closes both databases, unloads every other screen, ends the program
    // with status 0.
    void cmd閉じるClick();

    // The screen each menu button shows, by its registry name.
    static QString screenOf(const QString& buttonName);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QToolButton* makeButton(const QString& name, const QString& caption, int left, int width);
    bool openDatabase(zemko::db::Database& db, const QString& path);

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

// Runs the program: takes the data folder's lock (DataFolderLock), loads the main menu, shows it
// and runs the event loop; the lock is released when it returns. Returns the exit status: 0
// after the close button, 1 when the start-up could not open the databases or another copy of
// the program runs on the same data folder (the failure notice "Zemkoは既に起動しています。";
// nothing is opened).
int RunMainMenu(const QString& programFolder);

} // namespace zemko::shell
