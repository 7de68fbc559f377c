#include "platform/ui/message_presenter.h"

#include <QApplication>
#include <QMessageBox>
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

} // namespace

MessageAnswer QtMessagePresenter::present(const MessageBox& box) {
    const QString title = box.title.isEmpty() ? QApplication::applicationDisplayName() : box.title;
    QMessageBox mb(qtIcon(box.icon), title, box.text, QMessageBox::NoButton,
                   QApplication::activeWindow());
    if (box.buttons == MessageButtons::YesNo) {
        QPushButton* yes = mb.addButton(QMessageBox::Yes);
        QPushButton* no = mb.addButton(QMessageBox::No);
        mb.setDefaultButton(box.defaultButton == MessageAnswer::No ? no : yes);
        mb.setEscapeButton(no);
        mb.exec();
        return mb.clickedButton() == yes ? MessageAnswer::Yes : MessageAnswer::No;
    }
    QPushButton* ok = mb.addButton(QMessageBox::Ok);
    mb.setDefaultButton(ok);
    mb.setEscapeButton(ok);
    mb.exec();
    return MessageAnswer::Ok;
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
