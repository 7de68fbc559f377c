/*
 * Builds the hint screen: a strip of five buttons, three labels naming the screen and button the
 * hint belongs to, and a read-only text box. The constructor copies that pair from HintFormName,
 * HintCtlName and HintFormTitle once and loads its stored text. ReadHint, EntryHint and Deleteヒント
 * reach the work database through the hint_text functions; each catches zemko::db::Error and shows
 * it as a failure notice. The 編集 button's back colour is the only record of whether the box is
 * editable. ShowHint and ConnectHintButton let any screen fill the context and raise this screen.
 */
#include "shell/hint.h"

#include "platform/db/error.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/framed_panel.h"
#include "platform/ui/grid/grid_actions.h"
#include "platform/ui/message_presenter.h"
#include "platform/ui/plain_text_edit.h"
#include "platform/ui/screen_registry.h"
#include "platform/ui/twips.h"
#include "shell/hint_text.h"
#include "shell/shared_module.h"
#include "shell/show_msg.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace zemko::shell {

using zemko::ui::placeTwips;

namespace {

// Only the Button role is changed; the rest of the palette stays as the style gives it. cmd編集Click
// later reads this colour back.
void setBackColor(QPushButton* button, const QColor& color) {
    QPalette p = button->palette();
    p.setColor(QPalette::Button, color);
    button->setPalette(p);
}

using zemko::ui::ControlKind;

// The button strip, left to right.
const zemko::ui::FormRow buttonRows[] = {
    {ControlKind::PushButton, u"cmd編集", u"編集", {60, 60, 675, 840}},
    {ControlKind::PushButton, u"cmd登録", u"登録", {735, 60, 675, 840}},
    {ControlKind::PushButton, u"cmd削除", u"削除", {1410, 60, 675, 840}},
    {ControlKind::PushButton, u"cmdクリア", u"クリア", {2085, 60, 675, 840}},
    {ControlKind::PushButton, u"cmd閉じる", u"閉じる", {2760, 60, 675, 840}},
};

// The pair the hint belongs to, with the screen's caption.
const zemko::ui::FormRow pairRows[] = {
    {ControlKind::Label, u"lblFormTitle", nullptr, {90, 90, 2700, 360}},
    {ControlKind::Label, u"lblFormName", nullptr, {90, 510, 1320, 360}},
    {ControlKind::Label, u"lblCtlName", nullptr, {1470, 510, 1320, 360}},
};

} // namespace

Hint::Hint(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromUtf16(Name));
    setWindowTitle(u"ヒント        "_s);
    setFixedSize(zemko::ui::twipsSize(11040, 7290));

    ImFrame3D1 = new zemko::ui::FramedPanel(this, u"ImFrame3D1"_s, 0, 0, 11040, 7290);

    ImFrame3D6 = new zemko::ui::FramedPanel(ImFrame3D1, u"ImFrame3D6"_s, 60, 60, 3470, 960);
    const zemko::ui::FormControls buttons = zemko::ui::buildForm(ImFrame3D6, buttonRows);
    for (QWidget* button : buttons.inOrder())
        setBackColor(static_cast<QPushButton*>(button), readOnlyColor());
    cmd編集 = buttons.get<QPushButton>(u"cmd編集");
    cmd登録 = buttons.get<QPushButton>(u"cmd登録");
    cmd削除 = buttons.get<QPushButton>(u"cmd削除");
    cmdクリア = buttons.get<QPushButton>(u"cmdクリア");
    cmd閉じる = buttons.get<QPushButton>(u"cmd閉じる");

    ImFrame3D2 = new zemko::ui::FramedPanel(ImFrame3D1, u"ImFrame3D2"_s, 8100, 60, 2880, 975);
    zemko::ui::FormLook plain;
    plain.textFormat = Qt::PlainText;
    const zemko::ui::FormControls labels = zemko::ui::buildForm(ImFrame3D2, pairRows, plain);
    lblFormTitle = labels.get<QLabel>(u"lblFormTitle");
    lblFormName = labels.get<QLabel>(u"lblFormName");
    lblCtlName = labels.get<QLabel>(u"lblCtlName");

    txtContents = new zemko::ui::PlainTextEdit(ImFrame3D1);
    txtContents->setObjectName(u"txtContents"_s);
    placeTwips(txtContents, 120, 1140, 10785, 6015);
    // This placeholder stays on screen when the pair has no stored row or its text is Null,
    // because ReadHint only overwrites the box when a text exists.
    txtContents->setPlainText(u"Contents"_s);
    txtContents->setReadOnly(true);

    connect(cmd編集, &QPushButton::clicked, this, &Hint::cmd編集Click);
    connect(cmd登録, &QPushButton::clicked, this, &Hint::cmd登録Click);
    connect(cmd削除, &QPushButton::clicked, this, &Hint::cmd削除Click);
    // クリア empties only the box; nothing is written to the database until 登録 stores it.
    connect(cmdクリア, &QPushButton::clicked, txtContents, &QPlainTextEdit::clear);
    connect(cmd閉じる, &QPushButton::clicked, this, &QWidget::close);

    // Loading: the pair comes from the hint context, once.
    lblFormName->setText(HintFormName);
    lblFormTitle->setText(HintFormTitle);
    lblCtlName->setText(HintCtlName);
    ReadHint();
    txtContents->setFocus();
}

