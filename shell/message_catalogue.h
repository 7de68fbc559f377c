#pragma once

#include "platform/db/value.h"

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

// Shows the one message box of the group and kind with the caller's text and returns True only
// when it is a question and the user answered Yes. A group or kind the catalogue does not hold
// (compared exactly) shows nothing and returns False. Goes through zemko::ui::currentPresenter().
bool ShowMsg(QStringView group, QStringView kind, QStringView text);

// The group "登録" called directly, with Variant-like kind and text (a Null or Empty text adds
// nothing); the same as ShowMsg(u"登録", kind, text).
bool ShowMsg登録(const zemko::Value& kind, const zemko::Value& text);
// The group "転記", likewise.
bool ShowMsg転記(const zemko::Value& kind, const zemko::Value& text);

} // namespace zemko::shell
