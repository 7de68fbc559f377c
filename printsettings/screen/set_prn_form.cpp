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
#include "printsettings/screen/sample_picture.h"
#include "shell/hint.h"
#include "shell/shared_module.h"
#include "shell/show_msg.h"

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

const Geometry& screenGeometry(PrintLayoutScreen id) {
    static const Geometry g[] = {
        {10815, 7905, 4755, 7515, 5100, 5535, 4245, 4620, 7440, 5100, 6780},
        {10860, 7215, 4935, 6855, 5220, 5475, 4245, 4620, 7440, 5280, 6180},
        {10860, 7215, 4935, 6855, 5220, 5475, 4245, 4620, 7440, 5280, 6180},
        {10965, 7215, 4875, 6795, 5220, 5475, 4125, 4500, 7500, 5340, 6120},
    };
    return g[static_cast<std::size_t>(id)];
}

// The pale blue of the size and font boxes.
const QColor FontBoxColour(204, 240, 249);

// The margin boxes' width in twips.
constexpr int MarginBoxWidth = 1020;

// The colour number of the row: red + 256 × green + 65536 × blue.
QColor colourOfNumber(const Value& number) {
    const auto rgb = number.isNothing() ? 0 : number.toInt();
    return QColor(static_cast<int>(rgb & 0xff), static_cast<int>((rgb >> 8) & 0xff),
                  static_cast<int>((rgb >> 16) & 0xff));
}

long long numberOfColour(const QColor& colour) {
    return colour.red() + 256LL * colour.green() + 65536LL * colour.blue();
}

