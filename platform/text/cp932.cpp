#include "cp932.h"

#include <QStringEncoder>

namespace zemko::text {

int cp932Width(char32_t codePoint) {
    // Single bytes in CP932: ASCII (0x5C and 0x7E included) and the half-width katakana block.
    if (codePoint < 0x80 || (codePoint >= 0xFF61 && codePoint <= 0xFF9F))
        return 1;
    return 2;
}

namespace {

// Length of the UTF-16 code unit sequence starting at i that forms one character.
qsizetype charSize(QStringView text, qsizetype i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return 2;
    return 1;
}

char32_t codePointAt(QStringView text, qsizetype i, qsizetype size) {
    if (size == 2)
        return QChar::surrogateToUcs4(text[i], text[i + 1]);
    return text[i].unicode();
}

} // namespace

int cp932Length(QStringView text) {
    int bytes = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype size = charSize(text, i);
        bytes += cp932Width(codePointAt(text, i, size));
        i += size;
    }
    return bytes;
}

QString cutToCp932Bytes(QStringView text, int maxBytes) {
    int bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype size = charSize(text, i);
        const int width = cp932Width(codePointAt(text, i, size));
        if (bytes + width > maxBytes)
            break;
        bytes += width;
        i += size;
    }
    return text.first(i).toString();
}

bool cp932Encodes(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xFF61 && codePoint <= 0xFF9F))
        return true;
    if (codePoint > 0xFFFF || QChar::isSurrogate(codePoint))
        return false; // CP932 has nothing outside the Basic Multilingual Plane
    // One converter per thread, started afresh for each character.
    thread_local QStringEncoder encoder("windows-31j", QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return false;
    encoder.resetState();
    const char16_t unit = char16_t(codePoint);
    const QByteArray bytes = encoder.encode(QStringView(&unit, 1));
    return !bytes.isEmpty() && !encoder.hasError();
}

} // namespace zemko::text
