#pragma once

#include "platform/db/database.h"

#include <QPointer>
#include <QString>
#include <Qt>
#include <utility>

namespace zemko::ui {

class GridDropDown;

// One column of a grid (or of a drop-down list), as a screen sets it up.
struct GridColumn {
    GridColumn() = default;
    GridColumn(QString boundField, QString heading)
        : field(std::move(boundField)), caption(std::move(heading)) {}

    // The bound field of a DataGrid (the table column the cells show and write). An ArrayGrid
    // and a drop-down need it only to find the column by name.
    QString field;
    // Heading text.
    QString caption;
    bool visible = true;
    // Width in pixels; 0 keeps the grid's default width.
    int width = 0;
    // Horizontal alignment of the cell text (the heading is centred).
    Qt::Alignment alignment = Qt::AlignLeft;
    // Display pattern. Numbers are shown by zemko::format::formatNumber ("#,###", "standard"),
    // dates by zemko::format::formatDate ("gee/mm/dd", "yyyy/mm/dd"); empty shows the plain
    // value. It also reads typed dates back.
    QString pattern;
    // Shows the value as a tick box (for yes/no values): ticked for True, empty otherwise. A
    // click in the cell or the space bar toggles it once, unless the column is locked.
    bool tickBox = false;
    // A tick-box cell without a value (Empty or Null) shows no box at all, as in a list's blank
    // last row; otherwise it shows an empty box.
    bool noTickBoxWithoutValue = false;
    // The user cannot change the cells of this column; the program still can.
    bool locked = false;
    // A text column's limit in CP932 (Shift_JIS) bytes, as the database counts the bound field:
    // what the user types, pastes or picks into a cell is cut to it, a character kept whole or
    // dropped (platform/ui/typed_text_validator.h). 0: no limit. A longer stored text, or one the
    // program sets, stays as it is.
    int maxBytes = 0;
    // The list offered while a cell of this column is edited; the user picks from it or types.
    // The drop-down is not owned by the grid and must outlive it.
    QPointer<GridDropDown> dropDown;
    // ArrayGrid only: the type a typed text is converted to. A DataGrid takes the declared type
    // of the bound field instead.
    db::ColumnType type = db::ColumnType::Text;
};

// A key pressed in the grid or in its cell editor, reported before the grid acts on it.
struct GridKey {
    int key = 0; // Qt::Key
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text;          // the characters the key types, if any
    bool consumed = false; // set by a handler: the grid ignores the key
};

} // namespace zemko::ui
