/*
 * Builds and runs the supplier lookup dialog. load opens the data file named in the shared module
 * state and creates a SupplierSearch over it. The kana buttons and the search button each run a
 * search; its rows go to both the grid and the module's GridArray, and its notice appears only
 * after the Searching guard ends. Choosing writes the current row's supplier name, or an empty one
 * past the last row, to the module and closes. unload drops the search before closing the
 * database.
 */
#include "lookups/siiresaki/frm_siiresaki_qeb.h"

#include "lookups/common/lookup_database.h"
#include "lookups/common/lookup_form.h"
#include "lookups/siiresaki/siiresaki_module.h"
#include "lookups/siiresaki/supplier_search.h"
#include "platform/db/error.h"
#include "platform/ui/framed_panel.h"
#include "platform/ui/grid/array_grid.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"
#include "platform/ui/wait_panel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace zemko::lookups {

namespace {

using ui::ControlKind;
using ui::placeTwips;

// Ten rows of five; row 8 repeats い and え, and the last button is a full-width space.
constexpr char16_t KanaCaptions[] = u"あいうえおかきくけこさしすせそたちつてとなにぬねの"
                                    u"はひふへほまみむめもやいゆえよらりるれろわゐゑを　";

ui::TwipsPlace kanaPlace(int i) {
    // Five columns 450 twips apart and rows 420 apart, from a 60-twip margin: button 7 sits at
    // column 2, row 1, so at (960, 480).
    return {60 + (i % 5) * 450, 60 + (i / 5) * 420, 435, 410};
}

const ui::FormRow buttonRows[] = {
    {ControlKind::PushButton, u"cmd閉じる", u"閉じる", {60, 60, 735, 915}},
    {ControlKind::PushButton, u"cmd選択", u"選択", {825, 60, 735, 915}},
    {ControlKind::PushButton, u"cmd検索", u"検索", {1590, 60, 735, 915}},
};

const ui::FormRow clearRows[] = {
    {ControlKind::PushButton, u"cmdクリア", u"クリア", {7440, 5700, 735, 1035}},
};

// A framed search box with its label on the left.
ui::TextBox* searchBox(QWidget* parent, const char16_t* name, const char16_t* label, int left,
                       int top, int width) {
    auto* frame = new ui::FramedPanel(parent, QString(), left, top, width, 495);
    const ui::FormRow rows[] = {
        {ControlKind::Label, nullptr, label, {60, 90, 1000, 300}},
        {ControlKind::TextBox, name, nullptr, {1100, 60, width - 1180, 375}},
    };
    // The box fills the frame less the label and margins: a 2940-wide frame gives a 1760-wide box.
    return ui::buildForm(frame, rows, lookupLook()).get<ui::TextBox>(name);
}

} // namespace

FrmSiiresakiQeb::FrmSiiresakiQeb(QWidget* parent) : LookupDialog(parent) {
    build();
}

FrmSiiresakiQeb::~FrmSiiresakiQeb() {
    unload();
}

void FrmSiiresakiQeb::build() {
    // Every other control is placed on this panel, so it is built first.
    imContainer3D1 = frameLookup(this, u"FrmSiiresakiQeb"_s, u"仕入先参照"_s, 8385, 6915);

    auto* kanaFrame = new ui::FramedPanel(imContainer3D1, QString(), 120, 180, 2370, 4320);
    cmd50 = kanaButtons(kanaFrame, QString::fromUtf16(KanaCaptions), kanaPlace,
                        [this](const QString& caption) { ReadSansyo(caption); });

    auto* gridFrame = new ui::FramedPanel(imContainer3D1, QString(), 2640, 180, 5535, 5415);
    Grid参照 = new ui::ArrayGrid(gridFrame);
    Grid参照->setObjectName(u"Grid参照"_s);
    placeTwips(Grid参照, 60, 60, 5400, 5290);
    ui::GridColumn name(u"仕入先名"_s, u"名称"_s);
    name.width = ui::twipsToPixels(2200);
    name.locked = true;
    ui::GridColumn details(u"仕入先情報"_s, u"住所1"_s);
    details.width = ui::twipsToPixels(2900);
    details.locked = true;
    Grid参照->setColumns({name, details});

    auto* buttonFrame = new ui::FramedPanel(imContainer3D1, QString(), 120, 4560, 2385, 1035);
    const ui::FormControls buttons = ui::buildForm(buttonFrame, buttonRows, lookupLook());
    cmd閉じる = buttons.get<QPushButton>(u"cmd閉じる");
    cmd選択 = buttons.get<QPushButton>(u"cmd選択");
    cmd検索 = buttons.get<QPushButton>(u"cmd検索");

    txt電話番号 = searchBox(imContainer3D1, u"txt電話番号", u"電話番号", 120, 5700, 2940);
    txtかな = searchBox(imContainer3D1, u"txtかな", u"ふりがな", 120, 6240, 2940);
    txt仕入先名 = searchBox(imContainer3D1, u"txt仕入先名", u"仕入先名", 3120, 5700, 4200);
    txt住所1 = searchBox(imContainer3D1, u"txt住所1", u"住 　 　所", 3120, 6240, 4200);
    for (ui::TextBox* box : {txt電話番号, txtかな, txt仕入先名})
        box->setMaxBytes(SupplierFieldMaxBytes);
    cmdクリア =
        ui::buildForm(imContainer3D1, clearRows, lookupLook()).get<QPushButton>(u"cmdクリア");

    Msg検索中 = new ui::WaitPanel(imContainer3D1);
    Msg検索中->setObjectName(u"Msg検索中"_s);
    placeTwips(Msg検索中, 4140, 2010, 2160, 435);
    // Hidden until a kana search's Searching guard shows it; the search button runs without it.
    Msg検索中->hide();

    // Close goes through reject, so it runs closeAction and is refused during a search.
    connect(cmd閉じる, &QPushButton::clicked, this, &FrmSiiresakiQeb::reject);
    connect(cmd選択, &QPushButton::clicked, this, &FrmSiiresakiQeb::selectAction);
    connect(cmd検索, &QPushButton::clicked, this, &FrmSiiresakiQeb::Exec仕入先検索);
    connect(cmdクリア, &QPushButton::clicked, this, [this] {
        Clear仕入先参照(true);
        txt電話番号->setFocus(Qt::OtherFocusReason);
    });
    connect(Grid参照, &ui::Grid::doubleClicked, this, &FrmSiiresakiQeb::selectAction);
}

