// The postal lookup's controls: the address boxes, the buttons and their keys, the reading boxes
// and the result grid.

#include "lookups/yubin/fm_yubin_qeb.h"

#include "lookups/yubin/postal_code_input.h"
#include "lookups/yubin/postal_dictionary.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/framed_panel.h"
#include "platform/ui/grid/array_grid.h"
#include "platform/ui/ime.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"
#include "platform/ui/wait_panel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace zemko::lookups {

namespace {

using ui::placeTwips;

// Every control font in the dialog comes from this one face; only the point size varies.
QFont gothic(double points) {
    QFont f(u"ＭＳ Ｐゴシック"_s);
    f.setPointSizeF(points);
    return f;
}

// The labels' dark blue on white, in the size given.
void styleLabel(QLabel* label, double points = 12) {
    // The palette is copied, changed and set back so the label's other colours stay as inherited.
    label->setFont(gothic(points));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 64));
    label->setPalette(p);
}

using ui::ControlKind;

// The address boxes, top to bottom, each with its label.
const ui::FormRow addressRows[] = {
    {ControlKind::Label, u"Label1", u"郵便番号", {15, 225, 1320, 285}},
    {ControlKind::TextBox, u"TXT郵便番号", nullptr, {1305, 110, 1440, 390}},
    {ControlKind::Label, u"Label2", u"都道府県", {15, 630, 1320, 285}},
    {ControlKind::ComboBox, u"cmb都道府県", nullptr, {1305, 560, 2835, 360}},
    {ControlKind::Label, u"Label3", u"区市町村", {120, 1050, 1155, 285}},
    {ControlKind::ComboBox, u"cmb市町村", nullptr, {1305, 960, 2835, 360}},
    {ControlKind::Label, u"Label4", u"町　　　名", {60, 1455, 1260, 285}},
    {ControlKind::ComboBox, u"cmb町名", nullptr, {1305, 1380, 2835, 360}},
    {ControlKind::Label, u"Label5", u"番       地", {165, 1845, 1050, 270}},
    {ControlKind::TextBox, u"TXT番地", nullptr, {1305, 1785, 2835, 330}},
};

// Four buttons of equal width stepped 900 twips apart. keyRows lines its key names up under the
// same x positions.
const ui::FormRow buttonRows[] = {
    {ControlKind::PushButton, u"cmd検索", u"検索", {80, 60, 855, 795}},
    {ControlKind::PushButton, u"cmdクリア", u"クリア", {980, 60, 855, 795}},
    {ControlKind::PushButton, u"cmd選択", u"選択", {1880, 60, 855, 795}},
    {ControlKind::PushButton, u"cmd閉じる", u"閉じる", {2780, 60, 855, 795}},
};

// The strip under the buttons. The key names stand each centred under its button; the one
// label of them all stays hidden.
const ui::FormRow keyRows[] = {
    {ControlKind::Label,
     u"lblキーセット",
     u"F5            F9           F10          ESC",
     {330, 30, 3045, 165}},
    {ControlKind::Label, nullptr, u"F5", {-10, 0, 855, 240}},
    {ControlKind::Label, nullptr, u"F9", {890, 0, 855, 240}},
    {ControlKind::Label, nullptr, u"F10", {1790, 0, 855, 240}},
    {ControlKind::Label, nullptr, u"ESC", {2690, 0, 855, 240}},
};

// Label and box positions inside ImFrame3D3, in twips relative to that frame.
const ui::FormRow readingRows[] = {
    {ControlKind::Label, u"Label6", u"区市町村かな", {195, 180, 1440, 285}},
    {ControlKind::TextBox, u"TXT市町村かな", nullptr, {1740, 120, 1755, 345}},
    {ControlKind::Label, u"Label7", u"町名かな", {195, 585, 1440, 285}},
    {ControlKind::TextBox, u"TXT町名かな", nullptr, {1740, 525, 1755, 345}},
};

