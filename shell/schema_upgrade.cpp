#include "shell/schema_upgrade.h"

#include "shell/version.h"

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace zemko::shell {

namespace {

using zemko::db::ColumnType;
using zemko::db::Database;
using zemko::db::Error;

// The field types the upgrade can add, by the type names of テーブル更新情報.
std::optional<ColumnType> fieldType(const zemko::Value& typeName) {
    if (typeName.kind() != zemko::Value::Kind::Text)
        return std::nullopt;
    const QString t = typeName.toString();
    if (t == u"dbBoolean")
        return ColumnType::Boolean;
    if (t == u"dbText")
        return ColumnType::Text;
    if (t == u"dbInteger" || t == u"dbByte" || t == u"dbLong")
        return ColumnType::Integer;
    if (t == u"dbDate")
        return ColumnType::DateTime;
    if (t == u"dbCurrency")
        return ColumnType::Currency;
    return std::nullopt;
}

bool hasColumnExactly(Database& db, const QString& table, QStringView name) {
    for (const zemko::db::ColumnInfo& c : db.columns(table)) {
        if (c.name == name)
            return true;
    }
    return false;
}

bool hasColumn(Database& db, const QString& table, QStringView name) {
    for (const zemko::db::ColumnInfo& c : db.columns(table)) {
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

const QString FirstSettingsRow = u"rowid = (SELECT rowid FROM 自社情報 LIMIT 1)"_s;

bool alreadyUpgraded(Database& data, QStringList& errors) {
    try {
        if (!hasColumnExactly(data, u"自社情報"_s, u"Version"))
            return false;
        zemko::db::Query q = data.query(u"SELECT * FROM 自社情報"_s);
        if (!q.next())
            return false;
        const zemko::Value v = q.value(u"Version");
        return v.kind() == zemko::Value::Kind::Text && v.toString() == ProgramVersion;
    } catch (const Error& e) {
        // Not known to be upgraded: the upgrade runs.
        errors << e.message();
        return false;
    }
}

QStringList rebuildTableList(Database& work, QStringList& errors) {
    QStringList tables;
    try {
        work.execute(u"DELETE FROM 更新テーブル名"_s);
    } catch (const Error& e) {
        errors << e.message();
    }
    try {
        work.execute(u"INSERT INTO 更新テーブル名 (テーブル名) "
                     "SELECT DISTINCT テーブル名 FROM テーブル更新情報"_s);
    } catch (const Error& e) {
        errors << e.message();
    }
    try {
        zemko::db::Query q = work.query(u"SELECT テーブル名 FROM 更新テーブル名"_s);
        while (q.next())
            tables << q.value(0).toString();
    } catch (const Error& e) {
        errors << e.message();
    }
    return tables;
}

void markExistingFields(Database& data, Database& work, const QString& table, QStringList& errors) {
    try {
        work.execute(u"UPDATE テーブル更新情報 SET 存在 = 0"_s);
    } catch (const Error& e) {
        errors << e.message();
    }
    QList<zemko::db::ColumnInfo> fields;
    try {
        fields = data.columns(table);
    } catch (const Error& e) {
        errors << e.message();
        return;
    }
    try {
        // One commit for the marks of a table instead of one per field.
        zemko::db::Transaction tx(work);
        for (const zemko::db::ColumnInfo& field : fields) {
            try {
                work.execute(u"UPDATE テーブル更新情報 SET 存在 = 1 WHERE rowid = "
                             "(SELECT rowid FROM テーブル更新情報 "
                             "WHERE テーブル名 = ? AND フィールド名 = ? LIMIT 1)"_s,
                             {table, field.name});
            } catch (const Error& e) {
                errors << e.message();
            }
        }
        tx.commit();
    } catch (const Error& e) {
        errors << e.message();
    }
}

void addMissingFields(Database& data, Database& work, const QString& table, QStringList& errors) {
    struct Missing {
        QString name;
        zemko::Value type;
        int size;
    };
    QList<Missing> missing;
    try {
        zemko::db::Query q = work.query(u"SELECT フィールド名, 型, 長さ FROM "
                                        "テーブル更新情報 WHERE テーブル名 = ? "
                                        "AND 存在 = 0"_s,
                                        {table});
        while (q.next())
            missing << Missing{q.value(0).toString(), q.value(1),
                               static_cast<int>(q.value(2).toInt())};
    } catch (const Error& e) {
        errors << e.message();
        return;
    }
    // A table the main database lacks gets neither the table nor its fields.
    if (missing.isEmpty() || !data.hasTable(table))
        return;
    for (const Missing& field : missing) {
        const std::optional<ColumnType> type = fieldType(field.type);
        if (!type || field.name.isEmpty())
            continue;
        try {
            data.addColumn(table, field.name, *type, field.size);
        } catch (const Error& e) {
            // A field that cannot be created is passed over; the other rows still run.
            errors << table + u'.' + field.name + u": " + e.message();
        }
    }
}

void stampVersion(Database& data, QStringList& errors) {
    const QString settings = u"自社情報"_s;
    zemko::db::Assignments stamp;
    try {
        if (hasColumn(data, settings, u"Version"))
            stamp.append({u"Version"_s, zemko::Value(ProgramVersion)});
        if (hasColumn(data, settings, u"LastUpdate"))
            stamp.append({u"LastUpdate"_s, zemko::Value(ReleaseDate)});
        const bool hasRow = data.query(u"SELECT * FROM 自社情報"_s).next();
        if (!hasRow) {
            if (stamp.isEmpty())
                data.execute(u"INSERT INTO 自社情報 DEFAULT VALUES"_s);
            else
                data.insertRow(settings, stamp);
        } else if (!stamp.isEmpty()) {
            data.updateRows(settings, stamp, FirstSettingsRow);
        }
    } catch (const Error& e) {
        errors << e.message();
    }
}

} // namespace

SkippedSteps CreateNewTable(Database& data, Database& work) {
    SkippedSteps skipped;
    // 1. A main database that already carries this version's stamp needs nothing.
    if (alreadyUpgraded(data, skipped.errors))
        return skipped;
    // 2. and 3. Add the listed fields that each table lacks.
    for (const QString& table : rebuildTableList(work, skipped.errors)) {
        markExistingFields(data, work, table, skipped.errors);
        addMissingFields(data, work, table, skipped.errors);
    }
    // 4. The old engine widened 自社情報.印刷用紙 to 30 characters here. SQLite keeps no text
    //    widths (a TEXT column holds any length), so there is nothing to change.
    // 5. Stamp the version so that the next start stops at step 1.
    stampVersion(data, skipped.errors);
    return skipped;
}

SkippedSteps CreateMissingIndexes(Database& data) {
    // Every index of the delivered schema (data/main_schema.sql; a test keeps the two in step).
    // The NOCASE ones serve the searches that match a name as master names are matched
    // (zemko::db::NameCollation): 発注書_仕入先名_日付 the history by supplier and date range,
    // the other two the look-ups and the store's entry of suppliers and products.
    static const char16_t* const indexes[] = {
        u"CREATE INDEX IF NOT EXISTS 発注書ヘッダ_伝票番号 ON 発注書ヘッダ (伝票番号)",
        u"CREATE INDEX IF NOT EXISTS 発注書_伝票 ON 発注書 (伝票番号, 伝票区分, 行番号)",
        u"CREATE INDEX IF NOT EXISTS 発注書_仕入先名_日付 ON 発注書 (仕入先名 COLLATE %1, 日付)",
        u"CREATE INDEX IF NOT EXISTS 仕入先マスタ_仕入先名 ON 仕入先マスタ (仕入先名)",
        u"CREATE INDEX IF NOT EXISTS 仕入先マスタ_仕入先名_nocase ON 仕入先マスタ (仕入先名 "
        u"COLLATE %1)",
        u"CREATE INDEX IF NOT EXISTS 商品マスタ_品名 ON 商品マスタ (品名)",
        u"CREATE INDEX IF NOT EXISTS 商品マスタ_品名_nocase ON 商品マスタ (品名 COLLATE %1)",
        u"CREATE INDEX IF NOT EXISTS コードマスタ_kcode_code ON コードマスタ (kcode, code)",
    };
    SkippedSteps skipped;
    const QString collation = QString::fromUtf16(zemko::db::NameCollation);
    for (const char16_t* sql : indexes) {
        try {
            data.execute(QString::fromUtf16(sql).replace(u"%1"_s, collation));
        } catch (const Error& e) {
            skipped.errors << e.message();
        }
    }
    return skipped;
}

} // namespace zemko::shell
