#include "tools/ken_all.h"

#include "platform/db/database.h"
#include "platform/db/sqlite_support.h"

#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <list>
#include <memory>
#include <optional>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace zemko::tools {

namespace {

using db::Error;

constexpr int ZipTimeoutMs = 120000;

// Column positions in KEN_ALL.CSV.
enum Column {
    ColCode = 2,
    ColPrefKana = 3,
    ColCityKana = 4,
    ColTownKana = 5,
    ColPref = 6,
    ColCity = 7,
    ColTown = 8,
    MinColumns = 9
};

// Splits one CSV line into fields; quoted fields may hold commas and doubled quotes, whose
// unquoted copies live in `unquoted` (a list, so its elements never move).
void splitCsvLine(QStringView line, QList<QStringView>& fields, std::list<QString>& unquoted) {
    fields.clear();
    unquoted.clear();
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i <= n) {
        if (i < n && line[i] == u'"') {
            const qsizetype start = i + 1;
            qsizetype j = start;
            bool doubled = false;
            while (j < n) {
                if (line[j] == u'"') {
                    if (j + 1 < n && line[j + 1] == u'"') {
                        doubled = true;
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            QStringView field = line.mid(start, j - start);
            if (doubled) {
                unquoted.push_back(field.toString().replace(u"\"\""_s, u"\""_s));
                field = unquoted.back();
            }
            fields.append(field);
            i = j + 1; // past the closing quote
            while (i < n && line[i] != u',')
                ++i;
        } else {
            qsizetype j = i;
            while (j < n && line[j] != u',')
                ++j;
            fields.append(line.mid(i, j - i));
            i = j;
        }
        ++i; // past the comma (or the end)
    }
}

// Whether a place named in a town's row is the row's municipality itself: the whole city
// ("岡谷市" of 岡谷市), a county's town or village ("境町" of 猿島郡境町) or a city's ward.
bool namesTheMunicipality(const QString& place, const QString& city) {
    if (place.isEmpty() || !city.endsWith(place))
        return false;
    if (city.size() == place.size())
        return true;
    const QChar before = city[city.size() - place.size() - 1];
    return before == u'郡' || before == u'市';
}

// A row "…の次に…番地がくる場合": an address Japan Post lists nowhere else goes on with its
// number right after the place named before "の次に". Japan Post may write a note after the
// sentence ("琴平町の次に４２７番地以降がくる場合（川西）"); the reading says the same in kana.
struct NumberAfterPlace {
    QString place, notes;         // "大島町", ""
    QString placeKana, notesKana; // "ｵｵｼﾏﾁｮｳ", ""
};

std::optional<NumberAfterPlace> numberAfterPlace(const PostalRecord& r) {
    static const QRegularExpression town(u"^(.*?)の次に.*番地.*がくる場合(.*)$"_s);
    static const QRegularExpression kana(u"^(.*?)ﾉﾂｷﾞﾆ.*ﾊﾞﾝﾁ.*ｶﾞｸﾙﾊﾞｱｲ(.*)$"_s);
    if (!r.town.contains(u"の次に"))
        return std::nullopt;
    const QRegularExpressionMatch t = town.match(r.town);
    if (!t.hasMatch())
        return std::nullopt;
    NumberAfterPlace after{t.captured(1), t.captured(2), {}, {}};
    // A reading not written as the sentence (none is in Japan Post's file) is kept as it is.
    const QRegularExpressionMatch k = kana.match(r.townKana);
    after.placeKana = k.hasMatch() ? k.captured(1) : r.townKana;
    after.notesKana = k.hasMatch() ? k.captured(2) : QString();
    return after;
}

bool opensWithoutClosing(const QString& town) {
    return town.contains(u'（') && !town.contains(u'）');
}

// A run of a town name or reading: plain text, or one bracketed part with what it nests.
struct TextPart {
    QString text;
    bool bracketed = false;
};

// Splits text at its outermost brackets; a bracket left open runs to the end.
QList<TextPart> splitAtBrackets(const QString& text, QChar open, QChar close) {
    QList<TextPart> parts;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != open) {
            qsizetype j = text.indexOf(open, i);
            if (j < 0)
                j = text.size();
            parts.append({text.mid(i, j - i), false});
            i = j;
            continue;
        }
        qsizetype j = i;
        int depth = 0;
        for (; j < text.size(); ++j) {
            if (text[j] == open)
                ++depth;
            else if (text[j] == close && --depth == 0)
                break;
        }
        parts.append({text.mid(i, j - i + 1), true});
        i = j + 1;
    }
    return parts;
}

qsizetype bracketedCount(const QList<TextPart>& parts) {
    return std::count_if(parts.cbegin(), parts.cend(),
                         [](const TextPart& p) { return p.bracketed; });
}

// A town "…一円" that names the whole municipality ("利島村一円" in 利島村) means "anywhere in
// it": no town. A real 大字 called 一円 (in 多賀町) stays.
bool isWholeMunicipality(const QString& town, const QString& city) {
    static const QString whole = u"一円"_s;
    return town.endsWith(whole) && namesTheMunicipality(town.chopped(whole.size()), city);
}

// A town and its reading, the notes taken out in one of two ways.
struct CleanedTown {
    QString town, townKana;
};

// Every note out but a building's floor: what the town is called where nothing else of its
// municipality shares the name.
CleanedTown withoutNotes(const PostalRecord& r) {
    static const QRegularExpression floor(u"^（[０-９]+階）$"_s);
    static const QRegularExpression floorKana(u"^\\([0-9]+ｶｲ\\)$"_s);
    CleanedTown out;
    for (const TextPart& p : splitAtBrackets(r.town, u'（', u'）'))
        if (!p.bracketed || floor.match(p.text).hasMatch())
            out.town += p.text;
    for (const TextPart& p : splitAtBrackets(r.townKana, u'(', u')'))
        if (!p.bracketed || floorKana.match(p.text).hasMatch())
            out.townKana += p.text;
    return out;
}

// Only the notes that tell nothing apart out: the town's name where its bracketed parts are what
// distinguishes its postal code from another of the municipality ("南郷通（南）" and
// "南郷通（北）"). The reading loses the parts that pair with the removed ones; a reading without
// brackets (Japan Post repeats a Kyoto town's plain reading on each line of its street list) or
// with a different number of them stays whole.
CleanedTown withDistinguishingNotes(const PostalRecord& r) {
    static const QString meaningless[] = {u"（次のビルを除く）"_s, u"（地階・階層不明）"_s};
    const QList<TextPart> town = splitAtBrackets(r.town, u'（', u'）');
    const QList<TextPart> kana = splitAtBrackets(r.townKana, u'(', u')');
    const bool paired = bracketedCount(town) == bracketedCount(kana);
    CleanedTown out;
    QList<bool> dropped;
    for (const TextPart& p : town) {
        const bool drop = p.bracketed && std::find(std::cbegin(meaningless), std::cend(meaningless),
                                                   p.text) != std::cend(meaningless);
        if (p.bracketed)
            dropped.append(drop);
        if (!drop)
            out.town += p.text;
    }
    if (!paired) {
        out.townKana = r.townKana;
        return out;
    }
    qsizetype n = 0;
    for (const TextPart& p : kana)
        if (!p.bracketed || !dropped[n++])
            out.townKana += p.text;
    return out;
}

} // namespace

