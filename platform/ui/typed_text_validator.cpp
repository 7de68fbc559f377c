#include "platform/ui/typed_text_validator.h"

#include "platform/text/cp932.h"
#include "platform/ui/accepted_characters.h"
#include "platform/ui/inserted_text.h"

#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

namespace zemko::ui {

TypedTextValidator::TypedTextValidator(int maxBytes, QLineEdit* editor)
    : QValidator(editor), m_editor(editor), m_maxBytes(maxBytes > 0 ? maxBytes : 0),
      m_seen(editor->text()) {}

namespace {

// True when the text is one of the items of the combo box the editor belongs to: a stored text
// that the box shows as it is when the user picks it from the list or the box selects it.
bool isItemOfItsComboBox(const QLineEdit* editor, const QString& text) {
    const auto* combo = qobject_cast<const QComboBox*>(editor->parentWidget());
    return combo && combo->lineEdit() == editor &&
           combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
}

} // namespace

QValidator::State TypedTextValidator::validate(QString& input, int& pos) const {
    const bool unchecked = m_bypassed || isItemOfItsComboBox(m_editor, input);
    Insertion inserted = unchecked ? Insertion{} : insertionBetween(m_seen, input);
    if (!inserted.isEmpty()) {
        dropEndLineBreaks(input, pos, inserted);
        leaveOutRefused(input, pos, inserted);
        cutToRoom(input, pos, inserted);
        // Nothing of it went in: what it was to replace stays too, as in the multi-line box.
        if (inserted.isEmpty() && inserted.replaced > 0) {
            pos = int(inserted.from + inserted.replaced);
            input = m_seen;
        }
    }
    m_seen = input;
    return Acceptable;
}

void TypedTextValidator::leaveOutRefused(QString& input, int& pos, Insertion& inserted) const {
    if (inserted.isEmpty())
        return;
    const CharacterCheck check = checkTypedCharacters(
        QStringView(input).sliced(inserted.from, inserted.size()), TextLines::One);
    if (!check.refusedAny())
        return;
    replaceInserted(input, pos, inserted, check.kept);
    showRefusalNotice(m_editor, check);
}

void TypedTextValidator::cutToRoom(QString& input, int& pos, Insertion& inserted) const {
    if (m_maxBytes <= 0 || inserted.isEmpty())
        return;
    // The room is what the limit leaves beside the rest of the text. A stored text already over
    // the limit leaves none, and stays whole: only the user deletes from it.
    const QStringView part = QStringView(input).sliced(inserted.from, inserted.size());
    const int rest = text::cp932Length(input) - text::cp932Length(part);
    const QString kept = text::cutToCp932Bytes(part, std::max(0, m_maxBytes - rest));
    if (kept.size() != part.size())
        replaceInserted(input, pos, inserted, kept);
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
