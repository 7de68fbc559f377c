#include "platform/ui/byte_limit.h"

#include "platform/text/cp932.h"

#include <QLineEdit>

namespace zemko::ui {

namespace {

// Removes whole characters, last first, from [from, to) of `text` until it fits in maxBytes.
// Returns how many UTF-16 units were removed.
int cutInserted(QString& text, int from, int to, int maxBytes) {
    int excess = text::cp932Length(text) - maxBytes;
    int end = to;
    while (excess > 0 && end > from) {
        int start = end - 1;
        if (start > from && text[start].isLowSurrogate() && text[start - 1].isHighSurrogate())
            --start;
        excess -= text::cp932Length(QStringView(text).mid(start, end - start));
        end = start;
    }
    text.remove(end, to - end);
    return to - end;
}

} // namespace

// The inserted characters are the ones just before the cursor.
QValidator::State ByteLimitValidator::validate(QString& input, int& pos) const {
    if (m_maxBytes <= 0 || m_bypassed || text::cp932Length(input) <= m_maxBytes)
        return Acceptable;
    pos -= cutInserted(input, 0, pos, m_maxBytes);
    return Acceptable;
}

void setByteLimit(QLineEdit* editor, int maxBytes) {
    if (auto* limit = editor->findChild<ByteLimitValidator*>(QString(), Qt::FindDirectChildrenOnly))
        limit->setMaxBytes(maxBytes);
    else
        editor->setValidator(new ByteLimitValidator(maxBytes, editor));
}

void setTextUnlimited(QLineEdit* editor, const QString& text) {
    auto* limit = editor->findChild<ByteLimitValidator*>(QString(), Qt::FindDirectChildrenOnly);
    if (limit)
        limit->setBypassed(true);
    editor->setText(text);
    if (limit)
        limit->setBypassed(false);
}

} // namespace zemko::ui
