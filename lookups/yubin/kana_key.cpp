/*
 * Maps a typed character to a half-width katakana for combo-box type-ahead, using two parallel
 * tables: a character found in the kana table passes through unchanged.
 */
#include "lookups/yubin/kana_key.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::lookups {

QString GetKanaKey(QStringView typed) {
    static const QString kana = u"ﾇﾌｱｳｴｵﾔﾕﾖﾜﾎﾍﾀﾃｲｽｶﾝﾅﾆﾗｾﾁﾄｼﾊｷｸﾏﾉﾘﾚｹﾑﾂｻｿﾋｺﾐﾓﾈﾙﾒﾛ"_s;
    static const QString keys = u"1234567890-^qwertyuiopasdfghjkl;:]zxcvbnm,./\\"_s;
    static const QString upperKeys = u"1234567890-^QWERTYUIOPASDFGHJKL;:]ZXCVBNM,./\\"_s;
    if (typed.isEmpty())
        return {};
    const QChar c = typed.front();
    if (kana.contains(c))
        return QString(c);
    // A key's index in the lower- or upper-case key table selects the kana at the same index.
    qsizetype n = keys.indexOf(c);
    if (n < 0)
        n = upperKeys.indexOf(c);
    return n < 0 ? QString() : kana.mid(n, 1);
}

} // namespace zemko::lookups
