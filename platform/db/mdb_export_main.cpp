// zemko-mdb-export <file.mdb> <out.db>
//
// Copies every user table of a Jet 3 or Jet 4 file into a new SQLite file, with the declared
// types of our schemas (TEXT, INTEGER, DOUBLE, CURRENCY, DATETIME, BOOLEAN; BLOB for OLE and
// binary columns). libmdb trusts the file it reads: a damaged one can make it loop, write without
// end to stderr or crash. So this program is the only place that runs libmdb, as a child of the
// Access reader (access_reader.cpp), which limits its time and discards its stderr.
//
// Exit status 0: the output file is complete. 1: the file could not be read, and the first line
// on stdout says why (UTF-8). 2: wrong arguments.

#include <glib.h>

#include <mdbtools.h>

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Text and memo values are converted into buffers of this size; a value that fills one may have
// been cut short, and is refused rather than stored partly.
constexpr std::size_t BindSize = 1024 * 1024;
constexpr std::size_t MemoryLimit = std::size_t(2) * 1024 * 1024 * 1024;

std::string quoteIdentifier(const char* name) {
    std::string quoted = "\"";
    for (const char* p = name; *p; ++p) {
        if (*p == '"')
            quoted += '"';
        quoted += *p;
    }
    return quoted + '"';
}

std::string tableLabel(const MdbTableDef* table) {
    return std::string("\"") + table->name + '"';
}

std::uint64_t readLittleEndian(const unsigned char* p, int size) {
    std::uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// Jet keeps a date as days since 1899-12-30; the fraction is the time of day, counted forwards
// from midnight also for days before 1899-12-30 (-1.25 is 1899-12-29 06:00).
// Nothing for values outside 0100-01-01 … 9999-12-31, which Jet never stores.
std::optional<std::string> jetDateText(double value) {
    if (!std::isfinite(value) || value < -657434.0 || value >= 2958466.0)
        return std::nullopt;
    const double whole = std::trunc(value);
    auto day = static_cast<std::int64_t>(whole);
    auto seconds = static_cast<std::int64_t>(std::llround(std::fabs(value - whole) * 86400.0));
    if (seconds >= 86400) {
        seconds -= 86400;
        day += value < 0 ? -1 : 1;
    }
    // Civil date from a day count (proleptic Gregorian), days counted from 1970-01-01.
    const std::int64_t z = day - 25569 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char text[96];
    const int hms[] = {static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                       static_cast<int>(seconds % 60)};
    if (seconds == 0)
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(y), static_cast<int>(m),
                      static_cast<int>(d));
    else
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", static_cast<int>(y),
                      static_cast<int>(m), static_cast<int>(d), hms[0], hms[1], hms[2]);
    return std::string(text);
}

// A single keeps the value a user typed (0.15), not its binary expansion (0.150000005960464).
double singleToDouble(float f) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, f);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

const char* declaredType(int colType) {
    switch (colType) {
    case MDB_BOOL:
        return "BOOLEAN";
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return "INTEGER";
    case MDB_MONEY:
        return "CURRENCY";
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        return "DOUBLE";
    case MDB_DATETIME:
        return "DATETIME";
    case MDB_TEXT:
    case MDB_MEMO:
    case MDB_REPID:
        return "TEXT";
    default:
        return "BLOB";
    }
}

// Columns whose value libmdb turns into text for us (bound to a buffer).
bool isBoundAsText(int colType) {
    return colType == MDB_TEXT || colType == MDB_MEMO || colType == MDB_REPID ||
           colType == MDB_NUMERIC;
}

