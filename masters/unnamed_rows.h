#pragma once

// What the supplier and product lists share about listed rows without a name. A master row is
// found and kept by its name, so 登録 of a list cannot store such a row; rather than leave it out
// unnoticed, it stores nothing and names the rows, which keep their values on the screen.

#include "platform/db/value.h"
#include "shell/screen_message.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <optional>

namespace zemko::masters {

// The characters a user types as blanks (the half-width and the full-width blank, the tab and
// the line breaks of a text of several lines).
inline constexpr char16_t BlankCharacters[] = u" \u3000\t\r\n";

// Whether a cell holds no text: Null, Empty, or a text of blanks only.
inline bool isBlankText(const zemko::Value& v) {
    if (v.isNothing())
        return true;
    const QStringView blanks(BlankCharacters);
    const QString text = v.toString();
    for (const QChar c : text) {
        if (!blanks.contains(c))
            return false;
    }
    return true;
}

// Whether two text cells show the same: Null and the empty text are alike.
inline bool sameText(const zemko::Value& a, const zemko::Value& b) {
    return a.toString() == b.toString();
}

// The positions (from 1) of the listed rows that hold values but no name. A nameless row that
// the master already holds as it is (an old version's data) is passed over: 登録 loses nothing of
// it. The master's nameless rows are read only when a listed row needs them.
template <class Row, class Unnamed, class ReadNameless, class Same>
QList<int> unnamedPositions(const QList<Row>& rows, Unnamed unnamed, ReadNameless readNameless,
                            Same sameValues) {
    QList<int> positions;
    std::optional<QList<Row>> nameless;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        if (!unnamed(row))
            continue;
        if (!nameless)
            nameless = readNameless();
        if (std::any_of(nameless->cbegin(), nameless->cend(),
                        [&](const Row& stored) { return sameValues(row, stored); }))
            continue;
        positions << static_cast<int>(i + 1);
    }
    return positions;
}

// The rows a notice names one by one; more are counted after them.
inline constexpr int RowsNamedInNotice = 10;

// The notice that refuses 登録 because the listed rows at `positions` (from 1, ascending) hold
// values but no name; `nameCaption` is the name column's caption as the user knows it.
inline zemko::shell::ScreenMessage UnnamedRowsNotice(QStringView nameCaption,
                                                     const QList<int>& positions) {
    using namespace Qt::Literals::StringLiterals;
    QStringList named;
    for (qsizetype i = 0; i < positions.size() && i < RowsNamedInNotice; ++i)
        named << QString::number(positions[i]) + u"行目"_s;
    QString rows = named.join(u'、');
    if (positions.size() > RowsNamedInNotice)
        rows += u" ほか"_s + QString::number(positions.size() - RowsNamedInNotice) + u"行"_s;
    const QString caption = nameCaption.toString();
    return {u"その他"_s, u"メッセージ"_s,
            caption + u"のない行があるため登録できません。\n"_s + rows + u'\n' + caption +
                u"を記入するか、その行の入力をすべて消してください。"_s};
}

} // namespace zemko::masters
