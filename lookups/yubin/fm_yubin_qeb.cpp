/*
 * Runs the postal code lookup dialog: three cascading combo boxes for prefecture, city and town, a
 * code box, two kana boxes, a house-number box and a grid of matching codes. load opens the main
 * database and the postal dictionary named in YubinModule and wraps both in a PostalDictionary,
 * through which every query goes. It then fills the prefecture list and presets prefecture and
 * city from the local area stored in the main database. Picking or typing ahead in a box lists the
 * next level and the matching rows. Each listing is kept in YubinModule::GridArray, the code box
 * follows the current row, and the select action writes SelCode and SelAddress from that row.
 * m_kana holds one type-ahead buffer per combo box, and m_listing marks grid refills so their row
 * moves are not handled as the user's.
 */
#include "lookups/yubin/fm_yubin_qeb.h"

#include "lookups/yubin/kana_key.h"
#include "lookups/yubin/local_area.h"
#include "lookups/yubin/postal_dictionary.h"
#include "lookups/yubin/yubin_module.h"
#include "platform/db/error.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/framed_panel.h"
#include "platform/ui/grid/array_grid.h"
#include "platform/ui/ime.h"
#include "platform/ui/message_presenter.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"
#include "platform/ui/wait_panel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

using namespace Qt::Literals::StringLiterals;

