/*
 * Reads a database table into the grid and writes edited rows back, addressed by rowid. refresh
 * matches each bound field to the table's columns case-insensitively and selects rowid and those
 * fields in rowid order. It keeps the fields' types for columnType and replaces the grid's rows.
 * writeRow inserts a new row, or updates the changed cells of an existing one.
 */
#include "platform/ui/grid/data_grid.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::ui {

DataGrid::DataGrid(QWidget* parent) : Grid(parent) {}

DataGrid::~DataGrid() = default;

void DataGrid::setSource(const db::Database& database, const QString& table) {
    m_database = database;
    m_table = table;
}

db::Database DataGrid::database() const {
    return m_database;
}

QString DataGrid::table() const {
    return m_table;
}

void DataGrid::refresh() {
    if (!m_database.isOpen())
        throw db::Error(u"グリッドのデータベースが開かれていません。"_s);
    const QList<db::ColumnInfo> fields = m_database.columns(m_table);
    if (fields.isEmpty())
        throw db::Error(u"テーブル「"_s + m_table + u"」がありません。");
    QList<db::ColumnType> types;
    // Result column 0 is rowid, so grid column 2 is read from result column 3.
    QStringList selected{u"rowid"_s};
    for (const GridColumn& column : columns()) {
        auto it = std::find_if(fields.begin(), fields.end(), [&](const db::ColumnInfo& f) {
            return f.name.compare(column.field, Qt::CaseInsensitive) == 0;
        });
        // Throwing before m_types or the rows change leaves the grid as it was.
        if (it == fields.end())
            throw db::Error(u"テーブル「"_s + m_table + u"」に列「" + column.field +
                            u"」がありません。");
        types << it->type;
        selected << db::Database::quoteIdentifier(it->name);
    }
    QList<Row> rows;
    db::Query q = m_database.query(u"SELECT "_s + selected.join(u", ") + u" FROM " +
                                   db::Database::quoteIdentifier(m_table) + u" ORDER BY rowid");
    while (q.next()) {
        Row row;
        row.key = q.value(0).toInt();
        row.values.reserve(types.size());
        for (int i = 0; i < types.size(); ++i)
            row.values << q.value(i + 1);
        rows << row;
    }
    m_types = types;
    replaceRows(std::move(rows));
}

db::ColumnType DataGrid::columnType(int column) const {
    // Before the first refresh, or past the bound columns, values convert as Text.
    return m_types.value(column, db::ColumnType::Text);
}

void DataGrid::writeRow(Row& row) {
    db::Assignments changed;
    for (int c = 0; c < row.values.size() && c < columns().size(); ++c) {
        if (row.changed.value(c))
            changed << std::pair{columns()[c].field, row.values[c]};
    }
    // A new row is inserted even with no changed cells, and takes its key from the last inserted
    // rowid. An existing row with no changes is not written.
    if (row.isNew) {
        m_database.insertRow(m_table, changed);
        row.key = m_database.lastInsertRowId();
    } else if (!changed.isEmpty()) {
        m_database.updateRows(m_table, changed, u"rowid = ?"_s, {Value(row.key)});
    }
}

} // namespace zemko::ui
