#include "lookups/syohin/frm_syohin_qeb.h"

#include "lookups/common/lookup_database.h"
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

using ui::placeTwips;

template <class T> T* named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = named(new QPushButton(caption, parent), name);
    button->setAutoDefault(false);
    return button;
}

QLabel* makeLabel(QWidget* parent, const QString& text, int left, int top, int width, int height) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    placeTwips(label, left, top, width, height);
    return label;
}

// The kana buttons' captions: two blocks of five rows, the last button without a caption.
const QString& kanaCaptions() {
    static const QString captions = u"あいうえおかきくけこさしすせそたちつてとなにぬねの"_s +
                                    u"はひふへほまみむめもやゐゆゑよらりるれろわをん　"_s;
    return captions;
}

} // namespace

FrmSyohinQeb::FrmSyohinQeb(QWidget* parent) : LookupDialog(parent) {
    build();
}

FrmSyohinQeb::~FrmSyohinQeb() {
    unload();
}

void FrmSyohinQeb::build() {
    setObjectName(u"FrmSyohinQeb"_s);
    setWindowTitle(u"商品検索"_s);
    setFixedSize(ui::twipsSize(9240, 6720));

    imContainer3D1 = named(new ui::FramedPanel(this), u"imContainer3D1"_s);
    placeTwips(imContainer3D1, 0, 0, 9240, 6720);

    Frame50 = named(new ui::FramedPanel(imContainer3D1), u"Frame50"_s);
    placeTwips(Frame50, 120, 180, 4395, 2235);
    for (int i = 0; i < 50; ++i) {
        const QString caption = i < kanaCaptions().size() ? kanaCaptions().mid(i, 1) : QString();
        QPushButton* button =
            makeButton(Frame50, u"cmd50("_s + QString::number(i) + u")"_s, caption);
        const int block = i / 25;
        const int row = (i % 25) / 5;
        const int column = i % 5;
        placeTwips(button, (block == 0 ? 60 : 2220) + column * 420, 60 + row * 420, 435, 435);
        connect(button, &QPushButton::clicked, this, [this, caption] { ReadSansyo(caption); });
        cmd50 << button;
    }

    FrameButtons = named(new ui::FramedPanel(imContainer3D1), u"FrameButtons"_s);
    placeTwips(FrameButtons, 5700, 120, 3330, 1215);
    cmd商品検索 = makeButton(FrameButtons, u"cmd商品検索"_s, u"検索"_s);
    cmdクリア = makeButton(FrameButtons, u"cmdクリア"_s, u"クリア"_s);
    cmd選択 = makeButton(FrameButtons, u"cmd選択"_s, u"選択"_s);
    cmd閉じる = makeButton(FrameButtons, u"cmd閉じる"_s, u"閉じる"_s);
    placeTwips(cmd商品検索, 60, 60, 795, 855);
    placeTwips(cmdクリア, 870, 60, 795, 855);
    placeTwips(cmd選択, 1680, 60, 795, 855);
    placeTwips(cmd閉じる, 2490, 60, 840, 855);
    Label8 = named(
        makeLabel(FrameButtons, u"  F5          F9         F10       ESC"_s, 60, 930, 3225, 240),
        u"Label8"_s);
    Label8->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    num商品数 = named(new ui::NumberBox(imContainer3D1), u"num商品数"_s);
    placeTwips(num商品数, 4620, 1020, 975, 300);
    num商品数->setValueType(ui::NumberBox::ValueType::Double);
    num商品数->setDisplayPattern(u"#,##0"_s);
    num商品数->setFocusPolicy(Qt::NoFocus);

    auto* categoryFrame = new ui::FramedPanel(imContainer3D1);
    placeTwips(categoryFrame, 4620, 1380, 4410, 525);
    makeLabel(categoryFrame, u"商品区分"_s, 60, 100, 1100, 330);
    cmb品種 = named(new QComboBox(categoryFrame), u"cmb品種"_s);
    placeTwips(cmb品種, 1200, 80, 3120, 360);

    auto* nameFrame = new ui::FramedPanel(imContainer3D1);
    placeTwips(nameFrame, 4620, 1935, 4410, 495);
    makeLabel(nameFrame, u"品　　　名"_s, 60, 90, 1100, 300);
    txt品名 = named(new ui::TextBox(nameFrame), u"txt品名"_s);
    placeTwips(txt品名, 1200, 60, 3120, 360);

    TDBGrid = named(new ui::ArrayGrid(imContainer3D1), u"TDBGrid"_s);
    placeTwips(TDBGrid, 120, 2460, 8940, 4125);
    const std::pair<QString, QString> columns[] = {
        {u"チェック"_s, u"チェック"_s}, {u"品名"_s, u"品　　　名"_s},   {u"単位"_s, u"単位"_s},
        {u"単価"_s, u"単　価"_s},       {u"商品区分"_s, u"商品区分"_s}, {u"非課税"_s, u"非課税"_s},
        {u"ふりがな"_s, u"ふりがな"_s},
    };
    // 単位 is wide enough for "ダース" and "セット" whole.
    const int widths[] = {700, 2500, 900, 1300, 1300, 700, 1300};
    QList<ui::GridColumn> gridColumns;
    for (int c = 0; c < ProductColumns; ++c) {
        ui::GridColumn column(columns[c].first, columns[c].second);
        column.width = ui::twipsToPixels(widths[c]);
        column.locked = true;
        gridColumns << column;
    }
    // The blank last row shows no tick boxes: it is no product.
    for (const ProductColumn c : {ProductColumn::チェック, ProductColumn::非課税}) {
        gridColumns[int(c)].tickBox = true;
        gridColumns[int(c)].noTickBoxWithoutValue = true;
        gridColumns[int(c)].type = db::ColumnType::Boolean;
    }
    gridColumns[int(ProductColumn::単価)].alignment = Qt::AlignRight | Qt::AlignVCenter;
    gridColumns[int(ProductColumn::単価)].type = db::ColumnType::Currency;
    TDBGrid->setColumns(gridColumns);

    Msg検索中 = named(new ui::WaitPanel(imContainer3D1), u"Msg検索中"_s);
    placeTwips(Msg検索中, 3780, 3480, 2340, 435);
    Msg検索中->hide();

    connect(cmd商品検索, &QPushButton::clicked, this, [this] {
        ReadData商品参照();
        TDBGrid->setFocus(Qt::OtherFocusReason);
    });
    connect(cmdクリア, &QPushButton::clicked, this, &FrmSyohinQeb::Clear商品検索);
    connect(cmd選択, &QPushButton::clicked, this, &FrmSyohinQeb::selectAction);
    connect(cmd閉じる, &QPushButton::clicked, this, &FrmSyohinQeb::reject);
    connect(TDBGrid, &ui::Grid::doubleClicked, this, &FrmSyohinQeb::rowAction);
}

