#pragma once

#include "platform/ui/form_builder.h"
#include "settings/logic/settings_record.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QTabWidget;

namespace zemko::ui {
struct KeyDownArgs;
}

namespace zemko::ui {
class ColourSwatch;
class ComboBox;
class FramedPanel;
class NumberBox;
class TextBox;
} // namespace zemko::ui

namespace zemko::settings {

// The settings screen Frm設定: the company details and the program's settings of the 自社情報 row
// on the tab "設　定", the company blocks of the order screen and the paper on "画面・印刷設定";
// from here the print-layout screens, the reset of all data and the conversion of an older
// version's database are opened.
//
// The screen is thin: the record operations are settings/logic; the screen moves values between
// its controls and a SettingsForm. Constructing it loads it (Clear設定, then Read設定) from the
// shell's DataDB.
class FrmSettings : public QWidget {
    Q_OBJECT
public:
    // The screen's registry name and objectName, and its caption.
    static constexpr char16_t Name[] = u"Frm設定";
    static constexpr char16_t Caption[] = u"設定";
    // Registry names of the screens opened from here.
    static constexpr char16_t ConversionScreen[] = u"Frmデータ変換";

    explicit FrmSettings(QWidget* parent = nullptr);

    // Fills the combo boxes' lists and puts every settings control to its default.
    void Clear設定();
    // Shows the stored row in the controls; without a row they keep what they show.
    void Read設定();
    // Stores the controls into the row. With `confirm` it asks first and reports afterwards; a
    // size box holding no number is reported and nothing is stored; a failed store shows the
    // failure notice. True when the row was stored.
    bool Entry設定(bool confirm);
    // The register button: Entry設定(true), then the shared settings are reloaded.
    void cmd設定登録Click();
    // The reset of all data after one confirmation.
    void Data初期化();

    // What the settings controls hold, and putting a form into them.
    SettingsForm form() const;
    void showForm(const SettingsForm& form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // frm_settings.cpp: the controls.
    void buildSettingsTab(QWidget* page);
    void buildScreenTab(QWidget* page);
    zemko::ui::ColourSwatch* makeSwatch(QWidget* parent, const QString& name, int left, int top);
    zemko::ui::NumberBox* makeColourNumber(QWidget* parent, const QString& name, int left, int top);
    void connectOpener(QPushButton* button, const QString& screen);
    void setColour(zemko::ui::ColourSwatch* swatch, zemko::ui::NumberBox* number,
                   const zemko::Value& colour);

    // frm_settings_input.cpp: the key rules, the link rule and the pickers.
    void connectKeyRules();
    void comboKeyDown(zemko::ui::ComboBox* combo, zemko::ui::KeyDownArgs& key);
    void applyLinkRule();

    void browseProductLink();
    void pickColour(zemko::ui::ColourSwatch* swatch);
    void pickFont(bool companyName);

    zemko::ui::FramedPanel* imContainer3D1;
    QTabWidget* SSTab1;
    // The controls of every block, for the names that the settings tables give (box sizes,
    // choice lists, the box a size check names): a name the screen lacks is reported by name.
    zemko::ui::FormControls m_controls;

    // Tab "設　定"
    zemko::ui::TextBox* txt自社名;
    zemko::ui::TextBox* txt自社情報;
    zemko::ui::ComboBox* cmb年号;
    zemko::ui::ComboBox* cmb税区分;
    zemko::ui::ComboBox* cmb税端数;
    zemko::ui::ComboBox* cmb小数;
    zemko::ui::ComboBox* cmb行端数;
    zemko::ui::ComboBox* cmb仕入先情報表示順;
    zemko::ui::ComboBox* cmb商品表示順;
    zemko::ui::ComboBox* cmb仕入先リンクアプリ;
    zemko::ui::TextBox* txt仕入先リンクパス;
    zemko::ui::ComboBox* cmb商品リンクアプリ;
    zemko::ui::TextBox* txt商品リンクパス;
    QPushButton* cmd商品リンクパス;
    QPushButton* cmd設定閉じる;
    QPushButton* cmd設定登録;
    QPushButton* cmd設定削除;
    QPushButton* cmd設定クリア;
    QPushButton* cmd初期化;
    QPushButton* cmdデータ変換;
    QPushButton* cmdHint;

    // Tab "画面・印刷設定"
    zemko::ui::TextBox* txt自社名サイズ;
    zemko::ui::TextBox* txt自社名フォント;
    zemko::ui::ColourSwatch* Pic自社名文字色;
    zemko::ui::NumberBox* num自社名文字色;
    zemko::ui::TextBox* txt自社情報サイズ;
    zemko::ui::TextBox* txt自社情報フォント;
    zemko::ui::ColourSwatch* Pic自社情報文字色;
    zemko::ui::NumberBox* num自社情報文字色;
    zemko::ui::ComboBox* cmb印刷用紙;
    QPushButton* CSCmdBtn3;
    QPushButton* CSCmdBtn1;
    QPushButton* CSCmdBtn2;
    QPushButton* CSCmdBtn4;
    QPushButton* cmdHint1;

    // The application text when cmb商品リンクアプリ took the focus: the link rule applies only
    // when the choice changed while the box had the focus.
    QString m_linkTextOnEntering;
    // The file the last browse chose, for a browse that starts from an empty path box.
    QString m_lastBrowsedFile;
    bool m_centred = false;
};

} // namespace zemko::settings
