// Reading nwind.mdb through the Access reader (every table into an in-memory database) beside
// `mdb-export` of every table. Without mdbtools' command-line programs on the machine the
// baseline is the same export done in this process with libmdb: every table read row by row and
// written as CSV to /dev/null, which spares it the start of one process per table.
#include "bench/side_by_side.h"
#include "platform/db/access_reader.h"

#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <cstdio>
#include <memory>
#include <vector>

#include <glib.h>

#include <mdbtools.h>

using namespace zemko;
using namespace Qt::Literals::StringLiterals;

namespace {

// The folder comes from ZEMKO_SHARED_DATA when that variable is set and non-empty, otherwise from
// the ZEMKO_SHARED_DATA_DIR macro. The environment value is decoded with the local 8-bit encoding
// and the compiled one as UTF-8.
QString nwindPath() {
    const QByteArray folder = qgetenv("ZEMKO_SHARED_DATA");
    const QString base = folder.isEmpty() ? QString::fromUtf8(ZEMKO_SHARED_DATA_DIR)
                                          : QString::fromLocal8Bit(folder);
    return base + u"/jet/nwind.mdb"_s;
}

// Lists the user tables in the file's catalogue, skipping system tables and non-table objects.
// Returns an empty list when the file does not open or the catalogue cannot be read. The names
// drive one mdb-export process each.
QStringList userTables(const QString& path) {
    QStringList names;
    MdbHandle* mdb = mdb_open(path.toLocal8Bit().constData(), MDB_NOFLAGS);
    if (!mdb)
        return names;
    if (mdb_read_catalog(mdb, MDB_TABLE)) {
        for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
            if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry))
                names << QString::fromUtf8(entry->object_name);
        }
    }
    mdb_close(mdb);
    return names;
}

// mdb-export's work without its process: each table's rows as CSV lines.
long libmdbExport(const QString& path, std::FILE* sink) {
    // Counts rows across all tables; the result is -1 only when the file does not open.
    long rows = 0;
    MdbHandle* mdb = mdb_open(path.toLocal8Bit().constData(), MDB_NOFLAGS);
    if (!mdb)
        return -1;
    if (mdb_read_catalog(mdb, MDB_TABLE)) {
        for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
            if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry))
                continue;
            MdbTableDef* table = mdb_read_table(entry);
            if (!table)
                continue;
            mdb_read_columns(table);
            // Each column gets one zeroed buffer of MDB_BIND_SIZE bytes, bound to column c + 1
            // because libmdb numbers columns from 1. Each fetch writes the column's text and
            // length into them, and the unique_ptrs hand the buffers to g_free when the table's
            // turn ends.
            std::vector<std::unique_ptr<char, decltype(&g_free)>> buffers;
            std::vector<int> lengths(table->num_cols);
            for (unsigned int c = 0; c < table->num_cols; ++c) {
                buffers.emplace_back(static_cast<char*>(g_malloc0(MDB_BIND_SIZE)), &g_free);
                mdb_bind_column(table, int(c) + 1, buffers.back().get(), &lengths[c]);
            }
            // Rewinds so that fetching starts at the table's first row.
            mdb_rewind_table(table);
            while (mdb_fetch_row(table)) {
                for (unsigned int c = 0; c < table->num_cols; ++c) {
                    if (c)
                        std::fputc(',', sink);
                    auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
                    // For an OLE column the bound text is not written. When the bound length is
                    // positive, the whole value is read with mdb_ole_read_full and written as raw
                    // bytes; otherwise the field stays empty between its commas.
                    if (col->col_type == MDB_OLE) {
                        size_t size = 0;
                        if (lengths[c] > 0) {
                            void* data = mdb_ole_read_full(mdb, col, &size);
                            std::fwrite(data, 1, size, sink);
                            std::free(data);
                        }
                    } else {
                        // Other columns are written as libmdb formatted them into the bound
                        // buffer.
                        std::fputs(buffers[c].get(), sink);
                    }
                }
                std::fputc('\n', sink);
                ++rows;
            }
            mdb_free_tabledef(table);
        }
    }
    mdb_close(mdb);
    return rows;
}

// Times the Access reader's whole-file copy against the export baseline, side by side. When
// nwind.mdb is missing the benchmark is marked skipped, and the empty loop passes through the
// state without doing work.
void BM_ReadNwindMdb(benchmark::State& state) {
    const QString path = nwindPath();
    if (!QFileInfo::exists(path)) {
        state.SkipWithError("nwind.mdb is not in the shared data folder");
        for (auto _ : state) {
        }
        return;
    }
    // An empty path means mdb-export is not on PATH, which switches the baseline to the in-process
    // libmdb export.
    const QString mdbExport = QStandardPaths::findExecutable(u"mdb-export"_s);
    // The table list is read once, outside the timed work, so the baseline times only the
    // per-table exports.
    const QStringList tables = userTables(path);
    // A single /dev/null stream serves every run of the in-process export and is closed after the
    // comparison.
    std::FILE* sink = std::fopen("/dev/null", "w");
    long tablesRead = 0;
    bench::sideBySide(
        state,
        [&] {
            // Opening the file through the Access reader is the whole of the timed work; its table
            // count feeds the tables counter.
            db::Database copy = db::openAccess(path);
            tablesRead = static_cast<long>(copy.tables().size());
        },
        [&] {
            if (mdbExport.isEmpty()) {
                benchmark::DoNotOptimize(libmdbExport(path, sink));
                return;
            }
            // Starts one process per user table with its output discarded, and waits for each
            // without a time limit.
            for (const QString& table : tables) {
                QProcess p;
                p.setStandardOutputFile(QProcess::nullDevice());
                p.start(mdbExport, {path, table});
                p.waitForFinished(-1);
            }
        });
    std::fclose(sink);
    state.counters["tables"] = double(tablesRead);
    state.SetLabel(mdbExport.isEmpty() ? "baseline: libmdb export in process (no mdb-export)"
                                       : "baseline: mdb-export per table");
}
// With UseManualTime the reported times are the ones set on the state as iteration times, not the
// clock around each loop pass.
BENCHMARK(BM_ReadNwindMdb)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
