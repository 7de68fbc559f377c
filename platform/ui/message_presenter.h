#pragma once

#include "platform/error/outcome.h"

#include <QList>
#include <QString>
#include <deque>

namespace zemko::ui {

enum class MessageIcon { None, Question, Information, Exclamation };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

// One modal message box as a caller asks for it. An empty title stands for the application's
// default title (QApplication::applicationDisplayName); it is filled in when the box is shown,
// so a recorded box keeps the empty title the caller gave.
struct MessageBox {
    QString title;
    QString text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    MessageAnswer defaultButton = MessageAnswer::Ok;

    bool operator==(const MessageBox&) const = default;
};

// Shows message boxes. The program uses the QMessageBox presenter; tests install a
// ScriptedPresenter instead.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    // Shows the box modally and returns the button the user pressed.
    virtual MessageAnswer present(const MessageBox& box) = 0;
};

// The real thing: a QMessageBox owned by the active window. Escape or closing the box answers
// No on a Yes/No box and OK on an OK box.
class QtMessagePresenter final : public MessagePresenter {
public:
    MessageAnswer present(const MessageBox& box) override;
};

// Records every box and answers from a queue. When the queue is empty a box is answered with
// its default button, as a user who only presses Enter would answer it.
class ScriptedPresenter final : public MessagePresenter {
public:
    MessageAnswer present(const MessageBox& box) override;

    // Queues the answers for the next boxes, in order.
    void answer(MessageAnswer a) { m_answers.push_back(a); }
    void answer(std::initializer_list<MessageAnswer> answers) {
        m_answers.insert(m_answers.end(), answers);
    }
    // Answers still queued.
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }

    const QList<MessageBox>& boxes() const { return m_boxes; }
    // The last box shown; a default box when none was shown.
    MessageBox last() const { return m_boxes.isEmpty() ? MessageBox{} : m_boxes.last(); }
    void reset() {
        m_boxes.clear();
        m_answers.clear();
    }

private:
    QList<MessageBox> m_boxes;
    std::deque<MessageAnswer> m_answers;
};

// The presenter that every box of the process goes through (a QtMessagePresenter unless one was
// installed).
MessagePresenter& currentPresenter();
// Installs a presenter that the caller keeps alive; nullptr restores the QMessageBox one.
// Returns the previously installed presenter (nullptr when it was the default).
MessagePresenter* setCurrentPresenter(MessagePresenter* presenter);

// Installs a presenter for the lifetime of the guard and restores the previous one afterwards.
class ScopedPresenter {
public:
    explicit ScopedPresenter(MessagePresenter& presenter)
        : m_previous(setCurrentPresenter(&presenter)) {}
    ~ScopedPresenter() { setCurrentPresenter(m_previous); }
    ScopedPresenter(const ScopedPresenter&) = delete;
    ScopedPresenter& operator=(const ScopedPresenter&) = delete;

private:
    MessagePresenter* m_previous;
};

// Shows one box through the current presenter and returns the answer.
MessageAnswer showMessage(const MessageBox& box);
MessageAnswer showMessage(const QString& title, const QString& text, MessageIcon icon,
                          MessageButtons buttons, MessageAnswer defaultButton);

// The notice for a failure that no catalogue message covers: exclamation, OK, title "エラー",
// the text `what`, a blank line, then `detail` (the database's or the system's own error text).
// Without a detail only `what` is shown.
void showFailure(const QString& what, const QString& detail);
inline void showFailure(const zemko::Failure& failure) {
    showFailure(failure.what, failure.detail);
}

} // namespace zemko::ui
