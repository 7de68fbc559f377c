#pragma once

#include <QString>
#include <QStringView>

namespace zemko::db {

// Patterns for `column LIKE ? ESCAPE '\'` in which every character of the text stands for
// itself (%, _ and \ included). LIKE folds ASCII letter case, as the old engine's LIKE did.
QString escapeLike(QStringView text);
QString containsPattern(QStringView text);
QString beginsWithPattern(QStringView text);
inline constexpr char16_t LikeEscapeClause[] = u" ESCAPE '\\'";

// "instr(lower(column), lower(?)) > 0": the contains match for a field of no fixed size (a text
// of several lines, a dictionary reading), the text bound to the one placeholder as typed. It
// matches what `LIKE containsPattern(text)` matches (lower() folds ASCII letters only, as LIKE
// does), but has no pattern: LIKE refuses a pattern past SQLite's length limit ("LIKE or GLOB
// pattern too complex"), and a search box over such a field has no size to keep the text under
// it. The column is written as given (a fixed name of ours, never user text).
QString containsCondition(QStringView column);

// Name equality of master rows (suppliers, products, code names): a row is found or matched by
// its name without regard to the case of ASCII letters, as the old engine compared texts
// ("bolt" finds "Bolt"); every other character, full-width letters included, must be the same.
// SQLite's NOCASE collation does exactly this. Every query that finds or matches a master row by
// its name uses it, so that no two places disagree about which row a name means.
inline constexpr char16_t NameCollation[] = u"NOCASE";
// "column = ? COLLATE NOCASE": the condition that finds a master row by its name, the name bound
// to the one placeholder. The column is written as given (a fixed name of ours, never user text).
QString nameEquals(QStringView column);
// The key under which two master names are the same, for matching names outside SQL (sets and
// maps of names) as the queries match them: ASCII letters folded to lower case, every other
// character as it is, exactly what NOCASE compares.
QString nameKey(QStringView name);

} // namespace zemko::db