CallResult FrmSiiresakiQeb::load() {
    SiiresakiModule& m = siiresakiModule();
    try {
        // On failure, unload clears any partial state and the error's text becomes the failure's
        // detail, so showLookupDialog never shows the dialog.
        m.MainDB = openForReading(m.DataFile.toString());
    } catch (const db::Error& e) {
        unload();
        return CallResult::failed({{}, e.message()});
    }
    // The search reads the module's database, so it is created only after the open succeeds.
    m_search = std::make_unique<SupplierSearch>(m.MainDB);
    // Each load starts with empty boxes, an empty grid and an empty copy of the rows in the
    // module.
    Clear仕入先参照(true);
    m.GridArray.clear();
    Grid参照->setRows({});
    return {};
}

void FrmSiiresakiQeb::unload() {
    SiiresakiModule& m = siiresakiModule();
    // The search is dropped before the database it reads is closed.
    m_search.reset();
    m.MainDB.close();
    m.MainDB = {};
}

void FrmSiiresakiQeb::Clear仕入先参照(bool all) {
    // Only a full clear does anything; false leaves the boxes as they are.
    if (!all)
        return;
    for (ui::TextBox* box : {txtかな, txt住所1, txt電話番号, txt仕入先名})
        box->setText(QString());
}

void FrmSiiresakiQeb::showListing(const Listing& listing) {
    // The module keeps its own copy of the rows, the trailing blank row included.
    siiresakiModule().GridArray = listing.rows;
    Grid参照->setRows(listing.rows);
}

void FrmSiiresakiQeb::Exec仕入先検索() {
    // Does nothing unless load has created a search.
    if (!m_search)
        return;
    zemko::Outcome<Listing> listing;
    {
        // No wait panel here: the guard only blocks closing and swallows keys while the query
        // runs.
        Searching busy(*this, nullptr);
        listing = m_search->Exec仕入先検索(SupplierFilter{txtかな->text(), txt電話番号->text(),
                                                          txt仕入先名->text(), txt住所1->text()});
        // Rows are shown while the guard lives; the notice follows after it ends.
        showListing(*listing);
    }
    reportListing(listing);
}

void FrmSiiresakiQeb::ReadSansyo(const QString& caption) {
    if (!m_search)
        return;
    zemko::Outcome<Listing> listing;
    {
        // Kana searches show the wait panel for the guard's lifetime.
        Searching busy(*this, Msg検索中);
        listing = m_search->ReadSansyo(caption);
        showListing(*listing);
    }
    reportListing(listing);
}

void FrmSiiresakiQeb::selectAction() {
    if (isSearching())
        return;
    // When the grid reports the position past its last row the choice is an empty name; otherwise
    // it is the 名称 cell of the current row.
    const QString name = Grid参照->isPastLastRow()
                             ? QString()
                             : Grid参照->cellValue(int(SupplierColumn::名称)).toString();
    siiresakiModule().SupplierChoice = name;
    closeChosen();
}

bool FrmSiiresakiQeb::previewKey(QKeyEvent* e) {
    // Only Esc is handled, closing as the close button does; every other key reaches its control.
    if (e->key() != Qt::Key_Escape)
        return false;
    reject();
    return true;
}

} // namespace zemko::lookups
