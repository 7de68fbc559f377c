#pragma once

#include "platform/db/access_reader.h"
#include "platform/db/database.h"
#include "settings/logic/outcome.h"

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

// What a run left unconverted, for the end message.
struct ConversionReport {
    // Old slip numbers that hold a current slip of another supplier or date: neither their header
    // nor their lines were converted. Ascending.
    QList<qint64> skippedSlips;
    // Tables whose step failed as a whole and was rolled back, in step order.
    QStringList failedTables;

    // "コンバートが終了しました", then a line "変換しなかった伝票番号: " with the skipped numbers
    // and a line "変換できなかった表: " with the failed tables, each only when it has any.
    QString endText() const;
    bool operator==(const ConversionReport&) const = default;
};

// Called before each step with the step's index into ConversionSteps().
using BeforeStep = std::function<void(int step)>;

// Copies the old tables into the main database, step by step, each step in one transaction.
// Every old row is matched in the current table by its key and written over the first match or
// added: text keys and 日付 compare null-safe, 日付 at whole seconds on both sides, so that a
// second run adds nothing. An old table that is missing or lacks a field of its reading order is
// passed over; an old field the table lacks is not copied; a row whose number key is empty is
// passed over; a row the database refuses is skipped. 最大発注書番号 is never lowered, and an
// old slip whose number holds a current slip of another supplier or date is left out whole.
ConversionReport ConvertOldData(zemko::db::Database& old, zemko::db::Database& data,
                                const BeforeStep& beforeStep = {});

enum class ConversionOutcome {
    NotFound,   // no ordinary file ZemkoData.mdb in the data folder: nothing happened
    Unreadable, // the file could not be read as an Access database: nothing was converted
    Done,
};

struct ConversionRun {
    ConversionOutcome outcome = ConversionOutcome::NotFound;
    std::optional<FailureNotice> failure; // with Unreadable
    ConversionReport report;              // with Done
};

inline constexpr char16_t NotFoundText[] = u"Access97のデータは見つかりませんでした。";
inline constexpr char16_t UnreadableText[] = u"旧データを読み込めませんでした。";

// The whole run: finds dataPath/ZemkoData.mdb, reads it through the Access reader and converts
// it into `data`. The old file is only read.
ConversionRun RunConversion(const QString& dataPath, zemko::db::Database& data,
                            const BeforeStep& beforeStep = {},
                            const zemko::db::AccessReadOptions& options = {});

} // namespace zemko::settings