// Both names must be non-empty. Without them, ReadHint does nothing, and EntryHint and Deleteヒント
// do nothing but return true.
bool Hint::hasPair() const {
    return !lblFormName->text().isEmpty() && !lblCtlName->text().isEmpty();
}

HintPair Hint::pair() const {
    return {lblFormName->text(), lblCtlName->text()};
}

void Hint::ReadHint() {
    if (!hasPair())
        return;
    try {
        if (const std::optional<QString> contents = ReadHintText(WorkDB, pair()))
            txtContents->setPlainText(*contents);
    } catch (const zemko::db::Error& e) {
        // The box keeps what it shows; the user is told that it is not the stored text.
        zemko::ui::showFailure(u"ヒントを読み込めませんでした。"_s, e.message());
    }
}

bool Hint::EntryHint() {
    if (!hasPair())
        return true;
    try {
        StoreHintText(WorkDB, pair(), lblFormTitle->text(), txtContents->toPlainText());
        return true;
    } catch (const zemko::db::Error& e) {
        zemko::ui::showFailure(u"ヒントを登録できませんでした。"_s, e.message());
        return false;
    }
}

bool Hint::Deleteヒント() {
    if (!hasPair())
        return true;
    try {
        DeleteHintText(WorkDB, pair());
    } catch (const zemko::db::Error& e) {
        zemko::ui::showFailure(u"ヒントを削除できませんでした。"_s, e.message());
        return false;
    }
    txtContents->clear();
    return true;
}

void Hint::cmd登録Click() {
    // The completion message follows only when EntryHint returned true; on failure its notice has
    // already been shown.
    if (!ShowMsg(u"登録", u"確認", u"ヒント"))
        return;
    if (EntryHint())
        ShowMsg(u"登録", u"完了", u"ヒント");
}

void Hint::cmd削除Click() {
    if (!ShowMsg(u"削除", u"伝票確認2", u"ヒント"))
        return;
    if (Deleteヒント())
        ShowMsg(u"削除", u"完了", u"ヒント");
}

void Hint::cmd編集Click() {
    // The colour is the mode. Grey means the box is read-only now, so a click makes it editable
    // and paints the button red. A click while red returns the box to read-only and the button to
    // grey.
    const bool editing = cmd編集->palette().color(QPalette::Button) != readOnlyColor();
    txtContents->setReadOnly(editing);
    setBackColor(cmd編集, editing ? readOnlyColor() : editingColor());
    txtContents->setFocus();
}

// A null screen or button leaves the hint context untouched and shows nothing.
void ShowHint(QWidget* screen, const QAbstractButton* button) {
    if (!screen || !button)
        return;
    HintFormName = screen->objectName();
    HintCtlName = button->objectName();
    HintFormTitle = screen->windowTitle();
    zemko::ui::ScreenRegistry::show(QString::fromUtf16(Hint::Name));
}

void ConnectHintButton(QAbstractButton* button, QWidget* screen) {
    // The lambda captures both pointers and uses screen as the connection's context, so Qt drops
    // the connection when the screen is destroyed.
    QObject::connect(button, &QAbstractButton::clicked, screen,
                     [button, screen] { ShowHint(screen, button); });
    // The hint reads its own table, never a grid's: it does not wait for a row the screen's
    // grid could not write.
    zemko::ui::setReadsNoGridRows(button);
}

} // namespace zemko::shell