// The boxes the user never types into whole numbers of up to five digits.
void wholeNumberBox(zemko::ui::NumberBox* box, double minimum, double maximum,
                    const QString& pattern) {
    box->setValueType(zemko::ui::NumberBox::ValueType::Double);
    box->setDecimals(0);
    box->setRange(minimum, maximum);
    box->setDisplayPattern(pattern);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

using zemko::ui::ControlKind;

// The title, the margins, the hidden T1 and colour-number boxes and the colour's label.
const zemko::ui::FormRow marginRows[] = {
    {ControlKind::Label, nullptr, u"タイトル", {180, 180, 1020, 345}},
    {ControlKind::TextBox, u"txtタイトル1", nullptr, {1260, 180, 2355, 345}},
    {ControlKind::Label, u"lblT1", u"Ｔ1", {3720, 180, 330, 345}},
    {ControlKind::NumberBox, u"numT1", nullptr, {4080, 180, 600, 345}},
    {ControlKind::Label, nullptr, u"レフトマージン(LM)", {180, 660, 2100, 345}},
    // Wide enough for "-99999": the stand-in fonts draw digits wider than the original ones.
    {ControlKind::NumberBox, u"numLM", nullptr, {2295, 660, MarginBoxWidth, 345}},
    {ControlKind::Label, nullptr, u"トップマージン(TM)", {180, 1020, 2100, 345}},
    {ControlKind::NumberBox, u"numTM", nullptr, {2295, 1020, MarginBoxWidth, 345}},
    {ControlKind::NumberBox, u"num白紙罫線色", nullptr, {3420, 660, 1335, 345}},
    {ControlKind::Label, nullptr, u"白紙用紙の罫線の色", {180, 1470, 2300, 315}},
};

// The heads of the size and font columns.
const zemko::ui::FormRow fontHeadRows[] = {
    {ControlKind::Label, nullptr, u"サイズ", {1500, 1860, 615, 300}},
    {ControlKind::Label, nullptr, u"フォント", {2145, 1860, 2355, 300}},
};

// The font rows, top to bottom; the labels are the ones the input messages name
// (fontRowLabel), and only the names have a bold switch.
const zemko::ui::FormRow fontRows[] = {
    {ControlKind::Label, nullptr, u"発注先名", {180, 2160, 1300, 315}},
    {ControlKind::TextBox, u"txt発注先名サイズ", nullptr, {1500, 2160, 615, 315}},
    {ControlKind::TextBox, u"txt発注先名フォント", nullptr, {2145, 2160, 2355, 315}},
    {ControlKind::Label, nullptr, u"太字", {4590, 2160, 480, 315}},
    {ControlKind::CheckBox, u"chk発注先名太字", nullptr, {5070, 2160, 300, 315}},
    {ControlKind::Label, nullptr, u"自社名", {180, 2520, 1300, 315}},
    {ControlKind::TextBox, u"txt自社名サイズ", nullptr, {1500, 2520, 615, 315}},
    {ControlKind::TextBox, u"txt自社名フォント", nullptr, {2145, 2520, 2355, 315}},
    {ControlKind::Label, nullptr, u"太字", {4590, 2520, 480, 315}},
    {ControlKind::CheckBox, u"chk自社名太字", nullptr, {5070, 2520, 300, 315}},
    {ControlKind::Label, nullptr, u"発注先情報", {180, 2880, 1300, 315}},
    {ControlKind::TextBox, u"txt発注先情報サイズ", nullptr, {1500, 2880, 615, 315}},
    {ControlKind::TextBox, u"txt発注先情報フォント", nullptr, {2145, 2880, 2355, 315}},
    {ControlKind::Label, nullptr, u"自社情報", {180, 3240, 1300, 315}},
    {ControlKind::TextBox, u"txt自社情報サイズ", nullptr, {1500, 3240, 615, 315}},
    {ControlKind::TextBox, u"txt自社情報フォント", nullptr, {2145, 3240, 2355, 315}},
};

// The labels of the panel show their captions as plain text.
zemko::ui::FormLook panelLook(std::optional<Qt::Alignment> alignment = std::nullopt) {
    zemko::ui::FormLook look;
    look.textFormat = Qt::PlainText;
    look.alignment = alignment;
    return look;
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

    imContainer3D1 = new zemko::ui::FramedPanel(this);
    imContainer3D1->setObjectName(u"imContainer3D1"_s);
    placeTwips(imContainer3D1, 0, 0, g.width, g.height);

    buildPicture(g.pictureWidth, g.pictureHeight);
    buildPanel(g.panelHeight);
    placeTwips(imContainer3D46, g.panelLeft, 180, g.panelWidth, g.panelHeight);

    constexpr auto Picture = zemko::ui::ControlKind::ToolButton;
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

    for (const TextBoxSize& limit : textBoxSizes())
        findChild<zemko::ui::TextBox*>(limit.control)->setMaxBytes(limit.size);

    connect(cmd読込, &QToolButton::clicked, this, &SetPrnForm::Read印刷設定);
    connect(cmd登録, &QToolButton::clicked, this, &SetPrnForm::cmd登録Click);
    connect(cmdクリア, &QToolButton::clicked, this, &SetPrnForm::Clear印刷設定);
    connect(cmd閉じる, &QToolButton::clicked, this, &QWidget::close);
    zemko::shell::ConnectHintButton(cmdHint, this);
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

void SetPrnForm::buildPicture(int width, int height) {
    Picture1 = new QLabel(imContainer3D1);
    Picture1->setObjectName(u"Picture1"_s);
    placeTwips(Picture1, 180, 180, width, height);
    Picture1->setFrameShape(QFrame::Box);
    const LayoutSample sample = drawLayoutSample(m_instance.id, Picture1->size());
    Picture1->setPixmap(sample.picture);

    // The marks over the sample: where the blocks, the title and the margins fall. The blocks
    // are small at this scale, so each caption sits inside its frame's top right corner.
    QFont small = font();
    small.setPointSize(7);
    const auto frame = [this, &small](const QString& caption, const QRect& block) {
        auto* box = new QFrame(Picture1);
        box->setFrameShape(QFrame::Box);
        box->setStyleSheet(u"QFrame { border: 1px solid #0050c8; background: transparent; }"_s);
        // Exactly the block: a frame any larger runs over the printed texts beside it ("御中",
        // "Page :" on the B5 sample).
        box->setGeometry(block);
        auto* label = new QLabel(caption, box);
        label->setAccessibleName(caption);
        label->setFont(small);
        label->setStyleSheet(u"color: white; background: #0050c8; padding: 0 2px;"_s);
        label->adjustSize();
        label->move(box->width() - label->width(), 0);
        return box;
    };
    frame(u"自社名"_s, sample.自社名);
    frame(u"自社情報"_s, sample.自社情報);
    frame(u"発注先情報"_s, sample.発注先情報);
    frame(u"発注先名"_s, sample.発注先名);
    const auto mark = [this, &small](const QString& caption, QPoint at) {
        auto* label = new QLabel(caption, Picture1);
        label->setFont(small);
        label->setStyleSheet(u"color: #c80000; background: transparent;"_s);
        label->adjustSize();
        label->move(at);
        return label;
    };
    // Left of the title, its foot on the title's: the line below (the page number) stays clear.
    QLabel* title = mark(u"タイトル"_s, {});
    title->move(sample.title.left() - title->width() - 2,
                std::max(sample.page.top() + 1, sample.title.bottom() + 1 - title->height()));
    mark(u"TM"_s, {sample.origin.x() + 3, sample.page.top() + 1});
    mark(u"LM"_s, {sample.page.left() + 1, sample.origin.y() + 2});
    // The line marks the corner where the two margins end.
    auto* line = new QFrame(Picture1);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(u"color: #c80000;"_s);
    line->setGeometry(sample.page.left(), sample.origin.y(), sample.origin.x() - sample.page.left(),
                      1);
}

void SetPrnForm::buildPanel(int panelHeight) {
    imContainer3D46 = new zemko::ui::FramedPanel(imContainer3D1);
    imContainer3D46->setObjectName(u"imContainer3D46"_s);
    QWidget* panel = imContainer3D46;

    using zemko::ui::NumberBox;
    const zemko::ui::FormControls margins = zemko::ui::buildForm(panel, marginRows, panelLook());
    txtタイトル1 = margins.get<zemko::ui::TextBox>(u"txtタイトル1");
    lblT1 = margins.get<QLabel>(u"lblT1");
    numT1 = margins.get<NumberBox>(u"numT1");
    numLM = margins.get<NumberBox>(u"numLM");
    numTM = margins.get<NumberBox>(u"numTM");
    num白紙罫線色 = margins.get<NumberBox>(u"num白紙罫線色");
    for (NumberBox* box : {numT1, numLM, numTM})
        wholeNumberBox(box, -99999, 99999, u"####0"_s);
    wholeNumberBox(num白紙罫線色, 0, 999999999, u"#########"_s);
    num白紙罫線色->setValue(0);
    // The user never types T1 or the colour number: the colour changes through its dialog.
    lblT1->setVisible(false);
    numT1->setVisible(false);
    num白紙罫線色->setVisible(false);

    // Reached by Tab after the margins; Enter, Space or a double click opens the colour dialog.
    Pic罫線色 = new zemko::ui::ColourSwatch(panel);
    Pic罫線色->setObjectName(u"Pic罫線色"_s);
    Pic罫線色->setToolTip(u"ここをダブルクリックして色を指定"_s);
    placeTwips(Pic罫線色, 2520, 1470, 1335, 315);
    showColour(num白紙罫線色->value());

    zemko::ui::buildForm(panel, fontHeadRows, panelLook(Qt::AlignCenter));
    const zemko::ui::FormControls fonts = zemko::ui::buildForm(panel, fontRows, panelLook());
    using zemko::ui::TextBox;
    txt発注先名サイズ = fonts.get<TextBox>(u"txt発注先名サイズ");
    txt発注先名フォント = fonts.get<TextBox>(u"txt発注先名フォント");
    chk発注先名太字 = fonts.get<QCheckBox>(u"chk発注先名太字");
    txt自社名サイズ = fonts.get<TextBox>(u"txt自社名サイズ");
    txt自社名フォント = fonts.get<TextBox>(u"txt自社名フォント");
    chk自社名太字 = fonts.get<QCheckBox>(u"chk自社名太字");
    txt発注先情報サイズ = fonts.get<TextBox>(u"txt発注先情報サイズ");
    txt発注先情報フォント = fonts.get<TextBox>(u"txt発注先情報フォント");
    txt自社情報サイズ = fonts.get<TextBox>(u"txt自社情報サイズ");
    txt自社情報フォント = fonts.get<TextBox>(u"txt自社情報フォント");
    for (FontRow row : allFontRows) {
        for (TextBox* box : {sizeBox(row), fontBox(row)}) {
            QPalette p = box->editor()->palette();
            p.setColor(QPalette::Base, FontBoxColour);
            box->editor()->setPalette(p);
        }
    }

    // At the foot of the panel, whose height is the layout's.
    const zemko::ui::FormRow printRows[] = {
        {ControlKind::Label, nullptr, u"自社情報印刷", {3450, panelHeight - 510, 1560, 315}},
        {ControlKind::CheckBox, u"Chk自社情報印刷", nullptr, {5070, panelHeight - 510, 300, 315}},
    };
    const zemko::ui::FormControls print =
        zemko::ui::buildForm(panel, printRows, panelLook(Qt::AlignRight | Qt::AlignVCenter));
    Chk自社情報印刷 = print.get<QCheckBox>(u"Chk自社情報印刷");
}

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
    if (c.白紙罫線色 != num白紙罫線色->value()) {
        showColour(c.白紙罫線色);
        num白紙罫線色->setValue(c.白紙罫線色);
    }
}

void SetPrnForm::showColour(const Value& number) {
    Pic罫線色->setColour(colourOfNumber(number));
}

void SetPrnForm::Clear印刷設定() {
    PrintLayoutControls c = controls();
    zemko::printsettings::Clear印刷設定(c);
    setControls(c);
}

void SetPrnForm::Read印刷設定() {
    PrintLayoutControls c = controls();
    const zemko::Outcome<bool> r =
        zemko::printsettings::Read印刷設定(zemko::shell::DataDB, m_instance.code, c);
    if (!r) {
        zemko::ui::showFailure(QString::fromUtf16(ReadFailedText), r.failure()->detail);
        return;
    }
    setControls(c);
}

bool SetPrnForm::Entry印刷設定() {
    const PrintLayoutControls c = controls();
    if (const std::optional<FontRow> row = firstSizeNotNumber(c)) {
        zemko::shell::ShowMsg(u"入力", u"数字のみ", fontRowLabel(*row));
        sizeBox(*row)->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!zemko::shell::ShowMsg(u"登録", u"確認", m_instance.target))
        return false;
    const zemko::Outcome<LayoutStore> r =
        zemko::printsettings::Entry印刷設定(zemko::shell::DataDB, m_instance.code, c);
    if (!r) {
        zemko::ui::showFailure(QString::fromUtf16(StoreFailedText), r.failure()->detail);
        return false;
    }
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
    if (!load)
        zemko::ui::showFailure(*load.failure());
}

void SetPrnForm::setDialogs(LayoutDialogs* dialogs) {
    m_dialogs = dialogs;
}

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
    const Value number(numberOfColour(*chosen));
    showColour(number);
    num白紙罫線色->setValue(number);
}

void RegisterSetPrnScreens() {
    for (const PrintLayoutInstance& screen : printLayoutInstances()) {
        const PrintLayoutScreen id = screen.id;
        zemko::ui::ScreenRegistry::registerScreen(screen.formName,
                                                  [id] { return new SetPrnForm(id); });
    }
}

} // namespace zemko::printsettings
