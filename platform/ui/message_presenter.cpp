#include "platform/ui/message_presenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace zemko::ui {

namespace {

MessagePresenter* g_installed = nullptr;

QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The window the last box belonged to.
QPointer<QWidget> g_owner;

// The window a box belongs to: the active window; while there is none (the activation given
// back after the previous box has not arrived yet), the window of the previous box.
QWidget* ownerWindow() {
    if (QWidget* active = QApplication::activeWindow())
        g_owner = active;
    return g_owner && g_owner->isVisible() ? g_owner.data() : nullptr;
}

// Gives the activation back to the box's window when the box has closed. Without a window
// manager nothing else does: the window would go on receiving the keys while no window is
// active, so no focus change in it would be reported and its leave handlers would not run.
void giveBackActivation(const QPointer<QWidget>& owner) {
    if (owner && owner->isVisible() && QApplication::activeWindow() != owner)
        owner->activateWindow();
}

} // namespace

MessageAnswer QtMessagePresenter::present(const MessageBox& box) {
    const QString title = box.title.isEmpty() ? QApplication::applicationDisplayName() : box.title;
    const QPointer<QWidget> owner = ownerWindow();
    QMessageBox mb(qtIcon(box.icon), title, box.text, QMessageBox::NoButton, owner);
    MessageAnswer answer = MessageAnswer::Ok;
    if (box.buttons == MessageButtons::YesNo) {
        QPushButton* yes = mb.addButton(QMessageBox::Yes);
        QPushButton* no = mb.addButton(QMessageBox::No);
        mb.setDefaultButton(box.defaultButton == MessageAnswer::No ? no : yes);
        mb.setEscapeButton(no);
        mb.exec();
        answer = mb.clickedButton() == yes ? MessageAnswer::Yes : MessageAnswer::No;
    } else {
        QPushButton* ok = mb.addButton(QMessageBox::Ok);
        mb.setDefaultButton(ok);
        mb.setEscapeButton(ok);
        mb.exec();
    }
    giveBackActivation(owner);
    return answer;
}

MessageAnswer ScriptedPresenter::present(const MessageBox& box) {
    m_boxes.append(box);
    if (m_answers.empty())
        return box.defaultButton;
    const MessageAnswer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

MessagePresenter& currentPresenter() {
    static QtMessagePresenter qtPresenter;
    return g_installed ? *g_installed : qtPresenter;
}

MessagePresenter* setCurrentPresenter(MessagePresenter* presenter) {
    MessagePresenter* previous = g_installed;
    g_installed = presenter;
    return previous;
}

MessageAnswer showMessage(const MessageBox& box) {
    return currentPresenter().present(box);
}

MessageAnswer showMessage(const QString& title, const QString& text, MessageIcon icon,
                          MessageButtons buttons, MessageAnswer defaultButton) {
    return showMessage(MessageBox{title, text, icon, buttons, defaultButton});
}

void showFailure(const QString& what, const QString& detail) {
    const QString text = detail.isEmpty() ? what : what + u"\n\n"_qs + detail;
    showMessage(u"エラー"_qs, text, MessageIcon::Exclamation, MessageButtons::Ok,
                MessageAnswer::Ok);
}

} // namespace zemko::ui