class Output {
public:
    explicit Output(const char* path) {
        if (sqlite3_open_v2(path, &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK)
            fail("出力ファイルを作れません");
        exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
    }
    ~Output() {
        sqlite3_finalize(m_insert);
        sqlite3_close(m_db);
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void exec(const std::string& sql) {
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fail("出力ファイルに書けません");
    }

    void beginTable(const std::string& createSql, const std::string& insertSql) {
        exec(createSql);
        sqlite3_finalize(m_insert);
        m_insert = nullptr;
        if (sqlite3_prepare_v2(m_db, insertSql.c_str(), -1, &m_insert, nullptr) != SQLITE_OK)
            fail("出力ファイルに書けません");
    }

    sqlite3_stmt* row() const { return m_insert; }

    void insert() {
        if (sqlite3_step(m_insert) != SQLITE_DONE)
            fail("出力ファイルに書けません");
        sqlite3_reset(m_insert);
        sqlite3_clear_bindings(m_insert);
    }

    void finish() {
        sqlite3_finalize(m_insert);
        m_insert = nullptr;
        exec("COMMIT");
        if (sqlite3_close(m_db) != SQLITE_OK)
            fail("出力ファイルを閉じられません");
        m_db = nullptr;
    }

private:
    [[noreturn]] void fail(const char* what) {
        throw Failure(std::string(what) + ": " + (m_db ? sqlite3_errmsg(m_db) : "out of memory"));
    }
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_insert = nullptr;
};

struct Handle {
    MdbHandle* mdb = nullptr;
    ~Handle() {
        if (mdb)
            mdb_close(mdb);
    }
};

struct TableDef {
    MdbTableDef* table = nullptr;
    ~TableDef() {
        if (table)
            mdb_free_tabledef(table);
    }
};

void bindRaw(sqlite3_stmt* stmt, int index, const MdbColumn* col, const unsigned char* page,
             const MdbField& field, const MdbTableDef* table) {
    const int size = field.siz;
    auto damaged = [&] {
        return Failure("テーブル " + tableLabel(table) + " の列 \"" + col->name +
                       "\" の値が壊れています");
    };
    auto need = [&](int bytes) {
        if (size < bytes)
            throw damaged();
    };
    const unsigned char* p = page + field.start;
    switch (col->col_type) {
    case MDB_BYTE:
        need(1);
        sqlite3_bind_int64(stmt, index, p[0]);
        break;
    case MDB_INT:
        need(2);
        sqlite3_bind_int64(stmt, index, static_cast<std::int16_t>(readLittleEndian(p, 2)));
        break;
    case MDB_LONGINT:
        need(4);
        sqlite3_bind_int64(stmt, index, static_cast<std::int32_t>(readLittleEndian(p, 4)));
        break;
    case MDB_MONEY:
        need(8);
        sqlite3_bind_int64(stmt, index, static_cast<std::int64_t>(readLittleEndian(p, 8)));
        break;
    case MDB_FLOAT: {
        need(4);
        const auto bits = static_cast<std::uint32_t>(readLittleEndian(p, 4));
        float f;
        std::memcpy(&f, &bits, sizeof f);
        sqlite3_bind_double(stmt, index, singleToDouble(f));
        break;
    }
    case MDB_DOUBLE:
    case MDB_DATETIME: {
        need(8);
        const std::uint64_t bits = readLittleEndian(p, 8);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (col->col_type == MDB_DOUBLE) {
            sqlite3_bind_double(stmt, index, d);
        } else {
            const std::optional<std::string> text = jetDateText(d);
            if (!text)
                throw damaged();
            sqlite3_bind_text(stmt, index, text->c_str(), static_cast<int>(text->size()),
                              SQLITE_TRANSIENT);
        }
        break;
    }
    default:
        sqlite3_bind_blob(stmt, index, p, size, SQLITE_TRANSIENT);
        break;
    }
}

void exportTable(MdbHandle* mdb, MdbCatalogEntry* entry, Output& out) {
    TableDef def;
    def.table = mdb_read_table(entry);
    MdbTableDef* table = def.table;
    if (!table)
        throw Failure(std::string("テーブル \"") + entry->object_name + "\" の定義を読めません");
    if (!mdb_read_columns(table) || table->columns->len != table->num_cols)
        throw Failure("テーブル " + tableLabel(table) + " の列の定義を読めません");

    const unsigned int numCols = table->num_cols;
    std::string create = "CREATE TABLE " + quoteIdentifier(table->name) + " (";
    std::string insert = "INSERT INTO " + quoteIdentifier(table->name) + " VALUES (";
    std::vector<std::unique_ptr<char, decltype(&g_free)>> buffers;
    for (unsigned int i = 0; i < numCols; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        create += (i ? ", " : "") + quoteIdentifier(col->name) + ' ' + declaredType(col->col_type);
        insert += i ? ", ?" : "?";
        if (isBoundAsText(col->col_type) || col->col_type == MDB_OLE) {
            buffers.emplace_back(static_cast<char*>(g_malloc0(BindSize)), &g_free);
            mdb_bind_column(table, static_cast<int>(i) + 1, buffers.back().get(), nullptr);
        }
    }
    out.beginTable(create + ')', insert + ')');

    std::vector<MdbField> fields(numCols ? numCols : 1);
    sqlite3_stmt* stmt = out.row();
    unsigned int rows = 0;
    mdb_rewind_table(table);
    while (mdb_fetch_row(table)) {
        if (++rows > table->num_rows)
            throw Failure("テーブル " + tableLabel(table) + " から見出しの行数 " +
                          std::to_string(table->num_rows) + " より多くの行が読めました");
        // libmdb reports a Null and an empty text alike; crack the row once more for the Null
        // flags (one field per column, in column order). The row just read is the one before
        // cur_row on the page in pg_buf.
        int rowStart = 0;
        size_t rowSize = 0;
        if (table->cur_row == 0 ||
            mdb_find_row(mdb, static_cast<int>(table->cur_row) - 1, &rowStart, &rowSize) != 0 ||
            mdb_crack_row(table, rowStart & 0x1fff, rowSize, fields.data()) < 0)
            throw Failure("テーブル " + tableLabel(table) + " の行が壊れています");
        for (unsigned int i = 0; i < numCols; ++i) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
            const MdbField& field = fields[i];
            const int index = static_cast<int>(i) + 1;
            if (col->col_type == MDB_BOOL) {
                // A yes/no value lives in the row's Null mask: a set bit is Yes.
                sqlite3_bind_int(stmt, index, field.is_null ? 0 : 1);
                continue;
            }
            if (field.is_null)
                continue; // bindings were cleared to Null
            if (field.start < 0 || field.siz < 0 ||
                field.start + field.siz > static_cast<int>(mdb->fmt->pg_size))
                throw Failure("テーブル " + tableLabel(table) + " の行が壊れています");
            if (isBoundAsText(col->col_type)) {
                const char* text = static_cast<const char*>(col->bind_ptr);
                const size_t length = strnlen(text, BindSize);
                if (length + 16 >= BindSize)
                    throw Failure("テーブル " + tableLabel(table) + " の列 \"" + col->name +
                                  "\" に長すぎる値があります");
                if (col->col_type == MDB_NUMERIC)
                    sqlite3_bind_double(stmt, index, std::strtod(text, nullptr));
                else
                    sqlite3_bind_text(stmt, index, text, static_cast<int>(length),
                                      SQLITE_TRANSIENT);
            } else if (col->col_type == MDB_OLE) {
                if (field.siz < MDB_MEMO_OVERHEAD)
                    throw Failure("テーブル " + tableLabel(table) + " の列 \"" + col->name +
                                  "\" の値が壊れています");
                size_t size = 0;
                void* data = mdb_ole_read_full(mdb, col, &size);
                sqlite3_bind_blob64(stmt, index, data, size, SQLITE_TRANSIENT);
                std::free(data);
            } else {
                bindRaw(stmt, index, col, mdb->pg_buf, field, table);
            }
        }
        out.insert();
    }
    if (rows < table->num_rows)
        throw Failure("テーブル " + tableLabel(table) + " から読めたのは見出しの行数 " +
                      std::to_string(table->num_rows) + " のうち " + std::to_string(rows) +
                      " 行だけです");
}

void exportFile(const char* input, const char* output) {
    Handle handle;
    handle.mdb = mdb_open(input, MDB_NOFLAGS);
    MdbHandle* mdb = handle.mdb;
    if (!mdb)
        throw Failure("Access のデータベースとして開けません");
    // Japanese Access 97 files mostly hold CP932 text (① and 髙 included), of which plain
    // Shift_JIS, libmdb's own choice, is only a part. The charset is read from the environment
    // when the converters are made, so make them again.
    if (mdb->f->jet_version == MDB_VER_JET3 && mdb->f->code_page == 932) {
        setenv("MDB_JET3_CHARSET", "CP932", 1);
        mdb_iconv_close(mdb);
        mdb_iconv_init(mdb);
    }
    mdb_set_bind_size(mdb, BindSize);
    if (!mdb_read_catalog(mdb, MDB_TABLE))
        throw Failure("テーブルの一覧を読めません");

    Output out(output);
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry))
            exportTable(mdb, entry, out);
    }
    out.finish();
}

