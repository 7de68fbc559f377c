#pragma once

#include <QString>
#include <Qt>

namespace zemko::ui {

// A key that went down, handed to a handler before the control acts on it. Setting `discard`
// swallows the key: the control does not see it.
struct KeyDownArgs {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    bool discard = false;
};

// A character the user typed (also Backspace "\b", Enter "\r", Escape "\x1b"), handed to a
// handler after the key-down and before the control takes it. Setting `discard` drops it.
struct KeyPressArgs {
    QString text;
    bool discard = false;
};

} // namespace zemko::ui
