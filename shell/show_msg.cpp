// Showing the message catalogue's boxes through the message presenter.

#include "shell/show_msg.h"

#include "platform/ui/message_presenter.h"
#include "shell/message_catalogue.h"

namespace zemko::shell {

namespace {

bool isQuestion(MessageStyle style) {
    return style == MessageStyle::AskNoFirst || style == MessageStyle::AskYesFirst;
}

// Builds the box from a catalogue entry and shows it through showMessage. Note and Warn entries
// only set an icon, leaving buttons and default answer as MessageBox has them.
bool show(const MessageEntry& entry, QStringView text, bool noFirst = false) {
    using namespace zemko::ui;
    MessageBox box;
    box.title = entry.title;
    // The caller's text goes between prefix and suffix only when the entry uses it; otherwise it
    // is dropped.
    box.text = entry.usesText ? QString(entry.prefix + text + entry.suffix)
                              : QString(entry.prefix + entry.suffix);
    switch (entry.style) {
    case MessageStyle::AskNoFirst:
        box.icon = MessageIcon::Question;
        box.buttons = MessageButtons::YesNo;
        box.defaultButton = MessageAnswer::No;
        break;
    case MessageStyle::AskYesFirst:
        box.icon = MessageIcon::Question;
        box.buttons = MessageButtons::YesNo;
        box.defaultButton = MessageAnswer::Yes;
        break;
    case MessageStyle::Note:
        box.icon = MessageIcon::Information;
        break;
    case MessageStyle::Warn:
        box.icon = MessageIcon::Exclamation;
        break;
    }
    // Overrides AskYesFirst's Yes default; on Note or Warn entries it changes nothing.
    if (noFirst && isQuestion(entry.style))
        box.defaultButton = MessageAnswer::No;
    const MessageAnswer answer = showMessage(box);
    // A Note or Warn box returns False whichever button closed it.
    return isQuestion(entry.style) && answer == MessageAnswer::Yes;
}

} // namespace

bool ShowMsg(QStringView group, QStringView kind, QStringView text) {
    // The first entry matching both group and kind wins, so a later duplicate in the catalogue is
    // never shown.
    for (const MessageEntry& entry : messageCatalogue()) {
        if (entry.group == group && entry.kind == kind)
            return show(entry, text);
    }
    return false;
}

bool ShowMsgNoFirst(QStringView group, QStringView kind, QStringView text) {
    // Same search as ShowMsg, passing noFirst so show() preselects No.
    for (const MessageEntry& entry : messageCatalogue()) {
        if (entry.group == group && entry.kind == kind)
            return show(entry, text, true);
    }
    return false;
}

bool ShowMsg登録(const zemko::Value& kind, const zemko::Value& text) {
    return ShowMsg(u"登録", kind.toString(), text.toString());
}

bool ShowMsg転記(const zemko::Value& kind, const zemko::Value& text) {
    return ShowMsg(u"転記", kind.toString(), text.toString());
}

} // namespace zemko::shell
