#pragma once

#include "platform/db/access_reader.h"
#include "platform/db/database.h"
#include "settings/logic/catalogue_message.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zemko::settings {

// The older version's main database, looked for in the data folder.
inline constexpr char16_t OldDatabaseFileName[] = u"ZemkoData.mdb";

// One step of the conversion: the text the screen shows while it runs and the table it copies.
struct ConversionStep {
    QString progress;
    QString table;
};
// The six steps in the order they run: 自社情報, 仕入先マスタ, 商品マスタ, コードマスタ,
// 発注書ヘッダ, 発注書.
const QList<ConversionStep>& ConversionSteps();

// A count of old rows of one table.
struct TableRows {
    QString table;
    int rows = 0;
    bool operator==(const TableRows&) const = default;
};

// What a run found and left out, for the end message.
struct ConversionReport {
    // None of the six old tables is there to be read: there was nothing to convert.
    bool nothingToConvert = false;
    // Old slip numbers that hold a current slip of another supplier or date: neither their header
    // nor their lines were converted. Ascending.
    QList<qint64> skippedSlips;
    // Old slip numbers the program cannot use (not a whole number from 1 to 2147483647), as the
    // old file holds them, in the order first met: their header and lines were left out.
    QStringList unusableSlipNumbers;
    // Old slips whose header or one of whose lines holds a 日付 that is not a date: left out
    // whole. Ascending.
    QList<qint64> slipsWithBadDates;
    // The old 最大発注書番号 when the program cannot use it (not a whole number from 0 to
    // 2147483646: at the top the next slip number would have nowhere to go); it was not copied.
    QString unusableCounter;
    // Old rows without their number (伝票番号, 伝票区分 or 行番号 empty), per table in step order.
    QList<TableRows> rowsWithoutNumber;
    // Old rows the current database refused to store, per table in step order.
    QList<TableRows> refusedRows;
    // Old tables that are there but lack a field the reading is ordered by: not read.
    QStringList unreadableTables;

    // "変換するデータが見つかりませんでした。" when nothing was there to convert; otherwise
    // "コンバートが終了しました", then a line for each kind of thing left out that the run met:
    // "変換しなかった伝票番号: 5, 8" and so on.
    QString endText() const;
    bool operator==(const ConversionReport&) const = default;
};

// Called before each step with the step's index into ConversionSteps().
using BeforeStep = std::function<void(int step)>;

// Copies the old tables into the main database, step by step, all in one transaction: when the
// database fails on the way, nothing of the run stays and the Error is passed on. Every old row
// is matched in the current table by its key and written over the first match or added: text
// keys and 日付 compare null-safe, 日付 at whole seconds on both sides, so that a second run
// adds nothing; the same master name read twice gives one row. An old table that is missing or
// lacks a field of its reading order is passed over; an old field the table lacks is not copied.
// Left out and reported: rows whose number key is empty, rows the database refuses, slips whose
// number or date the program cannot use, an old slip whose number holds a current slip of
// another supplier or date, and a counter the program cannot use. 最大発注書番号 is never
// lowered.
ConversionReport ConvertOldData(zemko::db::Database& old, zemko::db::Database& data,
                                const BeforeStep& beforeStep = {});

// What a run did. A run fails (UnreadableText) when the file could not be read as an Access
// database: nothing was converted, no step began; or (FailedText) when the main database failed
// during the run: nothing of it stays, and its steps had begun.
struct Conversion {
    bool found = false;      // false: no ordinary file ZemkoData.mdb in the data folder
    bool stepsBegan = false; // the conversion's steps ran (and showed their progress)
    ConversionReport report; // when the run was done
};

inline constexpr char16_t NotFoundText[] = u"Access97のデータは見つかりませんでした。";
inline constexpr char16_t UnreadableText[] = u"旧データを読み込めませんでした。";
inline constexpr char16_t FailedText[] = u"旧データを変換できませんでした。";

// The whole run: finds dataPath/ZemkoData.mdb, reads it through the Access reader and converts
// it into `data`. The old file is only read.
zemko::Outcome<Conversion> RunConversion(const QString& dataPath, zemko::db::Database& data,
                                         const BeforeStep& beforeStep = {},
                                         const zemko::db::AccessReadOptions& options = {});

} // namespace zemko::settings
