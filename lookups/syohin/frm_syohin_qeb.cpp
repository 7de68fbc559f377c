/*
 * Builds and runs the product lookup dialog: kana initial buttons, a category drop-down, a name
 * box, a grid of products with tick boxes, a count box and four action buttons, all placed in
 * twips. load opens the product database named in the shared SyohinModule and wraps it in a
 * ProductSearch, through which the category list and both searches go. unload drops that search
 * and closes the database, and the destructor calls it as well. Each search empties the grid, asks
 * ProductSearch for a Listing, shows its count and rows, and keeps the rows in
 * SyohinModule::GridArray. Any failure is reported only after the busy state has ended. The select
 * action turns the current row into SyohinModule::Choice and closes the dialog.
 */
#include "lookups/syohin/frm_syohin_qeb.h"

#include "lookups/common/lookup_database.h"
#include "lookups/common/lookup_form.h"
#include "lookups/syohin/product_search.h"
#include "lookups/syohin/syohin_module.h"
#include "platform/db/error.h"
#include "platform/ui/framed_panel.h"
#include "platform/ui/grid/array_grid.h"
#include "platform/ui/number_box.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"
#include "platform/ui/wait_panel.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace zemko::lookups {

namespace {

using ui::ControlKind;
using ui::placeTwips;

// The kana buttons' captions: two blocks of five rows, the last button without a caption.
constexpr char16_t KanaCaptions[] = u"あいうえおかきくけこさしすせそたちつてとなにぬねの"
                                    u"はひふへほまみむめもやゐゆゑよらりるれろわをん　";

// Two blocks of five rows of five, side by side.
ui::TwipsPlace kanaPlace(int i) {
    // Indexes 0 to 24 fill the left block and 25 onward the right one. For i = 32 this gives block
    // 1, row 1 and column 2, so the button sits at x 2220 + 840 = 3060 and y 60 + 420 = 480.
    // Buttons are 435 twips on a 420 pitch, so neighbours overlap by 15.
    const int block = i / 25;
    const int row = (i % 25) / 5;
    const int column = i % 5;
    return {(block == 0 ? 60 : 2220) + column * 420, 60 + row * 420, 435, 435};
}

// The buttons and, under them, the keys that press them.
const ui::FormRow buttonRows[] = {
    {ControlKind::PushButton, u"cmd商品検索", u"検索", {60, 60, 795, 855}},
    {ControlKind::PushButton, u"cmdクリア", u"クリア", {870, 60, 795, 855}},
    {ControlKind::PushButton, u"cmd選択", u"選択", {1680, 60, 795, 855}},
    {ControlKind::PushButton, u"cmd閉じる", u"閉じる", {2490, 60, 840, 855}},
    {ControlKind::Label,
     u"Label8",
     u"  F5          F9         F10       ESC",
     {60, 930, 3225, 240}},
};

// The product count, filled after each search and cleared by InitGrid.
const ui::FormRow countRows[] = {
    {ControlKind::NumberBox, u"num商品数", nullptr, {4620, 1020, 975, 300}},
};

// Only the label comes from a form row; the drop-down beside it is made in build.
const ui::FormRow categoryRows[] = {
    {ControlKind::Label, nullptr, u"商品区分", {60, 100, 1100, 330}},
};

const ui::FormRow nameRows[] = {
    {ControlKind::Label, nullptr, u"品　　　名", {60, 90, 1100, 300}},
    {ControlKind::TextBox, u"txt品名", nullptr, {1200, 60, 3120, 360}},
};

} // namespace

// All controls are made here; the database is opened only by load, so a constructed dialog holds
// no connection.
FrmSyohinQeb::FrmSyohinQeb(QWidget* parent) : LookupDialog(parent) {
    build();
}

// Closes the product database even when the dialog goes away without an explicit unload.
FrmSyohinQeb::~FrmSyohinQeb() {
    unload();
}

