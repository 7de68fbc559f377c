#pragma once

#include "platform/ui/form_builder.h"
#include "printsettings/logic/print_layout_instances.h"
#include "printsettings/logic/print_layout_record.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QToolButton;

namespace zemko::ui {
class ColourSwatch;
class FramedPanel;
class NumberBox;
class TextBox;
} // namespace zemko::ui

namespace zemko::printsettings {

class LayoutDialogs;

// The print-layout settings screen of one layout code: SetPrnHA4, SetPrnHA4B, SetPrnHA4C and
// SetPrnHB5 are this one screen with the values of their instance. The controls are the working
// copy of the 印刷情報 row; only 登録 with a Yes stores them. Constructing the screen loads it:
// the defaults, then the stored row.
class SetPrnForm : public QWidget {
    Q_OBJECT
public:
    explicit SetPrnForm(PrintLayoutScreen id, QWidget* parent = nullptr);
    ~SetPrnForm() override;

    const PrintLayoutInstance& instance() const { return m_instance; }

    // The screen's defaults into the controls; nothing is stored.
    void Clear印刷設定();
    // The stored row into the controls, when there is one. A table that cannot be read shows
    // the failure notice and leaves the controls as they are.
    void Read印刷設定();
    // Stores the controls after the confirmation. A size box that holds no number is named in
    // an input message and gets the focus; a store the database refuses shows the failure
    // notice. Either way nothing is stored and the controls stay as they are. True when stored.
    bool Entry印刷設定();

    // The values the controls hold, and putting values into them.
    PrintLayoutControls controls() const;
    void setControls(const PrintLayoutControls& controls);

    // Replaces the font and colour dialogs (tests); nullptr returns to QFontDialog and
    // QColorDialog. The screen does not take ownership.
    void setDialogs(LayoutDialogs* dialogs);

private:
    void buildPanel(int panelHeight);
    void buildPicture(int width, int height);
    zemko::ui::TextBox* sizeBox(FontRow row) const;
    zemko::ui::TextBox* fontBox(FontRow row) const;
    QCheckBox* boldBox(FontRow row) const;
    void showColour(const zemko::Value& number);

    void cmd登録Click();
    void fontDialog(FontRow row);
    void colourDialog();
    LayoutDialogs& dialogs();

    const PrintLayoutInstance& m_instance;
    std::unique_ptr<LayoutDialogs> m_ownDialogs;
    LayoutDialogs* m_dialogs = nullptr;
    // The controls of the settings panel's blocks, for the names that the record's tables give:
    // a name the panel lacks is reported by name.
    zemko::ui::FormControls m_panelControls;

    // --- Controls, each with its name as objectName --------------------------------------------
    zemko::ui::FramedPanel* imContainer3D1 = nullptr;
    QLabel* Picture1 = nullptr;
    zemko::ui::FramedPanel* imContainer3D46 = nullptr;
    zemko::ui::TextBox* txtタイトル1 = nullptr;
    QLabel* lblT1 = nullptr;
    zemko::ui::NumberBox* numT1 = nullptr;
    zemko::ui::NumberBox* numLM = nullptr;
    zemko::ui::NumberBox* numTM = nullptr;
    zemko::ui::NumberBox* num白紙罫線色 = nullptr;
    zemko::ui::ColourSwatch* Pic罫線色 = nullptr;
    zemko::ui::TextBox* txt発注先名サイズ = nullptr;
    zemko::ui::TextBox* txt発注先名フォント = nullptr;
    QCheckBox* chk発注先名太字 = nullptr;
    zemko::ui::TextBox* txt自社名サイズ = nullptr;
    zemko::ui::TextBox* txt自社名フォント = nullptr;
    QCheckBox* chk自社名太字 = nullptr;
    zemko::ui::TextBox* txt発注先情報サイズ = nullptr;
    zemko::ui::TextBox* txt発注先情報フォント = nullptr;
    zemko::ui::TextBox* txt自社情報サイズ = nullptr;
    zemko::ui::TextBox* txt自社情報フォント = nullptr;
    QCheckBox* Chk自社情報印刷 = nullptr;
    QToolButton* cmd読込 = nullptr;
    QToolButton* cmd登録 = nullptr;
    QToolButton* cmdクリア = nullptr;
    QToolButton* cmd閉じる = nullptr;
    QToolButton* cmdHint = nullptr;
};

// Registers the four screens with the screen registry under their form names, so the settings
// screen opens them by name.
void RegisterSetPrnScreens();

} // namespace zemko::printsettings
