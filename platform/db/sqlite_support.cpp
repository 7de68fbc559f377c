#include "sqlite_support.h"

#include "error.h"
#include "sqlite_logs.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace zemko::db::detail {

namespace {

// A program stopped in the middle of a change: what the change overwrote waits in the rollback
// journal, and must be put back before anyone reads the file. A connection that only reads never
// writes the file, so it cannot put it back, and SQLite refuses its read as a write. `journal` is
// empty where it is not known which file it is; `undoing` is what undoes the change for this very
// file, where the caller knows (the program that makes it), else the ways that fit any file.
QString unfinishedChange(const QString& journal, const QString& undoing) {
    const QString named = journal.isEmpty()
                              ? u"このファイルと同じフォルダーの、このファイルの名前の後ろに"
                                u"「-journal」が付いたファイル"_s
                              : u"「"_s + journal + u"」"_s;
    return u"ほかのプログラムがこのファイルを変更している途中で止まりました。途中までの変更が"_s +
           named + u"に残っていて、取り消されるまでこのファイルは読めません。"_s +
           (!undoing.isEmpty()
                ? undoing
                : u"このファイルとそのフォルダーに書き込めるユーザーが、このファイルを書き換える"
                  u"プログラム（このファイルを作ったプログラムなど）で一度開くと取り消され、"
                  u"読めるようになります。作り直せるファイルなら、このファイルと"_s +
                      (journal.isEmpty() ? u"その「-journal」のファイル"_s : named) +
                      u"を削除してから作り直しても読めるようになります。"_s);
}

// The rollback journal that a change left unfinished waits in, among the connection's files:
// the first one that is there, and whether it is the main file's.
std::pair<QString, bool> journalLeft(sqlite3* h) {
    for (int i = 0; const char* name = sqlite3_db_name(h, i); ++i) {
        const char* file = sqlite3_db_filename(h, name);
        if (file == nullptr || *file == '\0')
            continue;
        const QString journal = rollbackJournalOf(QString::fromUtf8(file));
        if (QFileInfo::exists(journal))
            return {journal, i == 0};
    }
    return {};
}

} // namespace

QString reasonOf(int code) {
    // The file system reports a damaged file as an I/O error of its own kind.
    if (code == SQLITE_IOERR_CORRUPTFS)
        return u"データベースが壊れています。"_s;
    if (code == SQLITE_READONLY_ROLLBACK)
        return unfinishedChange({}, {});
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
        return u"データベースが壊れています。"_s;
    case SQLITE_NOTADB:
        return u"データベースのファイルではありません。"_s;
    case SQLITE_FULL:
        return u"ディスクがいっぱいです。"_s;
    case SQLITE_READONLY:
        return u"書き込みできません（読み取り専用です）。"_s;
    case SQLITE_IOERR:
        return u"ディスクの読み書きに失敗しました。"_s;
    case SQLITE_CANTOPEN:
        return u"データベースファイルを開けません。"_s;
    case SQLITE_BUSY:
        return u"ほかのプログラムが使用中です。"_s;
    case SQLITE_LOCKED:
        // A table that a statement of this very connection is still reading, not another program.
        return u"このプログラムのほかの処理が同じ表を使用中です。"_s;
    default:
        return u"データベースの処理に失敗しました。"_s;
    }
}

// SQLite records it for the connection where the failing call's error survives until the
// statement ends; a write into the write-ahead log loses it there, and only the log's file keeps
// it, as the main file keeps its own.
int systemErrorOf(sqlite3* h) {
    if (const int error = sqlite3_system_errno(h); error != 0)
        return error;
    int error = 0;
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(h, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log &&
        log->pMethods &&
        log->pMethods->xFileControl(log, SQLITE_FCNTL_LAST_ERRNO, &error) == SQLITE_OK &&
        error != 0)
        return error;
    error = 0;
    if (sqlite3_file_control(h, "main", SQLITE_FCNTL_LAST_ERRNO, &error) == SQLITE_OK)
        return error;
    return 0;
}

QString reasonOfSystemError(int error) {
    switch (error) {
    case ENOSPC:
        return u"ディスクがいっぱいです。不要なファイルを削除して空きを作ってから、もう一度お試し"
               u"ください。"_s;
    case EDQUOT:
        return u"このユーザーがこのディスクに使える容量の上限（クォータ）に達しました。不要な"
               u"ファイルを削除するか、管理者に上限を上げてもらってから、もう一度お試しください。"_s;
    case EIO:
        return u"ディスクの読み書きでエラーが起きました（入出力エラー）。ディスクかその接続に"
               u"問題があります。ディスクを確かめてから、もう一度お試しください。"_s;
    case EROFS:
        return u"このディスクは読み取り専用でつながれていて、書き込めません。"_s;
    default:
        return {};
    }
}

