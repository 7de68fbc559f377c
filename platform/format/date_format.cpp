#include "date_format.h"

#include <array>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace zemko::format {

namespace {

// The eras of the Japanese calendar. 明治 starts on 1868-09-08 (明治元年九月八日), the day of the
// decree, as calendar tables commonly give it; no date of this system lies before it.
const std::array<Era, 5>& eras() {
    static const std::array<Era, 5> table{{
        {QDate(1868, 9, 8), u"明治"_s, u'M'},
        {QDate(1912, 7, 30), u"大正"_s, u'T'},
        {QDate(1926, 12, 25), u"昭和"_s, u'S'},
        {QDate(1989, 1, 8), u"平成"_s, u'H'},
        {QDate(2019, 5, 1), u"令和"_s, u'R'},
    }};
    return table;
}

// The one-character era ligatures (㍾ ㍽ ㍼ ㍻ ㋿), in the order of the table.
constexpr std::array<char16_t, 5> eraLigatures{0x337E, 0x337D, 0x337C, 0x337B, 0x32FF};

QString twoDigits(int n) {
    return QString::number(n).rightJustified(2, u'0');
}

} // namespace

const Era* eraOf(QDate date) {
    if (!date.isValid())
        return nullptr;
    const auto& table = eras();
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        if (date >= it->start)
            return &*it;
    }
    return nullptr;
}

const Era* eraByName(QStringView nameOrLetter) {
    for (std::size_t i = 0; i < eras().size(); ++i) {
        const Era& era = eras()[i];
        if (nameOrLetter == era.name ||
            (nameOrLetter.size() == 1 &&
             (nameOrLetter[0] == era.name[0] || nameOrLetter[0].toUpper() == era.letter ||
              nameOrLetter[0] == QChar(eraLigatures[i]))))
            return &era;
    }
    return nullptr;
}

QString formatDate(QDate date, QStringView pattern) {
    if (!date.isValid())
        return {};
    const Era* era = eraOf(date);
    // Before the first era the era fields stay empty and the era year is the western year.
    const int eraYear = era ? date.year() - era->start.year() + 1 : date.year();
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        switch (c.toLower().unicode()) {
        case u'y':
            out += run >= 4 ? QString::number(date.year()).rightJustified(4, u'0')
                            : twoDigits(date.year() % 100);
            break;
        case u'm':
            out += run >= 2 ? twoDigits(date.month()) : QString::number(date.month());
            break;
        case u'd':
            out += run >= 2 ? twoDigits(date.day()) : QString::number(date.day());
            break;
        case u'g':
            if (era)
                out += run >= 3   ? era->name
                       : run == 2 ? QString(era->name[0])
                                  : QString(era->letter);
            break;
        case u'e':
            out += run >= 2 ? twoDigits(eraYear) : QString::number(eraYear);
            break;
        default:
            out += pattern.sliced(i, run);
            break;
        }
        i += run;
    }
    return out;
}

QString formatDate(const zemko::Value& value, QStringView pattern) {
    using Kind = zemko::Value::Kind;
    switch (value.kind()) {
    case Kind::Date:
        return formatDate(value.toDate(), pattern);
    case Kind::Text: {
        // A date held as text (storage form or as a date box showed it) is formatted anew; any
        // other text is shown as it stands.
        const QString text = value.toString();
        if (text.trimmed().isEmpty())
            return {};
        if (const QDate stored = zemko::DateTime::fromStorageText(text).date; stored.isValid())
            return formatDate(stored, pattern);
        if (const auto read = parseDate(text, u"yyyy/mm/dd"))
            return formatDate(*read, pattern);
        return text;
    }
    case Kind::Empty:
    case Kind::Null:
        return {};
    default:
        return value.toString();
    }
}