void cleanKenAllNotes(QList<PostalRecord>& records) {
    // Placeholders and whole municipalities first; then every other town without its notes,
    // counting the postal codes each such name would stand for in its municipality.
    QList<CleanedTown> plain(records.size());
    QList<bool> named(records.size(), false);
    QHash<QString, QString> firstCode; // prefecture, city and plain town name → a code it names
    QSet<QString> shared;              // … that name several codes
    auto key = [&](qsizetype i) -> QString {
        return records[i].pref + u'\t' + records[i].city + u'\t' + plain[i].town;
    };
    for (qsizetype i = 0; i < records.size(); ++i) {
        PostalRecord& r = records[i];
        const std::optional<NumberAfterPlace> after = numberAfterPlace(r);
        // "以下に掲載がない場合", and "境町の次に番地がくる場合" of 猿島郡境町: how to write an
        // address Japan Post lists nowhere else, never a town.
        if (r.town == u"以下に掲載がない場合" ||
            (after && (after->place.isEmpty() || namesTheMunicipality(after->place, r.city)))) {
            r.town = QString();
            r.townKana = QString();
        } else if (isWholeMunicipality(r.town, r.city)) {
            // Empty, not Null: the municipality's only row must still be listed with its city.
            r.town = u""_s;
            r.townKana = u""_s;
        } else {
            if (after) {
                // "大島町の次に番地がくる場合" of 西海市: the place is a town of the municipality,
                // and an address there goes on with its number. Its notes are judged as any
                // other town's.
                r.town = after->place + after->notes;
                r.townKana = after->placeKana + after->notesKana;
            }
            plain[i] = withoutNotes(r);
            named[i] = true;
            const QString name = key(i);
            const auto it = firstCode.constFind(name);
            if (it == firstCode.cend())
                firstCode.insert(name, r.code);
            else if (*it != r.code)
                shared.insert(name);
        }
    }
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (!named[i])
            continue;
        PostalRecord& r = records[i];
        const CleanedTown cleaned = shared.contains(key(i)) ? withDistinguishingNotes(r) : plain[i];
        r.town = cleaned.town;
        r.townKana = cleaned.townKana;
    }
}