namespace zemko::lookups {

namespace {

using ui::placeTwips;

// Indexes into m_kana and into each local array of the three combo boxes, in this order.
enum Box { Prefecture = 0, City = 1, Town = 2 };

int cellColumn(PostalColumn c) {
    return static_cast<int>(c);
}

// Both the main Return key and the keypad Enter count as Enter.
bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// Handlers are connected only after build, since they refer to the controls it makes.
FmYubinQeb::FmYubinQeb(QWidget* parent) : LookupDialog(parent) {
    build();
    connectHandlers();
}

// Closes both databases even when the dialog goes away without an explicit unload.
FmYubinQeb::~FmYubinQeb() {
    unload();
}

void FmYubinQeb::connectHandlers() {
    connect(cmd検索, &QPushButton::clicked, this, &FmYubinQeb::searchAction);
    connect(cmdクリア, &QPushButton::clicked, this, &FmYubinQeb::clearAction);
    connect(cmd選択, &QPushButton::clicked, this, &FmYubinQeb::selectAction);
    connect(cmd閉じる, &QPushButton::clicked, this, &FmYubinQeb::reject);

    // The index is captured so each handler knows which box, and so which type-ahead buffer, it
    // serves.
    ui::ComboBox* boxes[] = {cmb都道府県, cmb市町村, cmb町名};
    for (int i = 0; i < 3; ++i) {
        ui::ComboBox* box = boxes[i];
        // The filter switches Japanese input off on entering a box and clears its buffer on
        // leaving.
        box->installEventFilter(this);
        // keyDown handles focus keys; keyPress feeds the type-ahead, which takes over every typed
        // character.
        connect(box, &ui::ComboBox::keyDown, this,
                [this, i](ui::KeyDownArgs& key) { comboKeyDown(i, key); });
        connect(box, &ui::ComboBox::keyPress, this,
                [this, i](ui::KeyPressArgs& key) { typeAhead(i, key); });
    }
    // A pick from a list lists what was picked. The combo box raises its pick only for the
    // user's own choice, so a text the program sets never lists a second time.
    connect(cmb都道府県, &ui::ComboBox::picked, this, [this] { read市町村(); });
    connect(cmb市町村, &ui::ComboBox::picked, this, [this] { read町名(); });
    connect(cmb町名, &ui::ComboBox::picked, this, [this] { ReadGrid町名(); });

    // A name longer than its box shows its beginning, not its tail.
    for (ui::ComboBox* box : boxes) {
        // Runs on every text change, including texts the program sets.
        connect(box, &QComboBox::editTextChanged, box, [box] {
            if (QLineEdit* edit = box->lineEdit())
                edit->setCursorPosition(0);
        });
    }

    // Key presses reach the inner line edits, so the filter is installed there rather than on the
    // text boxes.
    for (ui::TextBox* box : {TXT郵便番号, TXT番地, TXT市町村かな, TXT町名かな})
        box->lineEdit()->installEventFilter(this);

    // A click copies the clicked row's code, or empties the box below the last row.
    connect(Grid, &ui::Grid::clicked, this, [this] { TXT郵便番号->setText(currentCode()); });
    // Row moves caused by a refill are skipped, so showing a listing does not overwrite the
    // prefecture box.
    connect(Grid, &ui::Grid::currentCellChanged, this, [this] {
        if (!m_listing)
            gridCellMoved();
    });
}

// Opens the main database, then the dictionary, then builds the PostalDictionary, clears the form,
// lists prefectures and presets the local area. A db::Error at any step closes whatever was opened
// and returns the error.
CallResult FmYubinQeb::load() {
    YubinModule& m = yubinModule();
    try {
        m.MainDB = db::Database::openReadOnly(m.InData.toString());
        m.YubinDB = openDictionary(m.InYubin.toString());
        m_dictionary = std::make_unique<PostalDictionary>(m.MainDB, m.YubinDB);
        for (QString& buffer : m_kana)
            buffer.clear();
        Clear郵便検索();
        const QStringList prefectures = m_dictionary->readPrefectures();
        for (const QString& name : prefectures)
            cmb都道府県->addItem(name);
        ChkLocalEria();
    } catch (const db::Error& e) {
        unload();
        return CallResult::failed({{}, e.message()});
    }
    // The focus goes to the code box only after a successful load.
    TXT郵便番号->setFocus(Qt::OtherFocusReason);
    return {};
}

void FmYubinQeb::unload() {
    YubinModule& m = yubinModule();
    // The dictionary is dropped before the two databases it uses are closed.
    m_dictionary.reset();
    m.MainDB.close();
    m.MainDB = {};
    m.YubinDB.close();
    m.YubinDB = {};
}

void FmYubinQeb::Clear郵便検索() {
    // City and town lists are emptied, but the prefecture list stays, since it comes from load
    // alone.
    for (ui::ComboBox* box : {cmb市町村, cmb町名})
        box->clear();
    cmb都道府県->setText(QString());
    for (ui::TextBox* box : {TXT市町村かな, TXT町名かな, TXT番地, TXT郵便番号})
        box->setText(QString());
    for (QString& buffer : m_kana)
        buffer.clear();
    yubinModule().GridArray.clear();
    // The flag brackets the refill so currentCellChanged does not run gridCellMoved on the
    // now-empty grid.
    m_listing = true;
    Grid->setRows({});
    m_listing = false;
}

void FmYubinQeb::ChkLocalEria() {
    std::optional<LocalArea> area;
    // Without a stored local area, or one that does not split against the listed prefectures, the
    // boxes are left empty.
    if (const std::optional<QString> text = ReadLocalEria(yubinModule().MainDB)) {
        QStringList prefectures;
        for (int i = 0; i < cmb都道府県->count(); ++i)
            prefectures << cmb都道府県->itemText(i);
        area = SplitLocalEria(*text, prefectures);
    }
    // The order matters: the city list is read for the preset prefecture before the city text is
    // set, and the town list is read for that city last.
    cmb都道府県->setText(area ? area->prefecture : QString());
    read市町村();
    cmb市町村->setText(area ? area->city : QString());
    read町名();
}

void FmYubinQeb::showListing(const Listing& listing) {
    yubinModule().GridArray = listing.rows;
    // The flag keeps the refill's own row moves from reaching gridCellMoved.
    m_listing = true;
    Grid->setRows(listing.rows);
    m_listing = false;
}

QString FmYubinQeb::currentCode() const {
    // Below the last row there is no code, so the code box becomes empty.
    if (Grid->isPastLastRow())
        return {};
    return Grid->cellValue(cellColumn(PostalColumn::番号)).toString();
}

namespace {

// Replaces a combo box's list and keeps its text.
void replaceItems(ui::ComboBox* box, const QStringList& names) {
    // clear() would also empty the edit text; the text is saved and put back after the new items.
    const QString text = box->text();
    box->clear();
    box->addItems(names);
    box->setText(text);
}

} // namespace

void FmYubinQeb::read市町村() {
    if (!m_dictionary)
        return;
    zemko::Outcome<NameListing> listing;
    {
        Searching busy(*this, Msg検索);
        listing = m_dictionary->read市町村(cmb都道府県->text());
        // Only a query that returned rows replaces the city list, so the previous list stays when
        // nothing was found.
        if (listing->hadRows)
            replaceItems(cmb市町村, listing->names);
        showListing(*listing);
        // Once cities are listed, the town list of the old city no longer applies and is emptied,
        // its text kept.
        if (listing && listing->listed())
            replaceItems(cmb町名, {});
    }
    TXT郵便番号->setText(currentCode());
    reportListing(listing);
}

void FmYubinQeb::read町名() {
    if (!m_dictionary)
        return;
    zemko::Outcome<NameListing> listing;
    {
        Searching busy(*this, Msg検索);
        listing = m_dictionary->read町名(cmb都道府県->text(), cmb市町村->text());
        // Only a query that returned rows replaces the town list.
        if (listing->hadRows)
            replaceItems(cmb町名, listing->names);
        showListing(*listing);
    }
    TXT郵便番号->setText(currentCode());
    reportListing(listing);
}

void FmYubinQeb::ReadGrid町名() {
    if (!m_dictionary)
        return;
    zemko::Outcome<Listing> listing;
    {
        Searching busy(*this, Msg検索);
        // Lists the rows of the three names as they stand in the boxes.
        listing =
            m_dictionary->ReadGrid町名(cmb都道府県->text(), cmb市町村->text(), cmb町名->text());
        showListing(*listing);
    }
    TXT郵便番号->setText(currentCode());
    reportListing(listing);
}

void FmYubinQeb::Seek郵便番号() {
    if (!m_dictionary)
        return;
    zemko::Outcome<CodeListing> listing;
    {
        Searching busy(*this, Msg検索);
        listing = m_dictionary->Seek郵便番号(TXT郵便番号->text());
        // The preset fills the three boxes by setText, which raises no pick, so no further listing
        // follows.
        if (listing->preset) {
            cmb都道府県->setText(listing->preset->prefecture);
            cmb市町村->setText(listing->preset->city);
            cmb町名->setText(listing->preset->town);
        }
        showListing(*listing);
    }
    // A code that found nothing to list stays for the user to correct.
    if (listing->count() > 0)
        TXT郵便番号->setText(currentCode());
    reportListing(listing);
}

void FmYubinQeb::Seek市町村かな(int sw) {
    if (!m_dictionary)
        return;
    zemko::Outcome<Listing> listing;
    {
        Searching busy(*this, Msg検索);
        // sw 0 searches the city kana box and any other value the town kana box; the first
        // argument tells the dictionary which.
        listing = m_dictionary->Seek市町村かな(sw != 0, sw == 0 ? TXT市町村かな->text()
                                                                : TXT町名かな->text());
        showListing(*listing);
    }
    TXT郵便番号->setText(currentCode());
    // The focus moves to the grid only when a search succeeded and listed rows.
    if (listing && listing->listed())
        Grid->setFocus(Qt::OtherFocusReason);
    reportListing(listing);
}

void FmYubinQeb::searchAction() {
    const bool city = !TXT市町村かな->text().isEmpty();
    const bool town = !TXT町名かな->text().isEmpty();
    // Only one filled kana box picks a search; with both filled or both empty the key does
    // nothing.
    if (city && !town)
        Seek市町村かな(0);
    else if (!city && town)
        Seek市町村かな(1);
}

void FmYubinQeb::clearAction() {
    // The focus returns to the prefecture box, the first of the cascade.
    Clear郵便検索();
    cmb都道府県->setFocus(Qt::OtherFocusReason);
}

void FmYubinQeb::selectAction() {
    if (isSearching())
        return;
    YubinModule& m = yubinModule();
    // Code and address come from the same row, so a code typed or left in the box is never
    // paired with another place's address; without a listed row nothing is chosen.
    m.SelCode = currentCode();
    m.SelAddress.clear();
    if (!m.SelCode.isEmpty()) {
        for (PostalColumn c :
             {PostalColumn::県漢字, PostalColumn::市町村漢字, PostalColumn::町名漢字})
            m.SelAddress += Grid->cellValue(cellColumn(c)).toString();
        // The house number is added only to a chosen row's address: prefecture 東京都, city 千代田区,
        // town 丸の内 and 番地 "1-1" give "東京都千代田区丸の内1-1".
        m.SelAddress += TXT番地->text();
    }
    closeChosen();
}

void FmYubinQeb::closeAction() {
    // Empties the choice so the caller gets neither a code nor an address.
    YubinModule& m = yubinModule();
    m.SelCode.clear();
    m.SelAddress.clear();
}

bool FmYubinQeb::previewKey(QKeyEvent* e) {
    switch (e->key()) {
    // F5 runs the kana search, F9 clears and F10 selects. Other keys return false so they reach
    // their control.
    case Qt::Key_F5:
        searchAction();
        return true;
    case Qt::Key_F9:
        clearAction();
        return true;
    case Qt::Key_F10:
        selectAction();
        return true;
    case Qt::Key_Escape:
        // With kana pending in the prefecture box, its own Esc discards them first.
        if (!m_kana[Prefecture].isEmpty())
            return false;
        reject();
        return true;
    default:
        return false;
    }
}

void FmYubinQeb::comboKeyDown(int box, ui::KeyDownArgs& key) {
    ui::ComboBox* boxes[] = {cmb都道府県, cmb市町村, cmb町名};
    QWidget* next[] = {cmb市町村, cmb町名, TXT番地};
    QWidget* previous[] = {TXT郵便番号, cmb都道府県, cmb市町村};
    Q_UNUSED(boxes);
    // Enter or Down moves to the next control and Up to the previous one, each dropping the box's
    // pending kana. Esc drops them in the prefecture and city boxes, but in the town box it is
    // left alone.
    if (isEnter(key.key) || key.key == Qt::Key_Down) {
        key.discard = true;
        m_kana[box].clear();
        next[box]->setFocus(Qt::OtherFocusReason);
    } else if (key.key == Qt::Key_Up) {
        key.discard = true;
        m_kana[box].clear();
        previous[box]->setFocus(Qt::OtherFocusReason);
    } else if (key.key == Qt::Key_Escape && box != Town) {
        key.discard = true;
        m_kana[box].clear();
    }
}

void FmYubinQeb::typeAhead(int box, ui::KeyPressArgs& key) {
    // Every key is kept from the box, so the box's text changes only through the dictionary
    // lookups below.
    key.discard = true;
    if (key.text == u"\r"_s)
        return;
    if (key.text == u"\x1b"_s) {
        m_kana[box].clear();
        return;
    }
    QString& buffer = m_kana[box];
    // Each key adds its kana to the buffer, so successive keys narrow the name; for example, "と"
    // then "う" look up a name starting with "とう".
    buffer += GetKanaKey(key.text);
    zemko::Outcome<QString> found;
    if (!buffer.isEmpty() && m_dictionary) {
        if (box == Prefecture)
            found = m_dictionary->Get都道府県名(buffer);
        else if (box == City)
            found = m_dictionary->Get市町村名(buffer);
        else
            found = m_dictionary->Get町名(buffer);
    }
    // With an empty buffer or no dictionary, found holds no name and the box is emptied.
    const QString name = *found;
    if (!found)
        ui::showFailure(QString::fromUtf16(SearchFailedText), found.failure()->detail);
    ui::ComboBox* boxes[] = {cmb都道府県, cmb市町村, cmb町名};
    boxes[box]->setText(name);
    // A buffer that matched nothing starts over. The prefecture and city boxes then list nothing,
    // but the town box still lists the rows for an empty town.
    if (name.isEmpty()) {
        buffer.clear();
        if (box != Town)
            return;
    }
    // A found name lists the next level down, or the rows for the town.
    if (box == Prefecture)
        read市町村();
    else if (box == City)
        read町名();
    else
        ReadGrid町名();
}

void FmYubinQeb::gridCellMoved() {
    // The code box follows the current row, the blank row included.
    TXT郵便番号->setText(currentCode());
    // Below the last row there is no prefecture to follow.
    if (Grid->isPastLastRow())
        return;
    const QString prefecture = Grid->cellValue(cellColumn(PostalColumn::県漢字)).toString();
    // setText raises no pick, so following the row does not relist the cities.
    if (!prefecture.isEmpty())
        cmb都道府県->setText(prefecture);
}

bool FmYubinQeb::eventFilter(QObject* watched, QEvent* e) {
    // The combo boxes: Japanese input off on entering, the type-ahead forgotten on leaving.
    ui::ComboBox* boxes[] = {cmb都道府県, cmb市町村, cmb町名};
    for (int i = 0; i < 3; ++i) {
        if (watched != boxes[i])
            continue;
        // Japanese input is switched off on entering, and the box's type-ahead buffer is cleared
        // on leaving.
        if (e->type() == QEvent::FocusIn)
            ui::SetImeOpen(this, false);
        else if (e->type() == QEvent::FocusOut)
            m_kana[i].clear();
        return LookupDialog::eventFilter(watched, e);
    }
    // Only key presses are handled below; other events go on as usual.
    if (e->type() != QEvent::KeyPress)
        return LookupDialog::eventFilter(watched, e);
    // The text boxes' focus keys: Up to the previous control, Enter or Down to the next, except
    // where the box handles the key itself.
    const int key = static_cast<QKeyEvent*>(e)->key();
    const bool forward = isEnter(key) || key == Qt::Key_Down;
    if (watched == TXT郵便番号->lineEdit()) {
        // Enter in an empty code box moves on to the prefecture box; with a code it looks the code
        // up and keeps the focus.
        if (isEnter(key)) {
            if (TXT郵便番号->text().isEmpty())
                cmb都道府県->setFocus(Qt::OtherFocusReason);
            else
                Seek郵便番号();
            return true;
        }
        if (key == Qt::Key_Down) {
            cmb都道府県->setFocus(Qt::TabFocusReason);
            return true;
        }
        return LookupDialog::eventFilter(watched, e);
    }
    // Enter or Down in the town kana box goes back to the code box, Up to the city kana box.
    if (watched == TXT町名かな->lineEdit()) {
        if (forward) {
            TXT郵便番号->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (key == Qt::Key_Up) {
            TXT市町村かな->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        return LookupDialog::eventFilter(watched, e);
    }
    struct Neighbours {
        ui::TextBox* box;
        QWidget* previous;
        QWidget* next;
    };
    // Each entry gives a text box's previous and next controls, for Up and for Enter or Down.
    const Neighbours neighbours[] = {
        {TXT番地, cmb町名, Grid},
        {TXT市町村かな, Grid, TXT町名かな},
    };
    for (const Neighbours& n : neighbours) {
        if (watched != n.box->lineEdit())
            continue;
        if (forward) {
            n.next->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (key == Qt::Key_Up) {
            n.previous->setFocus(Qt::BacktabFocusReason);
            return true;
        }
    }
    // Keys of any other watched object, or other keys of these boxes, go on as usual.
    return LookupDialog::eventFilter(watched, e);
}

} // namespace zemko::lookups
