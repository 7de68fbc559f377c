#include "platform/text/characters.h"

namespace zemko::text {

QString leftCharacters(QStringView text, int count) {
    qsizetype end = 0;
    for (int n = 0; n < count && end < text.size(); ++n) {
        const bool pair =
            text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return text.first(end).toString();
}

} // namespace zemko::text
