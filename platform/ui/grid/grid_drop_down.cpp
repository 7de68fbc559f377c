/*
 * Reads a work table into a list of rows and offers them to Qt views through a private table
 * model. The model holds no data of its own: each call reads the owning GridDropDown's columns and
 * rows, so the owner must outlive it. setColumns and refresh replace the columns and rows only
 * between a begin and an end model reset. setSource has to come before refresh, which throws if
 * the connection is not open.
 */
#include "platform/ui/grid/grid_drop_down.h"

#include "platform/ui/grid/grid_values.h"

#include <QAbstractTableModel>

using namespace Qt::Literals::StringLiterals;

namespace zemko::ui {

namespace {

// Answers every query by reading its owner at that moment, so any change to the owner's lists must
// sit inside beginReset and endReset.
class DropDownModel final : public QAbstractTableModel {
public:
    explicit DropDownModel(const GridDropDown* owner) : m_owner(owner) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        // A flat table: a valid parent (a child level) has no rows or columns.
        return parent.isValid() ? 0 : m_owner->rowCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : m_owner->columnCount();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return m_owner->text(index.row(), index.column());
        case Qt::TextAlignmentRole:
            if (index.column() >= m_owner->columnCount())
                return {};
            // The column's own horizontal alignment with vertical centring added, as an int, which
            // is what the role's QVariant carries.
            return (m_owner->columns()[index.column()].alignment | Qt::AlignVCenter).toInt();
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return section < m_owner->columnCount() ? m_owner->columns()[section].caption
                                                    : QString();
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    // These wrappers exist because beginResetModel and endResetModel are protected in the base
    // class.
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }

private:
    const GridDropDown* m_owner;
};

} // namespace

struct GridDropDown::Impl {
    db::Database database;
    QString table;
    QList<GridColumn> columns;
    // True while setColumns last got an empty list; refresh then rebuilds the columns from the
    // table's own columns each time.
    bool columnsFromTable = true;
    int valueColumn = 0;
    QList<QList<Value>> rows;
    std::unique_ptr<DropDownModel> model;
};

GridDropDown::GridDropDown(QObject* parent) : QObject(parent), d(std::make_unique<Impl>()) {
    // The model keeps a raw pointer to this object; Impl owns the model, so both are destroyed
    // together.
    d->model = std::make_unique<DropDownModel>(this);
}

GridDropDown::~GridDropDown() = default;

void GridDropDown::setSource(const db::Database& database, const QString& table) {
    d->database = database;
    d->table = table;
}

void GridDropDown::setColumns(const QList<GridColumn>& columns) {
    d->model->beginReset();
    d->columns = columns;
    d->columnsFromTable = columns.isEmpty();
    // The old rows belong to the old column layout, so they are dropped until the next refresh.
    d->rows.clear();
    d->model->endReset();
}

const QList<GridColumn>& GridDropDown::columns() const {
    return d->columns;
}

void GridDropDown::setValueColumn(int column) {
    d->valueColumn = column;
}

int GridDropDown::valueColumn() const {
    return d->valueColumn;
}

void GridDropDown::refresh() {
    if (!d->database.isOpen())
        throw db::Error(u"ドロップダウンのデータベースが開かれていません。"_s);
    // Columns and rows are built in local copies and committed only after every row is read. If an
    // error is thrown, the list keeps what it had.
    QList<GridColumn> columns = d->columns;
    if (d->columnsFromTable) {
        columns.clear();
        for (const db::ColumnInfo& info : d->database.columns(d->table)) {
            GridColumn c;
            c.field = info.name;
            c.caption = info.name;
            columns << c;
        }
        // No columns reported means the table does not exist.
        if (columns.isEmpty())
            throw db::Error(u"テーブル「"_s + d->table + u"」がありません。");
    }
    QStringList fields;
    for (const GridColumn& c : columns)
        fields << db::Database::quoteIdentifier(c.field);
    QList<QList<Value>> rows;
    // Example: fields code and name of table items give SELECT code, name FROM items ORDER BY
    // rowid, with each name quoted.
    db::Query q = d->database.query(u"SELECT "_s + fields.join(u", ") + u" FROM " +
                                    db::Database::quoteIdentifier(d->table) + u" ORDER BY rowid");
    while (q.next()) {
        QList<Value> row;
        row.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row << q.value(i);
        rows << row;
    }
    d->model->beginReset();
    d->columns = columns;
    d->rows = std::move(rows);
    d->model->endReset();
}

int GridDropDown::rowCount() const {
    return static_cast<int>(d->rows.size());
}

int GridDropDown::columnCount() const {
    return static_cast<int>(d->columns.size());
}

int GridDropDown::columnIndex(QStringView field) const {
    for (int i = 0; i < d->columns.size(); ++i) {
        // With duplicate fields, the first match wins.
        if (d->columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Value GridDropDown::value(int row, int column) const {
    // The column is checked against the row's own length.
    if (row < 0 || row >= d->rows.size() || column < 0 || column >= d->rows[row].size())
        return {};
    return d->rows[row][column];
}

Value GridDropDown::value(int row, QStringView field) const {
    return value(row, columnIndex(field));
}

QString GridDropDown::text(int row, int column) const {
    if (column < 0 || column >= d->columns.size())
        return {};
    // Formatted by the column's pattern; an out-of-range row gives an empty Value to format.
    return gridvalues::displayText(value(row, column), d->columns[column].pattern);
}

QAbstractItemModel* GridDropDown::model() const {
    return d->model.get();
}

} // namespace zemko::ui
