/*
 * Works out the area the postal dialog opens with. ReadLocalEria fetches the stored text from the
 * first 自社情報 row, and SplitLocalEria cuts it into prefecture and city, preferring a known
 * prefecture name to a cut at a marker character.
 */
#include "lookups/yubin/local_area.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::lookups {

std::optional<LocalArea> SplitLocalEria(const QString& area, const QStringList& prefectures) {
    qsizetype best = 0;
    for (const QString& name : prefectures) {
        if (!name.isEmpty() && name.size() > best && area.startsWith(name))
            best = name.size();
    }
    // Marks are tried in list order, not by where they fall. For example, with no prefecture name
    // matching, 大阪府堺市 has no 県 or 道, so 府 at index 2 gives best 3: 大阪府 and 堺市.
    if (best == 0) {
        for (const QChar mark : {u'県', u'道', u'府', u'都'}) {
            const qsizetype p = area.indexOf(mark);
            if (p >= 0) {
                best = p + 1;
                break;
            }
        }
    }
    if (best == 0)
        return std::nullopt;
    return LocalArea{area.left(best), area.mid(best)};
}

std::optional<QString> ReadLocalEria(db::Database& main) {
    db::Query q = main.query(u"SELECT YubinLocalEriaSw, YubinLocalEria FROM 自社情報"_s);
    if (!q.next())
        return std::nullopt;
    const Value on = q.value(0);
    const Value area = q.value(1);
    // A null or false switch, or a null area, means no preset area at all.
    if (on.isNothing() || !on.toBool() || area.isNothing())
        return std::nullopt;
    return area.toString();
}

} // namespace zemko::lookups