QString sqliteMessage(sqlite3* h, const QString& undoing) {
    const int code = h ? sqlite3_extended_errcode(h) : SQLITE_NOMEM;
    if (code == SQLITE_READONLY_ROLLBACK) {
        // The caller's way of undoing it is its main file's; an attached file's is told generally.
        const auto [journal, ofTheMainFile] = journalLeft(h);
        return unfinishedChange(journal, ofTheMainFile ? undoing : QString());
    }
    QString own = h ? QString::fromUtf8(sqlite3_errmsg(h)) : u"out of memory"_s;
    QString reason = reasonOf(code);
    // SQLite's code says which operation failed, the system's error why: a quota or a failing
    // disk come out of a write or a sync as "disk I/O error".
    const int primary = code & 0xff;
    const int error =
        h && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) ? systemErrorOf(h) : 0;
    if (error != 0 && code != SQLITE_IOERR_CORRUPTFS) {
        if (const QString system = reasonOfSystemError(error); !system.isEmpty())
            reason = system;
        own += u": "_s + QString::fromLocal8Bit(std::strerror(error));
    }
    return reason + u"（" + own + u"）";
}

QString changedWhileRead(const QString& path) {
    return path +
           u": このファイルを読んでいる間に、ほかのプログラムがこのファイルを書き換えていました。"
           u"もう一度検索してください。"_s;
}

ColumnType typeOfDeclared(const char* decl) {
    return decl ? columnTypeFromDeclared(QString::fromUtf8(decl)) : ColumnType::Other;
}

Value readColumn(sqlite3_stmt* stmt, int i, ColumnType declared) {
    const int storage = sqlite3_column_type(stmt, i);
    if (storage == SQLITE_NULL)
        return Value::null();
    switch (declared) {
    case ColumnType::Currency:
        if (storage == SQLITE_INTEGER)
            return Currency::fromUnits(sqlite3_column_int64(stmt, i));
        if (storage == SQLITE_FLOAT)
            return Currency::fromDouble(sqlite3_column_double(stmt, i)).value_or(Currency());
        return Currency::parse(
                   QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))))
            .value_or(Currency());
    case ColumnType::Boolean:
        return sqlite3_column_int64(stmt, i) != 0;
    case ColumnType::DateTime: {
        const QString text =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
        const DateTime dt = DateTime::fromStorageText(text);
        return dt.isValid() ? Value(dt) : Value(text);
    }
    case ColumnType::Double:
        return sqlite3_column_double(stmt, i);
    case ColumnType::Integer:
        if (storage == SQLITE_INTEGER)
            return static_cast<std::int64_t>(sqlite3_column_int64(stmt, i));
        break;
    case ColumnType::Text:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                 sqlite3_column_bytes(stmt, i));
    case ColumnType::Other:
        break;
    }
    switch (storage) {
    case SQLITE_INTEGER:
        return static_cast<std::int64_t>(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, i);
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                 sqlite3_column_bytes(stmt, i));
    }
}

int bindValue(sqlite3_stmt* stmt, int index, const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Empty:
    case Value::Kind::Null:
        return sqlite3_bind_null(stmt, index);
    case Value::Kind::Bool:
        return sqlite3_bind_int(stmt, index, v.toBool() ? 1 : 0);
    case Value::Kind::Int:
        return sqlite3_bind_int64(stmt, index, v.toInt());
    case Value::Kind::Double:
        return sqlite3_bind_double(stmt, index, v.toDouble());
    case Value::Kind::Currency:
        return sqlite3_bind_int64(stmt, index, v.toCurrency().units());
    case Value::Kind::Date:
    case Value::Kind::Text: {
        const QByteArray utf8 = v.toString().toUtf8();
        return sqlite3_bind_text64(stmt, index, utf8.constData(),
                                   static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    }
    }
    return SQLITE_MISUSE;
}

// A value written into a column takes the column's declared type, so that a plain number written
// into a CURRENCY column is stored as ten-thousandths rather than read back 10000 times smaller,
// and a number written into a BOOLEAN column is stored as 0 or 1.
Value coerceToColumn(const Value& v, ColumnType type) {
    if (v.isNothing())
        return v;
    switch (type) {
    case ColumnType::Currency:
        switch (v.kind()) {
        case Value::Kind::Int:
        case Value::Kind::Double:
        case Value::Kind::Bool:
            return v.toCurrency();
        case Value::Kind::Text:
            if (const auto c = Currency::parse(v.toString()))
                return *c;
            return v;
        default:
            return v;
        }
    case ColumnType::Boolean:
        if (v.kind() == Value::Kind::Int || v.kind() == Value::Kind::Double ||
            v.kind() == Value::Kind::Currency)
            return v.toBool();
        return v;
    case ColumnType::Double:
        if (v.kind() == Value::Kind::Currency || v.kind() == Value::Kind::Int)
            return v.toDouble();
        return v;
    default:
        return v;
    }
}

} // namespace zemko::db::detail
