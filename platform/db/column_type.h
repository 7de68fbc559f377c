#pragma once

#include <QString>
#include <QStringView>

namespace zemko::db {

// Column types as declared in our SQLite schemas; the declared type decides the Value kind a
// column hands out (see ARCHITECTURE.md, "Data types in SQLite").
enum class ColumnType { Text, Integer, Double, Currency, DateTime, Boolean, Other };

ColumnType columnTypeFromDeclared(QStringView declared);
QString declaredName(ColumnType type);

struct ColumnInfo {
    QString name;
    QString declaredType;
    ColumnType type = ColumnType::Other;
    bool notNull = false;
};

} // namespace zemko::db