void limitResources(const char* input) {
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 0;
    setrlimit(RLIMIT_CORE, &limit);
    // A looping reader must not take the machine's memory or disk with it.
    limit.rlim_cur = limit.rlim_max = MemoryLimit;
    setrlimit(RLIMIT_AS, &limit);
    struct stat info {};
    if (stat(input, &info) == 0) {
        const auto size = static_cast<rlim_t>(info.st_size);
        limit.rlim_cur = limit.rlim_max = 256 * 1024 * 1024 + 16 * size;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: zemko-mdb-export <file.mdb> <out.db>\n", stderr);
        return 2;
    }
    // libmdb writes warnings to stdout and stderr; only our one line of explanation may reach the
    // parent, through a copy of stdout.
    const int messages = dup(STDOUT_FILENO);
    const int devNull = open("/dev/null", O_WRONLY);
    if (messages < 0 || devNull < 0)
        return 1;
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    close(devNull);
    unsetenv("MDB_JET3_CHARSET");
    unsetenv("MDBICONV");
    unsetenv("MDB_ICONV");
    limitResources(argv[1]);

    try {
        exportFile(argv[1], argv[2]);
        return 0;
    } catch (const std::exception& e) {
        const std::string line = std::string(e.what()) + '\n';
        [[maybe_unused]] const ssize_t written = write(messages, line.data(), line.size());
        return 1;
    }
}
