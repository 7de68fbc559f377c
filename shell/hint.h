#pragma once

#include "shell/hint_text.h"

#include <QColor>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zemko::ui {
class FramedPanel;
}

namespace zemko::shell {

// The hint screen: shows, edits, stores and deletes the hint text of one pair of screen and
// hint button (hint_text.h, on the work database). It takes the pair from the hint context
// when it loads and keeps it until it is closed, however often a hint button raises it again.
class Hint : public QWidget {
    Q_OBJECT
public:
    // The screen's registry name and objectName.
    static constexpr char16_t Name[] = u"Hint";
    // Back colours of the 編集 button: read-only (light grey) and editable (light red).
    static QColor readOnlyColor() { return QColor(209, 209, 205); }
    static QColor editingColor() { return QColor(255, 128, 128); }

    explicit Hint(QWidget* parent = nullptr);

    // Loads the stored text of the pair shown in the labels into txtContents; a pair without a
    // row (or a Null text) leaves the box as it is.
    void ReadHint();
    // Replaces the pair's stored text by the box's text, in one transaction. On a database
    // failure shows the failure notice, keeps the old row and returns false.
    bool EntryHint();
    // Deletes the pair's stored text and empties the box. On a database failure shows the
    // failure notice, keeps the row and the box, and returns false.
    bool Deleteヒント();

private:
    void cmd登録Click();
    void cmd削除Click();
    void cmd編集Click();
    bool hasPair() const;
    HintPair pair() const;

    zemko::ui::FramedPanel* ImFrame3D1;
    zemko::ui::FramedPanel* ImFrame3D6;
    zemko::ui::FramedPanel* ImFrame3D2;
    QLabel* lblFormName;
    QLabel* lblCtlName;
    QLabel* lblFormTitle;
    QPlainTextEdit* txtContents;
    QPushButton* cmd編集;
    QPushButton* cmd登録;
    QPushButton* cmd削除;
    QPushButton* cmdクリア;
    QPushButton* cmd閉じる;
};

// What every screen's hint button does: puts the screen's objectName, the button's objectName
// and the screen's caption into the hint context, then shows the hint screen through the screen
// registry (it is only raised when it is open already).
void ShowHint(QWidget* screen, const QAbstractButton* button);
// Connects a hint button to ShowHint for its screen; the button reads no grid's rows
// (platform/ui/grid/grid_actions.h).
void ConnectHintButton(QAbstractButton* button, QWidget* screen);

} // namespace zemko::shell
