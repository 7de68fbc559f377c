#pragma once

// Showing the message catalogue's boxes (shell/message_catalogue.h holds the catalogue itself).
// Part of the shell's window library, zemko_shell.

#include "platform/db/value.h"

#include <QStringView>

namespace zemko::shell {

// Shows the one message box of the group and kind with the caller's text and returns True only
// when it is a question and the user answered Yes. A group or kind the catalogue does not hold
// (compared exactly) shows nothing and returns False. Goes through zemko::ui::currentPresenter().
bool ShowMsg(QStringView group, QStringView kind, QStringView text);

// ShowMsg with No preselected whatever the catalogue says, for a question whose Yes cannot be
// undone: a stray Enter then answers No.
bool ShowMsgNoFirst(QStringView group, QStringView kind, QStringView text);

// The group "登録" called directly, with Variant-like kind and text (a Null or Empty text adds
// nothing); the same as ShowMsg(u"登録", kind, text).
bool ShowMsg登録(const zemko::Value& kind, const zemko::Value& text);
// The group "転記", likewise.
bool ShowMsg転記(const zemko::Value& kind, const zemko::Value& text);

} // namespace zemko::shell
