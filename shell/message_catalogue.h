#pragma once

// The message catalogue: every box ShowMsg (shell/show_msg.h) can show, as data; no window is
// needed to read it.

#include <QList>
#include <QString>
#include <QStringView>

namespace zemko::shell {

// How a catalogue box looks and answers.
enum class MessageStyle {
    AskNoFirst,  // Yes and No, question icon, No preselected
    AskYesFirst, // Yes and No, question icon, Yes preselected
    Note,        // OK, information icon
    Warn,        // OK, exclamation icon
};

// One entry of the message catalogue: the message is prefix + the caller's text + suffix, or
// prefix + suffix alone when the entry ignores the caller's text.
struct MessageEntry {
    QString group;
    QString kind;
    QString prefix;
    QString suffix;
    bool usesText = true;
    QString title;
    MessageStyle style = MessageStyle::Note;
};

// Every entry, group by group in the dispatcher's order.
const QList<MessageEntry>& messageCatalogue();

} // namespace zemko::shell
