#pragma once

class QKeyEvent;
class QMimeData;
class QWidget;

namespace zemko::ui {

// True when the data holds text to insert; false for no data, an empty text, and data that
// holds only something else (an image, files).
bool holdsText(const QMimeData* data);

// True when the key is the paste key (Ctrl+V, Shift+Insert) and the clipboard it pastes from
// holds no text.
bool isPasteWithoutText(const QKeyEvent* event);

// Makes a one-line editor, or a combo box that hands its keys to one, ignore pasted and dropped
// data that holds no text. Qt's line edit would replace its selection with nothing; our boxes
// keep their text instead, as they do for any other paste of nothing. Covers the paste key,
// the middle button (the X11 selection) and drag and drop.
void ignorePasteWithoutText(QWidget* editor);

} // namespace zemko::ui