// An empty font leaves the font to buildForm's default. Callers pass gothic(8) only for the key
// strip.
ui::FormLook centred(std::optional<QFont> font = std::nullopt) {
    ui::FormLook look;
    look.alignment = Qt::AlignCenter;
    look.font = std::move(font);
    return look;
}

} // namespace

// The fixed size is given in twips and converted once, so the dialog cannot be resized and the
// twip-placed children stay where they were put.
void FmYubinQeb::build() {
    setObjectName(u"FmYubinQeb"_s);
    setWindowTitle(u"郵便番号検索"_s);
    setFixedSize(ui::twipsSize(8565, 6405));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    // Every block and the grid are children of this container, so their twip positions are
    // measured from its corner.
    imContainer3D1 = new ui::FramedPanel(this, u"imContainer3D1"_s, 0, 0, 8535, 6375);

    buildAddressBlock();
    buildButtonBlock();
    buildReadingBlock();
    buildGrid();

    // Created after the blocks and the grid, so as the last sibling it stacks above them. Its
    // rectangle lies over the grid's middle.
    Msg検索 = new ui::WaitPanel(imContainer3D1);
    Msg検索->setObjectName(u"Msg検索"_s);
    placeTwips(Msg検索, 2460, 3420, 3435, 1155);
    // Only the panel's inner label is renamed; the panel itself keeps the name Msg検索.
    Msg検索->label()->setObjectName(u"CSCmdBtn1"_s);
    Msg検索->hide();

    for (ui::TextBox* box : {TXT郵便番号, TXT番地, TXT市町村かな, TXT町名かな})
        box->setFont(gothic(11));
    for (ui::ComboBox* box : {cmb都道府県, cmb市町村, cmb町名})
        box->setFont(gothic(11));

    // The tab order: the address fields, the grid, the reading boxes, then the buttons.
    QWidget* order[] = {TXT郵便番号,   cmb都道府県, cmb市町村, cmb町名,   TXT番地, Grid,
                        TXT市町村かな, TXT町名かな, cmd検索,   cmdクリア, cmd選択, cmd閉じる};
    // This must run after all the build steps, since it reads the control pointers they set.
    // Twelve widgets give eleven chained calls.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void FmYubinQeb::buildAddressBlock() {
    // Every control in addressRows is placed relative to this frame, so moving the frame moves
    // them all.
    ImFrame3D2 = new ui::FramedPanel(imContainer3D1, u"ImFrame3D2"_s, 135, 120, 4350, 2235);
    // The controls are looked up by objectName afterwards. A row name missing from addressRows
    // would leave its pointer unusable.
    const ui::FormControls address = ui::buildForm(ImFrame3D2, addressRows, centred());
    Label1 = address.get<QLabel>(u"Label1");
    TXT郵便番号 = address.get<ui::TextBox>(u"TXT郵便番号");
    // The line edit is passed as the validator's parent, so the editor owns it and deletes it with
    // itself.
    TXT郵便番号->lineEdit()->setValidator(new PostalCodeValidator(TXT郵便番号->lineEdit()));
    Label2 = address.get<QLabel>(u"Label2");
    cmb都道府県 = address.get<ui::ComboBox>(u"cmb都道府県");
    Label3 = address.get<QLabel>(u"Label3");
    cmb市町村 = address.get<ui::ComboBox>(u"cmb市町村");
    Label4 = address.get<QLabel>(u"Label4");
    cmb町名 = address.get<ui::ComboBox>(u"cmb町名");
    Label5 = address.get<QLabel>(u"Label5");
    TXT番地 = address.get<ui::TextBox>(u"TXT番地");
    for (QLabel* l : {Label1, Label2, Label3, Label4, Label5})
        styleLabel(l);
}

