#include "shell/hint.h"

#include "platform/db/error.h"
#include "platform/ui/framed_panel.h"
#include "platform/ui/message_presenter.h"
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

void setBackColor(QPushButton* button, const QColor& color) {
    QPalette p = button->palette();
    p.setColor(QPalette::Button, color);
    button->setPalette(p);
}

} // namespace

Hint::Hint(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromUtf16(Name));
    setWindowTitle(u"ヒント        "_s);
    setFixedSize(zemko::ui::twipsSize(11040, 7290));

    ImFrame3D1 = new zemko::ui::FramedPanel(this);
    ImFrame3D1->setObjectName(u"ImFrame3D1"_s);
    placeTwips(ImFrame3D1, 0, 0, 11040, 7290);

    ImFrame3D6 = new zemko::ui::FramedPanel(ImFrame3D1);
    ImFrame3D6->setObjectName(u"ImFrame3D6"_s);
    placeTwips(ImFrame3D6, 60, 60, 3470, 960);
    cmd編集 = makeButton(u"cmd編集"_s, u"編集"_s, 0);
    cmd登録 = makeButton(u"cmd登録"_s, u"登録"_s, 1);
    cmd削除 = makeButton(u"cmd削除"_s, u"削除"_s, 2);
    cmdクリア = makeButton(u"cmdクリア"_s, u"クリア"_s, 3);
    cmd閉じる = makeButton(u"cmd閉じる"_s, u"閉じる"_s, 4);

    ImFrame3D2 = new zemko::ui::FramedPanel(ImFrame3D1);
    ImFrame3D2->setObjectName(u"ImFrame3D2"_s);
    placeTwips(ImFrame3D2, 8100, 60, 2880, 975);
    lblFormTitle = new QLabel(ImFrame3D2);
    lblFormTitle->setObjectName(u"lblFormTitle"_s);
    placeTwips(lblFormTitle, 90, 90, 2700, 360);
    lblFormName = new QLabel(ImFrame3D2);
    lblFormName->setObjectName(u"lblFormName"_s);
    placeTwips(lblFormName, 90, 510, 1320, 360);
    lblCtlName = new QLabel(ImFrame3D2);
    lblCtlName->setObjectName(u"lblCtlName"_s);
    placeTwips(lblCtlName, 1470, 510, 1320, 360);
    for (QLabel* label : {lblFormTitle, lblFormName, lblCtlName})
        label->setTextFormat(Qt::PlainText);

    txtContents = new QPlainTextEdit(ImFrame3D1);
    txtContents->setObjectName(u"txtContents"_s);
    placeTwips(txtContents, 120, 1140, 10785, 6015);
    txtContents->setPlainText(u"Contents"_s);
    txtContents->setReadOnly(true);

    connect(cmd編集, &QPushButton::clicked, this, &Hint::cmd編集Click);
    connect(cmd登録, &QPushButton::clicked, this, &Hint::cmd登録Click);
    connect(cmd削除, &QPushButton::clicked, this, &Hint::cmd削除Click);
    connect(cmdクリア, &QPushButton::clicked, txtContents, &QPlainTextEdit::clear);
    connect(cmd閉じる, &QPushButton::clicked, this, &QWidget::close);

    // Loading: the pair comes from the hint context, once.
    lblFormName->setText(HintFormName);
    lblFormTitle->setText(HintFormTitle);
    lblCtlName->setText(HintCtlName);
    ReadHint();
    txtContents->setFocus();
}

QPushButton* Hint::makeButton(const QString& name, const QString& caption, int index) {
    auto* button = new QPushButton(caption, ImFrame3D6);
    button->setObjectName(name);
    placeTwips(button, 60 + index * 675, 60, 675, 840);
    setBackColor(button, readOnlyColor());
    return button;
}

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
    const bool editing = cmd編集->palette().color(QPalette::Button) != readOnlyColor();
    txtContents->setReadOnly(editing);
    setBackColor(cmd編集, editing ? readOnlyColor() : editingColor());
    txtContents->setFocus();
}

void ShowHint(QWidget* screen, const QAbstractButton* button) {
    if (!screen || !button)
        return;
    HintFormName = screen->objectName();
    HintCtlName = button->objectName();
    HintFormTitle = screen->windowTitle();
    zemko::ui::ScreenRegistry::show(QString::fromUtf16(Hint::Name));
}

void ConnectHintButton(QAbstractButton* button, QWidget* screen) {
    QObject::connect(button, &QAbstractButton::clicked, screen,
                     [button, screen] { ShowHint(screen, button); });
}

} // namespace zemko::shell