namespace {

struct DateToken {
    int number = -1; // a run of digits, or -1
    int length = 0;  // its digit count
    const Era* era = nullptr;
};

QChar normalizeDateChar(QChar c) {
    const char16_t u = c.unicode();
    if (u >= 0xFF10 && u <= 0xFF19)
        return QChar(u'0' + (u - 0xFF10));
    if ((u >= 0xFF21 && u <= 0xFF3A) || (u >= 0xFF41 && u <= 0xFF5A))
        return QChar(u - 0xFF21 + u'A');
    switch (u) {
    case 0xFF0F:
        return u'/';
    case 0xFF0D:
    case 0x2212:
        return u'-';
    case 0xFF0E:
        return u'.';
    case 0x3000:
        return u' ';
    default:
        return c;
    }
}

bool isDateSeparator(QChar c) {
    return c == u'/' || c == u'-' || c == u'.' || c == u' ' || c == u'年' || c == u'月' ||
           c == u'日';
}

std::optional<std::vector<DateToken>> tokenize(QStringView input) {
    QString text;
    text.reserve(input.size());
    for (const QChar c : input)
        text.append(normalizeDateChar(c));
    std::vector<DateToken> tokens;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 0x80) {
            DateToken t;
            t.number = 0;
            for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 0x80; ++i) {
                if (++t.length > 8)
                    return std::nullopt;
                t.number = t.number * 10 + text[i].digitValue();
            }
            tokens.push_back(t);
        } else if (c == u'元') { // 元年, the first year of an era
            tokens.push_back({1, 1, nullptr});
            ++i;
        } else if (isDateSeparator(c)) {
            ++i;
        } else if (const Era* era =
                       i + 1 < text.size() ? eraByName(QStringView(text).sliced(i, 2)) : nullptr) {
            tokens.push_back({-1, 0, era});
            i += 2;
        } else if (const Era* one = eraByName(QStringView(text).sliced(i, 1))) {
            tokens.push_back({-1, 0, one});
            ++i;
        } else {
            return std::nullopt;
        }
    }
    return tokens;
}

} // namespace

std::optional<QDate> parseDate(QStringView text, QStringView pattern) {
    const auto tokens = tokenize(text);
    if (!tokens || tokens->empty())
        return std::nullopt;
    const bool patternHasDay = pattern.contains(u'd', Qt::CaseInsensitive);

    const Era* era = tokens->front().era;
    std::vector<DateToken> numbers(tokens->begin() + (era ? 1 : 0), tokens->end());
    for (const DateToken& t : numbers) {
        if (t.era)
            return std::nullopt;
    }
    // "yyyymmdd" written without separators.
    if (!era && numbers.size() == 1 && numbers[0].length == 8) {
        const int n = numbers[0].number;
        numbers = {{n / 10000, 4, nullptr}, {n / 100 % 100, 2, nullptr}, {n % 100, 2, nullptr}};
    }
    if (numbers.size() != 3 && !(numbers.size() == 2 && !patternHasDay))
        return std::nullopt;
    for (std::size_t i = 1; i < numbers.size(); ++i) {
        if (numbers[i].length > 2)
            return std::nullopt;
    }
    const int month = numbers[1].number;
    const bool hasDay = numbers.size() == 3;
    const int day = hasDay ? numbers[2].number : 1;

    int year = 0;
    if (era) {
        if (numbers[0].number < 1 || numbers[0].length > 2)
            return std::nullopt;
        year = era->start.year() + numbers[0].number - 1;
    } else {
        if (numbers[0].length != 4)
            return std::nullopt;
        year = numbers[0].number;
    }
    QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    if (era) {
        // Before its first day the era did not exist (平成01年01月07日 is 昭和64年); a year written
        // past the era's end is taken as the western year it names (平成31年05月01日).
        if (!hasDay && date < era->start && date.addMonths(1) > era->start)
            date = era->start; // the month the era began in: its first day
        if (date < era->start)
            return std::nullopt;
    }
    return date;
}

} // namespace zemko::format
