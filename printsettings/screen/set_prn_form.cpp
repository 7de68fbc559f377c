/*
 * Builds and runs the print-layout settings screen for one layout instance. The constructor places
 * the sample picture, the settings panel and the tool buttons from per-instance twip geometry,
 * wires them, and then loads the defaults followed by the stored row. controls and setControls
 * convert between the widgets and PrintLayoutControls. The clear, read and store routines of the
 * logic layer fill or store that record, so each button takes a copy from the widgets and writes
 * the result back. Font and colour dialogs go through a replaceable LayoutDialogs, and each
 * instance is registered under its form name.
 */
#include "printsettings/screen/set_prn_form.h"

#include "platform/ui/colour_swatch.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/framed_panel.h"
#include "platform/ui/message_presenter.h"
#include "platform/ui/number_box.h"
#include "platform/ui/screen_registry.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"
#include "printsettings/logic/font_preset.h"
#include "printsettings/screen/layout_dialogs.h"
#include "shell/hint.h"
#include "shell/shared_module.h"
#include "shell/show_msg.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

namespace zemko::printsettings {

using namespace Qt::Literals::StringLiterals;
using zemko::Value;
using zemko::ui::placeTwips;

namespace {

// The window, picture, panel and buttons of one instance, in twips.
struct Geometry {
    int width, height;
    int pictureWidth, pictureHeight;
    int panelLeft, panelWidth, panelHeight;
    int buttonTop;
    int buttonLeft; // the first of the four; they stand 780 apart
    int hintLeft, hintTop;
};

// Indexed by the screen id's numeric value, so the rows follow PrintLayoutScreen's order and the
// id must be one of the four.
const Geometry& screenGeometry(PrintLayoutScreen id) {
    static const Geometry g[] = {
        {10815, 7905, 4755, 7515, 5100, 5535, 4245, 4620, 7440, 5100, 6780},
        {10860, 7215, 4935, 6855, 5220, 5475, 4245, 4620, 7440, 5280, 6180},
        {10860, 7215, 4935, 6855, 5220, 5475, 4245, 4620, 7440, 5280, 6180},
        {10965, 7215, 4875, 6795, 5220, 5475, 4125, 4500, 7500, 5340, 6120},
    };
    return g[static_cast<std::size_t>(id)];
}

// The colour number of the row: red + 256 × green + 65536 × blue.
QColor colourOfNumber(const Value& number) {
    // An empty value counts as black. For example, 33023 = 255 + 256×128 gives red 255, green 128
    // and blue 0.
    const auto rgb = number.isNothing() ? 0 : number.toInt();
    return QColor(static_cast<int>(rgb & 0xff), static_cast<int>((rgb >> 8) & 0xff),
                  static_cast<int>((rgb >> 16) & 0xff));
}

long long numberOfColour(const QColor& colour) {
    // The inverse of colourOfNumber; white gives 16777215.
    return colour.red() + 256LL * colour.green() + 65536LL * colour.blue();
}

} // namespace

SetPrnForm::SetPrnForm(PrintLayoutScreen id, QWidget* parent)
    : QWidget(parent), m_instance(printLayoutInstance(id)) {
    const Geometry& g = screenGeometry(id);
    setObjectName(m_instance.formName);
    setWindowTitle(m_instance.caption);
    setFont(QFont(u"ＭＳ Ｐゴシック"_s, 12));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    resize(zemko::ui::twipsSize(g.width, g.height));
    // Centred on the screen when first shown; the registry raises it unmoved afterwards.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The outer panel covers the whole window, and the picture, the settings panel and the buttons
    // are built as its children.
    imContainer3D1 = new zemko::ui::FramedPanel(this, u"imContainer3D1"_s, 0, 0, g.width, g.height);

    // buildPanel creates every box that the later lookups, limits and connections use, so it must
    // run before them.
    buildPicture(g.pictureWidth, g.pictureHeight);
    buildPanel(g.panelHeight);
    // The panel is placed only after buildPanel has created it; its top is fixed at 180 twips.
    placeTwips(imContainer3D46, g.panelLeft, 180, g.panelWidth, g.panelHeight);

    constexpr auto Picture = zemko::ui::ControlKind::ToolButton;
    // Each button stands 780 twips right of the one before and is 795 wide, so neighbours overlap
    // by 15 twips.
    const zemko::ui::FormRow buttonRows[] = {
        {Picture,
         u"cmd読込",
         u"読込",
         {g.buttonLeft, g.buttonTop, 795, 855},
         u"伝票設定を読込みます。",
         QStyle::SP_DialogOpenButton},
        {Picture,
         u"cmd登録",
         u"登録",
         {g.buttonLeft + 780, g.buttonTop, 795, 855},
         u"伝票設定を登録します。",
         QStyle::SP_DialogSaveButton},
        {Picture,
         u"cmdクリア",
         u"クリア",
         {g.buttonLeft + 1560, g.buttonTop, 795, 855},
         u"伝票設定画面を消去します。登録済みデータは削除されません。",
         QStyle::SP_DialogResetButton},
        {Picture,
         u"cmd閉じる",
         u"閉じる",
         {g.buttonLeft + 2340, g.buttonTop, 795, 855},
         u"伝票フォーム登録画面を終了します。",
         QStyle::SP_DialogCloseButton},
        {Picture,
         u"cmdHint",
         u"ヒント",
         {g.hintLeft, g.hintTop, 795, 855},
         nullptr,
         QStyle::SP_DialogHelpButton},
    };
    zemko::ui::FormLook look;
    look.iconSize = QSize(32, 32);
    const zemko::ui::FormControls buttons = zemko::ui::buildForm(imContainer3D1, buttonRows, look);
    cmd読込 = buttons.get<QToolButton>(u"cmd読込");
    cmd登録 = buttons.get<QToolButton>(u"cmd登録");
    cmdクリア = buttons.get<QToolButton>(u"cmdクリア");
    cmd閉じる = buttons.get<QToolButton>(u"cmd閉じる");
    cmdHint = buttons.get<QToolButton>(u"cmdHint");

    // Byte limits are looked up by control name among the controls buildPanel added to
    // m_panelControls.
    for (const TextBoxSize& limit : textBoxSizes())
        m_panelControls.get<zemko::ui::TextBox>(limit.control)->setMaxBytes(limit.size);

    connect(cmd読込, &QToolButton::clicked, this, &SetPrnForm::Read印刷設定);
    connect(cmd登録, &QToolButton::clicked, this, &SetPrnForm::cmd登録Click);
    connect(cmdクリア, &QToolButton::clicked, this, &SetPrnForm::Clear印刷設定);
    connect(cmd閉じる, &QToolButton::clicked, this, &QWidget::close);
    zemko::shell::ConnectHintButton(cmdHint, this);
    // A double click on a row's size box or font box opens the font dialog for that row; the row
    // is captured by value.
    for (FontRow row : allFontRows) {
        for (zemko::ui::TextBox* box : {sizeBox(row), fontBox(row)})
            connect(box, &zemko::ui::TextBox::doubleClicked, this,
                    [this, row] { fontDialog(row); });
    }
    connect(Pic罫線色, &zemko::ui::ColourSwatch::activated, this, &SetPrnForm::colourDialog);

    // Loading: the defaults, then the stored row.
    Clear印刷設定();
    Read印刷設定();
    txtタイトル1->setFocus(Qt::OtherFocusReason);
}

SetPrnForm::~SetPrnForm() = default;

// CompanyInfo, and any other value, reaches the final return.
zemko::ui::TextBox* SetPrnForm::sizeBox(FontRow row) const {
    switch (row) {
    case FontRow::SupplierName:
        return txt発注先名サイズ;
    case FontRow::CompanyName:
        return txt自社名サイズ;
    case FontRow::SupplierInfo:
        return txt発注先情報サイズ;
    case FontRow::CompanyInfo:
        break;
    }
    return txt自社情報サイズ;
}

zemko::ui::TextBox* SetPrnForm::fontBox(FontRow row) const {
    switch (row) {
    case FontRow::SupplierName:
        return txt発注先名フォント;
    case FontRow::CompanyName:
        return txt自社名フォント;
    case FontRow::SupplierInfo:
        return txt発注先情報フォント;
    case FontRow::CompanyInfo:
        break;
    }
    return txt自社情報フォント;
}

// Only the two name rows have a bold box. Callers use it only when c.bold(row) is non-null, so the
// record and this switch must agree on which rows have bold.
QCheckBox* SetPrnForm::boldBox(FontRow row) const {
    switch (row) {
    case FontRow::SupplierName:
        return chk発注先名太字;
    case FontRow::CompanyName:
        return chk自社名太字;
    case FontRow::SupplierInfo:
    case FontRow::CompanyInfo:
        break;
    }
    return nullptr;
}

// Reads every control into a fresh record, including T1 and the colour number from their hidden
// boxes.
PrintLayoutControls SetPrnForm::controls() const {
    PrintLayoutControls c;
    c.タイトル1 = txtタイトル1->text();
    c.LM = numLM->value();
    c.TM = numTM->value();
    c.T1 = numT1->value();
    for (FontRow row : allFontRows) {
        c.size(row) = sizeBox(row)->text();
        c.font(row) = fontBox(row)->text();
        if (bool* bold = c.bold(row))
            *bold = boldBox(row)->isChecked();
    }
    c.自社情報印刷 = Chk自社情報印刷->isChecked();
    c.白紙罫線色 = num白紙罫線色->value();
    return c;
}

void SetPrnForm::setControls(const PrintLayoutControls& c) {
    txtタイトル1->setText(c.タイトル1);
    numLM->setValue(c.LM);
    numTM->setValue(c.TM);
    numT1->setValue(c.T1);
    for (FontRow row : allFontRows) {
        sizeBox(row)->setText(c.size(row));
        fontBox(row)->setText(c.font(row));
        if (const bool* bold = c.bold(row))
            boldBox(row)->setChecked(*bold);
    }
    Chk自社情報印刷->setChecked(c.自社情報印刷);
    // The swatch is repainted only when the number changes; every path that sets the number also
    // paints the swatch, so an equal number already shows.
    if (c.白紙罫線色 != num白紙罫線色->value()) {
        showColour(c.白紙罫線色);
        num白紙罫線色->setValue(c.白紙罫線色);
    }
}

void SetPrnForm::showColour(const Value& number) {
    Pic罫線色->setColour(colourOfNumber(number));
}

void SetPrnForm::Clear印刷設定() {
    // The logic routine receives the current values, and whatever it leaves in the record replaces
    // the screen's values.
    PrintLayoutControls c = controls();
    zemko::printsettings::Clear印刷設定(c);
    setControls(c);
}

void SetPrnForm::Read印刷設定() {
    PrintLayoutControls c = controls();
    const zemko::Outcome<bool> r =
        zemko::printsettings::Read印刷設定(zemko::shell::DataDB, m_instance.code, c);
    // On failure setControls is skipped, so the screen keeps what it showed.
    if (!r) {
        zemko::ui::showFailure(QString::fromUtf16(ReadFailedText), r.failure()->detail);
        return;
    }
    setControls(c);
}

bool SetPrnForm::Entry印刷設定() {
    // The tool buttons take no focus on a click: a number still being typed is taken, or
    // refused with its notice, before anything is read, so nothing is stored that the box does
    // not show.
    if (auto* box = qobject_cast<zemko::ui::PatternBox*>(QApplication::focusWidget());
        box && !box->commit())
        return false;
    const PrintLayoutControls c = controls();
    // A size that is not a number is caught before the confirmation, so the user is never asked to
    // store something the check would refuse.
    if (const std::optional<FontRow> row = firstSizeNotNumber(c)) {
        zemko::shell::ShowMsg(u"入力", u"数字のみ", fontRowLabel(*row));
        sizeBox(*row)->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // ShowMsg gives false for No, and then nothing is stored.
    if (!zemko::shell::ShowMsg(u"登録", u"確認", m_instance.target))
        return false;
    const zemko::Outcome<LayoutStore> r =
        zemko::printsettings::Entry印刷設定(zemko::shell::DataDB, m_instance.code, c);
    if (!r) {
        zemko::ui::showFailure(QString::fromUtf16(StoreFailedText), r.failure()->detail);
        return false;
    }
    // The store can still refuse a size; it reports the row, which is named and focused as in the
    // check above.
    if (const std::optional<FontRow> row = r->sizeNotNumber) {
        zemko::shell::ShowMsg(u"入力", u"数字のみ", fontRowLabel(*row));
        sizeBox(*row)->setFocus(Qt::OtherFocusReason);
        return false;
    }
    zemko::shell::ShowMsg(u"登録", u"完了", m_instance.target);
    return true;
}

void SetPrnForm::cmd登録Click() {
    static_cast<void>(Entry印刷設定());
    // The next print takes the stored row; also after a No, PrnInfo follows the stored row.
    // The index only says whether the code has a row; the reports learn that when they print.
    const zemko::Outcome<int> load =
        zemko::shell::Read印刷情報(zemko::shell::DataDB, m_instance.code);
    // A failed reload only shows its notice; the return value of the store has already been
    // dropped.
    if (!load)
        zemko::ui::showFailure(*load.failure());
}

void SetPrnForm::setDialogs(LayoutDialogs* dialogs) {
    m_dialogs = dialogs;
}

// An injected dialogs object wins. Otherwise one QtLayoutDialogs is made on first use and kept for
// the screen's lifetime.
LayoutDialogs& SetPrnForm::dialogs() {
    if (m_dialogs)
        return *m_dialogs;
    if (!m_ownDialogs)
        m_ownDialogs = std::make_unique<QtLayoutDialogs>();
    return *m_ownDialogs;
}

void SetPrnForm::fontDialog(FontRow row) {
    PrintLayoutControls c = controls();
    // A size box that holds no number opens no dialog; the store names it when it comes to that.
    const std::optional<FontChoice> start = fontDialogStart(c, row);
    if (!start)
        return;
    const std::optional<FontChoice> choice =
        dialogs().chooseFont(this, *start, fontRowHasBold(row));
    if (!choice)
        return;
    // applyFontChoice writes the choice into the copy. Only this row's font, size and bold boxes
    // are updated, so unsaved edits elsewhere stay as typed.
    applyFontChoice(c, row, *choice);
    fontBox(row)->setText(c.font(row));
    sizeBox(row)->setText(c.size(row));
    if (const bool* bold = c.bold(row))
        boldBox(row)->setChecked(*bold);
}

void SetPrnForm::colourDialog() {
    const std::optional<QColor> chosen =
        dialogs().chooseColour(this, colourOfNumber(num白紙罫線色->value()));
    if (!chosen)
        return;
    // For example, a chosen colour of (0, 128, 255) gives 0 + 32768 + 16711680 = 16744448.
    const Value number(numberOfColour(*chosen));
    showColour(number);
    // The number box is what controls() reads, so it must be set along with the swatch for the
    // colour to be stored.
    num白紙罫線色->setValue(number);
}

void RegisterSetPrnScreens() {
    // Each form name gets a factory that captures its id, so each opening builds a new parentless
    // SetPrnForm for that instance.
    for (const PrintLayoutInstance& screen : printLayoutInstances()) {
        const PrintLayoutScreen id = screen.id;
        zemko::ui::ScreenRegistry::registerScreen(screen.formName,
                                                  [id] { return new SetPrnForm(id); });
    }
}

} // namespace zemko::printsettings
