/*
 * Diffs the new text against the last validated one, strips line breaks at the insertion's ends,
 * and accepts everything.
 */
#include "platform/ui/pasted_line_breaks.h"

#include "platform/ui/inserted_text.h"

namespace zemko::ui {

QValidator::State PastedLineBreaks::validate(QString& input, int& pos) const {
    Insertion inserted = insertionBetween(m_seen, input);
    dropEndLineBreaks(input, pos, inserted);
    m_seen = input;
    return Acceptable;
}

} // namespace zemko::ui
