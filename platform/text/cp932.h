#pragma once

#include <QString>
#include <QStringView>

namespace zemko::text {

// Length of a text in Shift_JIS (CP932) bytes, as the database columns and fixed-width fields
// count it: one byte for ASCII and half-width katakana, two for everything else. A character
// CP932 cannot encode counts two bytes, the width of the "?" substitute a double-byte editor
// reserves for it.
int cp932Length(QStringView text);

// The longest start of the text that fits in maxBytes CP932 bytes; a character is kept whole or
// dropped, never split (a surrogate pair counts as one character).
QString cutToCp932Bytes(QStringView text, int maxBytes);

// Bytes of one code point in CP932 (1 or 2).
int cp932Width(char32_t codePoint);

// True when CP932 (Windows-31J) has a code for the character: ASCII and the control characters,
// half-width katakana, JIS X 0208 with the Windows extensions (circled numbers, NEC and IBM
// kanji) and the user-defined area. Asked of the converter Qt has for "windows-31j" (ICU); where
// there is none, only the single-byte part is known and the rest counts as not encoded.
bool cp932Encodes(char32_t codePoint);

} // namespace zemko::text