// The outer container comes first; every later control is a child of it or of one of its frames,
// placed in twips.
void FrmSyohinQeb::build() {
    imContainer3D1 = frameLookup(this, u"FrmSyohinQeb"_s, u"商品検索"_s, 9240, 6720);

    Frame50 = new ui::FramedPanel(imContainer3D1, u"Frame50"_s, 120, 180, 4395, 2235);
    // Each kana button hands its own caption to ReadSansyo.
    cmd50 = kanaButtons(Frame50, QString::fromUtf16(KanaCaptions), kanaPlace,
                        [this](const QString& caption) { ReadSansyo(caption); });

    FrameButtons = new ui::FramedPanel(imContainer3D1, u"FrameButtons"_s, 5700, 120, 3330, 1215);
    // The controls are looked up again by objectName, so these names must match the rows in
    // buttonRows.
    const ui::FormControls buttons = ui::buildForm(FrameButtons, buttonRows, lookupLook());
    cmd商品検索 = buttons.get<QPushButton>(u"cmd商品検索");
    cmdクリア = buttons.get<QPushButton>(u"cmdクリア");
    cmd選択 = buttons.get<QPushButton>(u"cmd選択");
    cmd閉じる = buttons.get<QPushButton>(u"cmd閉じる");
    Label8 = buttons.get<QLabel>(u"Label8");
    // Left alignment keeps the spaced key names of the label under the buttons they press.
    Label8->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Shown as a whole number with separators, so 1234 reads "1,234". NoFocus keeps Tab from
    // stopping on a box the user cannot edit.
    num商品数 = ui::buildForm(imContainer3D1, countRows).get<ui::NumberBox>(u"num商品数");
    num商品数->setValueType(ui::NumberBox::ValueType::Double);
    num商品数->setDisplayPattern(u"#,##0"_s);
    num商品数->setFocusPolicy(Qt::NoFocus);

    // The category is chosen from the list or typed: a plain drop-down, built by hand.
    auto* categoryFrame = new ui::FramedPanel(imContainer3D1, QString(), 4620, 1380, 4410, 525);
    // Only the 商品区分 label comes from categoryRows; the QComboBox is added by hand into the same
    // frame.
    ui::buildForm(categoryFrame, categoryRows, lookupLook());
    cmb品種 = new QComboBox(categoryFrame);
    cmb品種->setObjectName(u"cmb品種"_s);
    placeTwips(cmb品種, 1200, 80, 3120, 360);

    auto* nameFrame = new ui::FramedPanel(imContainer3D1, QString(), 4620, 1935, 4410, 495);
    txt品名 = ui::buildForm(nameFrame, nameRows, lookupLook()).get<ui::TextBox>(u"txt品名");

    // The grid is made before the wait panel so that the panel, as a later sibling, is drawn above
    // it.
    buildGrid();

    // Starts hidden; it is passed to the busy state of the kana search only.
    Msg検索中 = new ui::WaitPanel(imContainer3D1);
    Msg検索中->setObjectName(u"Msg検索中"_s);
    placeTwips(Msg検索中, 3780, 3480, 2340, 435);
    Msg検索中->hide();

    // F5 clicks this button, so the key and the click both run the category search and then move
    // the focus to the grid.
    connect(cmd商品検索, &QPushButton::clicked, this, [this] {
        ReadData商品参照();
        TDBGrid->setFocus(Qt::OtherFocusReason);
    });
    connect(cmdクリア, &QPushButton::clicked, this, &FrmSyohinQeb::Clear商品検索);
    connect(cmd選択, &QPushButton::clicked, this, &FrmSyohinQeb::selectAction);
    connect(cmd閉じる, &QPushButton::clicked, this, &FrmSyohinQeb::reject);
    // A double-click toggles the tick of the current row through rowAction.
    connect(TDBGrid, &ui::Grid::doubleClicked, this, &FrmSyohinQeb::rowAction);
}

// Each column pairs a field name with its caption. Widths are given in twips and turned into
// pixels, and every column is locked.
void FrmSyohinQeb::buildGrid() {
    TDBGrid = new ui::ArrayGrid(imContainer3D1);
    TDBGrid->setObjectName(u"TDBGrid"_s);
    placeTwips(TDBGrid, 120, 2460, 8940, 4125);
    const std::pair<QString, QString> columns[] = {
        {u"チェック"_s, u"チェック"_s}, {u"品名"_s, u"品　　　名"_s},   {u"単位"_s, u"単位"_s},
        {u"単価"_s, u"単　価"_s},       {u"商品区分"_s, u"商品区分"_s}, {u"非課税"_s, u"非課税"_s},
        {u"ふりがな"_s, u"ふりがな"_s},
    };
    // 単位 is wide enough for "ダース" and "セット" whole.
    const int widths[] = {700, 2500, 900, 1300, 1300, 700, 1300};
    QList<ui::GridColumn> gridColumns;
    // Walks ProductColumns entries, so columns[] and widths[] must each hold at least seven, in
    // ProductColumn order.
    for (int c = 0; c < ProductColumns; ++c) {
        ui::GridColumn column(columns[c].first, columns[c].second);
        column.width = ui::twipsToPixels(widths[c]);
        column.locked = true;
        gridColumns << column;
    }
    // The blank last row shows no tick boxes: it is no product.
    for (const ProductColumn c : {ProductColumn::チェック, ProductColumn::非課税}) {
        // The tick and 非課税 columns are Boolean tick boxes, but a cell with no value, as in the
        // closing blank row, shows none.
        gridColumns[int(c)].tickBox = true;
        gridColumns[int(c)].noTickBoxWithoutValue = true;
        gridColumns[int(c)].type = db::ColumnType::Boolean;
    }
    // The price is a right-aligned Currency; its display pattern is set later by FormInit.
    gridColumns[int(ProductColumn::単価)].alignment = Qt::AlignRight | Qt::AlignVCenter;
    gridColumns[int(ProductColumn::単価)].type = db::ColumnType::Currency;
    TDBGrid->setColumns(gridColumns);
}

