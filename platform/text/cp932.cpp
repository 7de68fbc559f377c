#include "cp932.h"

#include <QStringEncoder>

#include <array>
#include <atomic>
#include <cstdint>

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

namespace {

// Asks a converter of its own: once a converter has met a character it cannot encode, Qt 6.4
// keeps reporting that error through resetState(), and every later answer would be "no".
bool converterEncodes(char16_t unit) {
    QStringEncoder encoder("windows-31j", QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return false;
    const QByteArray bytes = encoder.encode(QStringView(&unit, 1));
    return !bytes.isEmpty() && !encoder.hasError();
}

} // namespace

bool cp932Encodes(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xFF61 && codePoint <= 0xFF9F))
        return true;
    if (codePoint > 0xFFFF || QChar::isSurrogate(codePoint))
        return false; // CP932 has nothing outside the Basic Multilingual Plane
    // The answer of each character of the plane, asked once: 0 not yet asked, 1 encoded, 2 not.
    // Two threads asking the same character at once both store the same answer.
    static std::array<std::atomic<std::uint8_t>, 0x10000> answers{};
    std::atomic<std::uint8_t>& answer = answers[codePoint];
    std::uint8_t known = answer.load(std::memory_order_relaxed);
    if (known == 0) {
        known = converterEncodes(char16_t(codePoint)) ? 1 : 2;
        answer.store(known, std::memory_order_relaxed);
    }
    return known == 1;
}

} // namespace zemko::text