// The buttons and, under them, the keys that press them.
void FmYubinQeb::buildButtonBlock() {
    ImFrame3D1 = new ui::FramedPanel(imContainer3D1, u"ImFrame3D1"_s, 4605, 135, 3750, 1170);
    ui::FormLook buttonLook;
    buttonLook.autoDefault = false;
    buttonLook.font = gothic(11);
    const ui::FormControls buttons = ui::buildForm(ImFrame3D1, buttonRows, buttonLook);
    cmd検索 = buttons.get<QPushButton>(u"cmd検索");
    cmdクリア = buttons.get<QPushButton>(u"cmdクリア");
    cmd選択 = buttons.get<QPushButton>(u"cmd選択");
    cmd閉じる = buttons.get<QPushButton>(u"cmd閉じる");
    // The key strip sits inside the button frame, just below the buttons, which end at y 855.
    conキーセット = new ui::FramedPanel(ImFrame3D1, u"conキーセット"_s, 90, 870, 3555, 240);
    // Only the one named label is kept; the four unnamed key labels stay as unreferenced children
    // of the strip.
    lblキーセット =
        ui::buildForm(conキーセット, keyRows, centred(gothic(8))).get<QLabel>(u"lblキーセット");
    // This overrides the centring that buildForm applied, for this label only.
    lblキーセット->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    styleLabel(lblキーセット, 8);
    // What stays visible is the four separate key labels, each centred under its button.
    lblキーセット->hide();
}

// The search by the readings of the city and the town.
void FmYubinQeb::buildReadingBlock() {
    ImFrame3D3 = new ui::FramedPanel(imContainer3D1, u"ImFrame3D3"_s, 4605, 1365, 3750, 990);
    const ui::FormControls reading = ui::buildForm(ImFrame3D3, readingRows, centred());
    Label6 = reading.get<QLabel>(u"Label6");
    TXT市町村かな = reading.get<ui::TextBox>(u"TXT市町村かな");
    Label7 = reading.get<QLabel>(u"Label7");
    TXT町名かな = reading.get<ui::TextBox>(u"TXT町名かな");
    // Label6 is a quarter point smaller than Label7, which keeps the default 12.
    styleLabel(Label6, 11.25);
    styleLabel(Label7);
    // A white fill is set on both reading labels; the address labels do not get one.
    for (QLabel* l : {Label6, Label7}) {
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, Qt::white);
        l->setPalette(p);
    }
}

void FmYubinQeb::buildGrid() {
    Grid = new ui::ArrayGrid(imContainer3D1);
    Grid->setObjectName(u"Grid"_s);
    // Sits under the two upper frames, which end at y 2355, and spans nearly the container's
    // width.
    placeTwips(Grid, 135, 2430, 8205, 3800);
    // Widths that keep all seven columns in view; long readings and names are cut with "…".
    const std::pair<QString, int> columns[] = {
        {u"郵便番号"_s, 1100}, {u"県かな"_s, 900},   {u"市町村かな"_s, 1100},
        {u"町名かな"_s, 1400}, {u"都道府県"_s, 800}, {u"区市町村名"_s, 1100},
        {u"町  名"_s, 1600},
    };
    // These are the dictionary's field names. Each one is paired by index with the caption in
    // columns, so the two arrays must stay in the same order.
    const QString fields[] = {u"番号"_s,   u"県かな"_s,     u"市町村かな"_s, u"町名かな"_s,
                              u"県漢字"_s, u"市町村漢字"_s, u"町名漢字"_s};
    QList<ui::GridColumn> gridColumns;
    // Both arrays hold seven entries, so PostalColumns must not be more than seven.
    for (int c = 0; c < PostalColumns; ++c) {
        ui::GridColumn column(fields[c], columns[c].first);
        // Widths are kept in twips, like every other measure in this file, and converted here.
        column.width = ui::twipsToPixels(columns[c].second);
        // Every column is locked, whatever locking means to ArrayGrid.
        column.locked = true;
        gridColumns << column;
    }
    Grid->setColumns(gridColumns);
}

} // namespace zemko::lookups