// FormInit runs first so the price pattern matches 小数モード before any rows arrive. If the database
// cannot be opened, unload clears the state and load returns the error. The dialog is then not to
// be shown.
CallResult FrmSyohinQeb::load() {
    SyohinModule& m = syohinModule();
    FormInit();
    try {
        m.ProductDB = openForReading(m.DataFileName.toString());
    } catch (const db::Error& e) {
        unload();
        return CallResult::failed({{}, e.message()});
    }
    // Every search and ReadComb go through m_search; while it is null they return at once or list
    // nothing.
    m_search = std::make_unique<ProductSearch>(m.ProductDB);
    Clear商品検索();
    InitGrid();
    ReadComb();
    return {};
}

void FrmSyohinQeb::unload() {
    SyohinModule& m = syohinModule();
    // The search is dropped before the database closes, and resetting ProductDB leaves
    // SyohinModule with no open database until the next load.
    m_search.reset();
    m.ProductDB.close();
    m.ProductDB = {};
}

void FrmSyohinQeb::FormInit() {
    num商品数->clear();
    const Value decimals = syohinModule().小数モード;
    QList<ui::GridColumn> columns = TDBGrid->columns();
    // With 小数モード true the price uses "standard". With it False or without a value the price uses
    // "#,###", so 1500 shows as "1,500" with no decimals.
    columns[int(ProductColumn::単価)].pattern =
        (!decimals.isNothing() && decimals.toBool()) ? u"standard"_s : u"#,###"_s;
    TDBGrid->setColumns(columns);
}

void FrmSyohinQeb::InitGrid() {
    // The grid shows the closing blank row alone, and the count box is empty.
    showListing(Listing{ProductSearch::initialRows()});
    num商品数->clear();
}

void FrmSyohinQeb::Clear商品検索() {
    InitGrid();
    // With no index chosen, currentText is empty, so the next search lists every category.
    cmb品種->setCurrentIndex(-1);
    txt品名->setText(QString());
}

// The list is rebuilt from the database and left with no entry chosen; without a search object it
// stays empty.
void FrmSyohinQeb::ReadComb() {
    cmb品種->clear();
    if (m_search)
        cmb品種->addItems(m_search->ReadComb());
    cmb品種->setCurrentIndex(-1);
}

void FrmSyohinQeb::showListing(const Listing& listing) {
    // GridArray is kept equal to what the grid shows.
    syohinModule().GridArray = listing.rows;
    TDBGrid->setRows(listing.rows);
}

// The category search takes cmb品種's text, where empty means every category, and passes no wait
// panel to its busy state.
void FrmSyohinQeb::ReadData商品参照() {
    if (!m_search)
        return;
    zemko::Outcome<Listing> listing;
    {
        Searching busy(*this, nullptr);
        // The grid is emptied before the query, so a failed search leaves the blank row rather
        // than the old rows.
        InitGrid();
        listing = m_search->ReadData商品参照(cmb品種->currentText());
        // The listing is read even on failure, since a refused search still carries the blank-row
        // listing.
        num商品数->setValue(double(listing->count()));
        showListing(*listing);
    }
    // Reported after the busy scope closes, so any message appears once the dialog is usable
    // again.
    reportListing(listing);
}

// Lists the products whose reading starts with the button's caption, also narrowed by the chosen
// category, while the wait panel shows.
void FrmSyohinQeb::ReadSansyo(const QString& caption) {
    if (!m_search)
        return;
    zemko::Outcome<Listing> listing;
    {
        Searching busy(*this, Msg検索中);
        InitGrid();
        listing = m_search->ReadSansyo(caption, cmb品種->currentText());
        num商品数->setValue(double(listing->count()));
        showListing(*listing);
    }
    reportListing(listing);
}

// Toggles the tick of the current row. It does nothing in single-choice mode, below the last row,
// or on the blank row, whose tick has no value.
void FrmSyohinQeb::rowAction() {
    const Value mode = syohinModule().単数選択;
    if (!mode.isNothing() && mode.toBool())
        return; // the single-choice mode is not offered
    if (TDBGrid->isPastLastRow())
        return;
    const int tick = int(ProductColumn::チェック);
    const Value current = TDBGrid->cellValue(tick);
    if (current.isNothing())
        return; // the blank row after the last product
    // A tick holding Bool true becomes false; false or any other kind of value becomes true.
    TDBGrid->setCellValue(tick, Value(!(current.kind() == Value::Kind::Bool && current.toBool())));
}

// Ignored during a search. Below the last row an empty list gives choiceFrom a short row, so the
// choice stays empty. The blank row gives a choice without 品名, which Ret品名 does not copy.
void FrmSyohinQeb::selectAction() {
    if (isSearching())
        return;
    QList<Value> row;
    if (!TDBGrid->isPastLastRow()) {
        for (int c = 0; c < ProductColumns; ++c)
            row << TDBGrid->cellValue(c);
    }
    syohinModule().Choice = ProductSearch::choiceFrom(row);
    closeChosen();
}

// F5 clicks the search button, so it also moves the focus to the grid. F9 clears, F10 selects and
// Esc cancels. Other keys return false and go on as usual.
bool FrmSyohinQeb::previewKey(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F5:
        cmd商品検索->click();
        return true;
    case Qt::Key_F9:
        Clear商品検索();
        return true;
    case Qt::Key_F10:
        selectAction();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        return false;
    }
}

} // namespace zemko::lookups
