/*
 * Converts a kana button's hiragana caption to its katakana forms and builds the SQL condition
 * that matches a reading beginning with any of the three.
 */
#include "lookups/common/kana_str.h"

#include "platform/db/database.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::lookups {

namespace {

// Three stored segments joined; the characters at one position belong together. The third
// hiragana segment repeats い, え, い and う, which the first-occurrence search never reaches.
const QString& hiragana() {
    static const QString s = u"あいうえおかきくけこさしすせそたちつてと"_s +
                             u"なにぬねのはひふへほまみむめも"_s +
                             u"やいゆえよらりるれろわいうゑをん"_s;
    return s;
}
const QString& katakana() {
    static const QString s = u"アイウエオカキクケコサシスセソタチツテト"_s +
                             u"ナニヌネノハヒフヘホマミムメモ"_s +
                             u"ヤイユヱヨラリルレロワヰユヱヲン"_s;
    return s;
}
const QString& halfWidth() {
    static const QString s =
        u"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄ"_s + u"ﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓ"_s + u"ﾔｲﾕｴﾖﾗﾘﾙﾚﾛﾜｲｳｴｦﾝ"_s;
    return s;
}

} // namespace

// Finds the caption in the hiragana string and takes one character at that position from each of
// the other strings; か stands at position 5, giving カ and ｶ. A caption of several characters is
// searched as a substring and still yields one character.
KanaForms GetKanaStr(QStringView hira, const Value& fallback) {
    KanaForms forms{fallback, fallback};
    const qsizetype p = hiragana().indexOf(hira);
    if (p < 0)
        return forms;
    forms.kata = katakana().mid(p, 1);
    forms.lokata = halfWidth().mid(p, 1);
    return forms;
}

QString kanaCondition(const QString& reading, const QString& caption, const KanaForms& forms,
                      QList<Value>& params) {
    const QString like = reading + u" LIKE ?"_s + QString::fromUtf16(db::LikeEscapeClause);
    // The three patterns are appended in the order of the three placeholders, after any already in
    // params, so the condition must follow the earlier placeholders in the query.
    params << db::beginsWithPattern(caption) << db::beginsWithPattern(forms.kata.toString())
           << db::beginsWithPattern(forms.lokata.toString());
    return u"("_s + like + u" OR "_s + like + u" OR "_s + like + u")"_s;
}

} // namespace zemko::lookups
