// The print layout screen's controls: the sample picture with its marks and the settings panel.

#include "printsettings/screen/set_prn_form.h"

#include "platform/ui/colour_swatch.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/framed_panel.h"
#include "platform/ui/number_box.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"
#include "printsettings/screen/sample_picture.h"

#include <QCheckBox>
#include <QLabel>

namespace zemko::printsettings {

using namespace Qt::Literals::StringLiterals;
using zemko::ui::placeTwips;

namespace {

// The pale blue of the size and font boxes.
const QColor FontBoxColour(204, 240, 249);

// The margin boxes' width in twips.
constexpr int MarginBoxWidth = 1020;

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
    m_panelControls.add(margins);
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
    m_panelControls.add(fonts);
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
    m_panelControls.add(print);
    Chk自社情報印刷 = print.get<QCheckBox>(u"Chk自社情報印刷");
}

} // namespace zemko::printsettings