CallResult FrmSyohinQeb::load() {
    SyohinModule& m = syohinModule();
    FormInit();
    try {
        m.ProductDB = openForReading(m.DataFileName.toString());
    } catch (const db::Error& e) {
        unload();
        return CallResult::failed(e.message());
    }
    m_search = std::make_unique<ProductSearch>(m.ProductDB);
    Clear商品検索();
    InitGrid();
    ReadComb();
    return {};
}

void FrmSyohinQeb::unload() {
    SyohinModule& m = syohinModule();
    m_search.reset();
    m.ProductDB.close();
    m.ProductDB = {};
}

void FrmSyohinQeb::FormInit() {
    num商品数->clear();
    const Value decimals = syohinModule().小数モード;
    QList<ui::GridColumn> columns = TDBGrid->columns();
    columns[int(ProductColumn::単価)].pattern =
        (!decimals.isNothing() && decimals.toBool()) ? u"standard"_s : u"#,###"_s;
    TDBGrid->setColumns(columns);
}

void FrmSyohinQeb::InitGrid() {
    showListing(Listing{ProductSearch::initialRows(), Listing::Outcome::Listed, {}});
    num商品数->clear();
}

void FrmSyohinQeb::Clear商品検索() {
    InitGrid();
    cmb品種->setCurrentIndex(-1);
    txt品名->setText(QString());
}

void FrmSyohinQeb::ReadComb() {
    cmb品種->clear();
    if (m_search)
        cmb品種->addItems(m_search->ReadComb());
    cmb品種->setCurrentIndex(-1);
}

void FrmSyohinQeb::showListing(const Listing& listing) {
    syohinModule().GridArray = listing.rows;
    TDBGrid->setRows(listing.rows);
}

void FrmSyohinQeb::ReadData商品参照() {
    if (!m_search)
        return;
    Listing listing;
    {
        Searching busy(*this, nullptr);
        InitGrid();
        listing = m_search->ReadData商品参照(cmb品種->currentText());
        num商品数->setValue(double(listing.count()));
        showListing(listing);
    }
    reportListing(listing);
}

void FrmSyohinQeb::ReadSansyo(const QString& caption) {
    if (!m_search)
        return;
    Listing listing;
    {
        Searching busy(*this, Msg検索中);
        InitGrid();
        listing = m_search->ReadSansyo(caption, cmb品種->currentText());
        num商品数->setValue(double(listing.count()));
        showListing(listing);
    }
    reportListing(listing);
}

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
    TDBGrid->setCellValue(tick, Value(!(current.kind() == Value::Kind::Bool && current.toBool())));
}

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