namespace {

// The CRC-32 of zip files (ISO 3309, reflected, as zlib computes it).
quint32 zipCrc32(const QByteArray& bytes) {
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

// What the zip's directory says of its member KEN_ALL.CSV (named in any case): its length and its
// CRC-32, as `unzip -Z -v` prints them.
struct ZipMember {
    qint64 size = -1;
    quint32 crc = 0;
    bool hasCrc = false;
};

ZipMember kenAllMemberOf(const QString& zipPath) {
    QProcess zipinfo;
    // The listing is read by its English words and numbers.
    QProcessEnvironment english = QProcessEnvironment::systemEnvironment();
    english.insert(u"LC_ALL"_s, u"C"_s);
    zipinfo.setProcessEnvironment(english);
    zipinfo.start(u"unzip"_s, {u"-Z"_s, u"-v"_s, zipPath});
    if (!zipinfo.waitForStarted())
        throw Error(zipPath + u": unzip を起動できません (" + zipinfo.errorString() + u")");
    if (!zipinfo.waitForFinished(ZipTimeoutMs)) {
        zipinfo.kill();
        zipinfo.waitForFinished();
        throw Error(zipPath + u": unzip -Z が終わりません。");
    }
    const QString listing = QString::fromLocal8Bit(zipinfo.readAllStandardOutput());
    if (zipinfo.exitStatus() != QProcess::NormalExit || zipinfo.exitCode() != 0)
        throw Error(zipPath + u": zip の目録を読めません。" +
                    QString::fromLocal8Bit(zipinfo.readAllStandardError()).trimmed());
    ZipMember member;
    bool inEntry = false;  // within the directory entry of a member
    bool isKenAll = false; // ... that is KEN_ALL.CSV
    bool nameNext = false; // the entry's name is the next line with text
    for (const QString& line : listing.split(u'\n')) {
        const QString text = line.trimmed();
        if (text.startsWith(u"Central directory entry #"_s)) {
            if (isKenAll)
                break;
            inEntry = true;
            nameNext = true;
            continue;
        }
        if (!inEntry)
            continue;
        if (nameNext) {
            if (text.isEmpty() || text.startsWith(u'-'))
                continue;
            nameNext = false;
            isKenAll = text.compare(u"KEN_ALL.CSV"_s, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!isKenAll)
            continue;
        const QString value = text.section(u':', 1).trimmed();
        bool ok = false;
        if (text.startsWith(u"32-bit CRC value (hex):"_s)) {
            member.crc = value.toUInt(&ok, 16);
            member.hasCrc = ok;
        } else if (text.startsWith(u"uncompressed size:"_s)) {
            const qint64 size = value.section(u' ', 0, 0).toLongLong(&ok);
            if (ok)
                member.size = size;
        }
    }
    if (!isKenAll)
        throw Error(zipPath + u": zip の中に KEN_ALL.CSV がありません。日本郵便の ken_all.zip を"
                              u"指定して、もう一度実行してください。");
    if (member.size < 0 || !member.hasCrc)
        throw Error(zipPath + u": zip の目録に KEN_ALL.CSV の長さか CRC-32 がありません。日本郵便"
                              u"の ken_all.zip を取り直してから、もう一度実行してください。");
    return member;
}

} // namespace

QByteArray readKenAllCsv(const QString& zipPath) {
    if (!QFileInfo(zipPath).isFile())
        throw Error(zipPath + u": ファイルが見つかりません。");
    // unzip ends with 0 also where its own write of the member failed (a full disk, a pipe
    // cut): the bytes read are the member's only where its length and CRC-32 are the directory's.
    const ZipMember member = kenAllMemberOf(zipPath);
    QProcess unzip;
    // -p writes the member to stdout, -C matches its name in any case.
    unzip.start(u"unzip"_s, {u"-p"_s, u"-C"_s, zipPath, u"KEN_ALL.CSV"_s});
    if (!unzip.waitForStarted())
        throw Error(zipPath + u": unzip を起動できません (" + unzip.errorString() + u")");
    if (!unzip.waitForFinished(ZipTimeoutMs)) {
        unzip.kill();
        unzip.waitForFinished();
        throw Error(zipPath + u": unzip が終わりません。");
    }
    const QByteArray csv = unzip.readAllStandardOutput();
    const QString said = QString::fromLocal8Bit(unzip.readAllStandardError()).trimmed();
    if (unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() != 0 || csv.isEmpty())
        throw Error(zipPath + u": KEN_ALL.CSV を取り出せません。" + said);
    if (csv.size() != member.size)
        throw Error(zipPath + u": KEN_ALL.CSV を最後まで取り出せませんでした（"_s +
                    QString::number(member.size) + u" バイトのうち "_s +
                    QString::number(csv.size()) +
                    u" バイト）。unzip が取り出したものを書き込めませ"
                    u"んでした"_s +
                    (said.isEmpty() ? QString() : u"（unzip: "_s + said + u"）"_s) +
                    u"。ディスクの空きとメモリーを確かめてから、もう一度実行してください。"_s);
    if (const quint32 crc = zipCrc32(csv); crc != member.crc)
        throw Error(zipPath + u": 取り出した KEN_ALL.CSV の CRC-32 ("_s + QString::number(crc, 16) +
                    u") が zip の目録の値 ("_s + QString::number(member.crc, 16) +
                    u") と違います。zip が壊れているか、取り出しが途中で失敗しました。日本郵便の "
                    u"ken_all.zip を取り直してから、もう一度実行してください。"_s);
    return csv;
}

QList<PostalRecord> readKenAllRecords(const QByteArray& cp932) {
    QStringDecoder decoder("windows-31j");
    if (!decoder.isValid())
        throw Error(u"CP932 (windows-31j) の変換器がありません。"_s);
    const QString text = decoder(cp932);
    if (decoder.hasError())
        throw Error(u"KEN_ALL.CSV に CP932 でない文字があります。"_s);

    QList<PostalRecord> records;
    records.reserve(cp932.count('\n') + 1);
    QList<QStringView> f;
    std::list<QString> unquoted;
    QStringList kanaParts; // readings of the lines of a split record
    bool open = false;     // the last record's town name still waits for its "）"

    auto finishRecord = [&]() {
        if (kanaParts.size() > 1) {
            // Japan Post either splits the reading along with the name or repeats it in full.
            bool repeated = true;
            for (const QString& k : kanaParts)
                repeated = repeated && k == kanaParts.first();
            if (!repeated)
                records.last().townKana = kanaParts.join(QString());
        }
        kanaParts.clear();
    };

    qsizetype lineNo = 0;
    for (QStringView line : qTokenize(text, u'\n')) {
        ++lineNo;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        splitCsvLine(line, f, unquoted);
        if (f.size() < MinColumns)
            throw Error(u"KEN_ALL.CSV の %1 行目が読めません。"_s.arg(lineNo));
        const QString code = f[ColCode].trimmed().toString();
        if (open && !records.isEmpty() && records.last().code == code) {
            PostalRecord& r = records.last();
            r.town += f[ColTown].toString();
            kanaParts.append(f[ColTownKana].toString());
            open = opensWithoutClosing(r.town);
            continue;
        }
        finishRecord();
        PostalRecord r;
        r.code = code;
        r.prefKana = f[ColPrefKana].toString();
        r.cityKana = f[ColCityKana].toString();
        r.townKana = f[ColTownKana].toString();
        r.pref = f[ColPref].toString();
        r.city = f[ColCity].toString();
        r.town = f[ColTown].toString();
        open = opensWithoutClosing(r.town);
        kanaParts = {r.townKana};
        records.append(std::move(r));
    }
    finishRecord();
    return records;
}

QList<PostalRecord> parseKenAll(const QByteArray& cp932) {
    QList<PostalRecord> records = readKenAllRecords(cp932);
    cleanKenAllNotes(records);
    return records;
}

void insertPostalRecords(db::Database& db, const QList<PostalRecord>& records) {
    db::Transaction transaction(db);
    sqlite3* h = db.handle();
    static const char sql[] = "INSERT INTO 郵便番号 (番号, 県かな, 市町村かな, 町名かな, 県漢字, "
                              "市町村漢字, 町名漢字) VALUES (?, ?, ?, ?, ?, ?, ?)";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &stmt, nullptr) != SQLITE_OK)
        throw Error(db.path() + u": " + db::detail::sqliteMessage(h));
    // The statement is finalized on every way out, the transaction rolled back on failure.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(stmt, sqlite3_finalize);
    QByteArray utf8[7];
    for (const PostalRecord& r : records) {
        const QString* values[7] = {&r.code, &r.prefKana, &r.cityKana, &r.townKana,
                                    &r.pref, &r.city,     &r.town};
        for (int i = 0; i < 7; ++i) {
            if (values[i]->isNull()) {
                sqlite3_bind_null(stmt, i + 1);
            } else {
                utf8[i] = values[i]->toUtf8();
                sqlite3_bind_text(stmt, i + 1, utf8[i].constData(),
                                  static_cast<int>(utf8[i].size()), SQLITE_STATIC);
            }
        }
        if (sqlite3_step(stmt) != SQLITE_DONE)
            throw Error(db.path() + u": " + db::detail::sqliteMessage(h));
        sqlite3_reset(stmt);
    }
    transaction.commit();
}

} // namespace zemko::tools
