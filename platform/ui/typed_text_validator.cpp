#include "platform/ui/typed_text_validator.h"

#include "platform/text/cp932.h"
#include "platform/ui/accepted_characters.h"

#include <QLineEdit>
#include <algorithm>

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

// The part [from, to) of `now` that is not in `before`: what lies between the longest common
// start and the longest common end. A surrogate pair is never split.
std::pair<qsizetype, qsizetype> changedPart(const QString& before, const QString& now) {
    const qsizetype most = std::min(before.size(), now.size());
    qsizetype start = 0;
    while (start < most && before[start] == now[start])
        ++start;
    if (start > 0 && now[start - 1].isHighSurrogate())
        --start;
    qsizetype end = 0;
    while (end < most - start && before[before.size() - 1 - end] == now[now.size() - 1 - end])
        ++end;
    if (end > 0 && now[now.size() - end].isLowSurrogate())
        --end;
    return {start, now.size() - end};
}

} // namespace

TypedTextValidator::TypedTextValidator(int maxBytes, QLineEdit* editor)
    : QValidator(editor), m_editor(editor), m_maxBytes(maxBytes > 0 ? maxBytes : 0),
      m_seen(editor->text()) {}

QValidator::State TypedTextValidator::validate(QString& input, int& pos) const {
    if (!m_bypassed) {
        leaveOutRefused(input, pos);
        // The inserted characters are the ones just before the cursor.
        if (m_maxBytes > 0 && text::cp932Length(input) > m_maxBytes)
            pos -= cutInserted(input, 0, pos, m_maxBytes);
    }
    m_seen = input;
    return Acceptable;
}

void TypedTextValidator::leaveOutRefused(QString& input, int& pos) const {
    const auto [from, to] = changedPart(m_seen, input);
    if (from >= to)
        return;
    const CharacterCheck check =
        checkTypedCharacters(QStringView(input).sliced(from, to - from), TextLines::One);
    if (!check.refusedAny())
        return;
    input.replace(from, to - from, check.kept);
    const qsizetype removed = (to - from) - check.kept.size();
    if (pos >= to)
        pos -= int(removed);
    else if (pos > from)
        pos = int(std::min<qsizetype>(pos, from + check.kept.size()));
    showRefusalNotice(m_editor, check);
}

void setByteLimit(QLineEdit* editor, int maxBytes) {
    if (auto* v = editor->findChild<TypedTextValidator*>(QString(), Qt::FindDirectChildrenOnly))
        v->setMaxBytes(maxBytes);
    else
        editor->setValidator(new TypedTextValidator(maxBytes, editor));
}

void checkTypedText(QLineEdit* editor) {
    if (!editor->findChild<TypedTextValidator*>(QString(), Qt::FindDirectChildrenOnly))
        editor->setValidator(new TypedTextValidator(0, editor));
}

void setTextUnlimited(QLineEdit* editor, const QString& text) {
    UncheckedText unchecked(editor);
    editor->setText(text);
}

UncheckedText::UncheckedText(QLineEdit* editor)
    : m_validator(editor->findChild<TypedTextValidator*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (m_validator)
        m_validator->setBypassed(true);
}

UncheckedText::~UncheckedText() {
    if (m_validator)
        m_validator->setBypassed(false);
}

} // namespace zemko::ui
