// The history page's controls and their set-up by the settings: the conditions and buttons from
// a table, the list and its wait notice by hand; the period's date format and the list's columns
// by the date style.

#include "order/logic/line_editing.h"
#include "order/logic/order_history.h"
#include "order/screen/history_page.h"
#include "order/screen/screen_look.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/date_box.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/framed_panel.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/number_box.h"
#include "platform/ui/twips.h"
#include "platform/ui/typed_text_validator.h"
#include "platform/ui/wait_panel.h"
#include "shell/shared_module.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace zemko::order {

using zemko::ui::ControlKind;
using zemko::ui::FormRow;
using zemko::ui::GridColumn;
using zemko::ui::placeTwips;
using zemko::ui::twipsToPixels;

namespace {

QString s(const char16_t* text) {
    return QString::fromUtf16(text);
}

// The search conditions on the left (supplier, period, item name, not yet delivered); the
// buttons along the top right, the hint button and the count of listed lines.
const FormRow ConditionRows[] = {
    {ControlKind::Label, u"Label20", u"発注先", {120, 155, 800, 330}},
    {ControlKind::ComboBox, u"cmb履歴仕入先名", nullptr, {945, 120, 3900, 360}},
    {ControlKind::Label, u"Label21", u"期 　間", {120, 575, 800, 330}},
    {ControlKind::DateBox, u"txt開始", nullptr, {945, 540, 2370, 360}},
    {ControlKind::Label, u"Label28", u"～", {3450, 575, 300, 330}},
    {ControlKind::DateBox, u"txt終了", nullptr, {3780, 540, 2370, 360}},
    {ControlKind::Label, u"Label22", u"品　名", {120, 995, 800, 330}},
    {ControlKind::ComboBox, u"cmb履歴品名", nullptr, {945, 960, 3900, 360}},
    {ControlKind::CheckBox, u"chk未納品", u"未納品", {5040, 960, 1200, 360}},

    {ControlKind::PushButton,
     u"cmd読込",
     u"読込",
     {6540, 120, 1000, 480},
     u"登録済み伝票を条件により表示します。"},
    {ControlKind::PushButton,
     u"cmd発注書",
     u"発注書",
     {7580, 120, 1000, 480},
     u"明細行に示された伝票を表示します。"},
    {ControlKind::PushButton,
     u"cmd履歴削除",
     u"削除",
     {8620, 120, 1000, 480},
     u"チェックマークのある伝票を削除します。マークは複数可能です。"},
    {ControlKind::PushButton,
     u"cmd履歴クリア",
     u"クリア",
     {9660, 120, 1000, 480},
     u"読込条件と明細行儀面を消去します。登録済みの伝票は削除されません。"},
    {ControlKind::PushButton, u"cmd履歴閉じる", u"閉じる", {10700, 120, 960, 480}, look::CloseTip},
    {ControlKind::PushButton,
     u"cmdHint1",
     nullptr,
     {11160, 660, 480, 420},
     look::LookupTip,
     QStyle::SP_DialogHelpButton},
    {ControlKind::Label, u"Label23", u"件数", {6540, 995, 700, 330}},
    {ControlKind::NumberBox, u"num登録件数", nullptr, {7260, 960, 1320, 360}},
};

} // namespace

void HistoryPage::buildControls() {
    imContainer3D4 = new zemko::ui::FramedPanel(this, u"imContainer3D4"_s, 60, 60, 11760, 9120);
    QWidget* body = imContainer3D4;

    zemko::ui::FormLook formLook;
    formLook.textFormat = Qt::PlainText;
    formLook.autoDefault = false;
    const zemko::ui::FormControls form = buildForm(body, ConditionRows, formLook);
    cmb履歴仕入先名 = form.get<zemko::ui::ComboBox>(u"cmb履歴仕入先名");
    txt開始 = form.get<zemko::ui::DateBox>(u"txt開始");
    Label28 = form.get<QLabel>(u"Label28");
    txt終了 = form.get<zemko::ui::DateBox>(u"txt終了");
    for (zemko::ui::DateBox* box : {txt開始, txt終了})
        box->setHolidays(QStringView(look::Holidays));
    cmb履歴品名 = form.get<zemko::ui::ComboBox>(u"cmb履歴品名");
    // The item search looks in the lines' 品名: the box takes no more than that field holds.
    zemko::ui::setByteLimit(cmb履歴品名->lineEdit(), 品名MaxBytes);
    chk未納品 = form.get<QCheckBox>(u"chk未納品");

    cmd読込 = form.get<QPushButton>(u"cmd読込");
    cmd発注書 = form.get<QPushButton>(u"cmd発注書");
    cmd履歴削除 = form.get<QPushButton>(u"cmd履歴削除");
    cmd履歴クリア = form.get<QPushButton>(u"cmd履歴クリア");
    cmd履歴閉じる = form.get<QPushButton>(u"cmd履歴閉じる");
    cmdHint1 = form.get<QPushButton>(u"cmdHint1");
    num登録件数 = form.get<zemko::ui::NumberBox>(u"num登録件数");
    num登録件数->setRange(0, 2147483647.0);
    num登録件数->setDisplayPattern(u"#,##0"_s);
    num登録件数->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    num登録件数->setReadOnly(true);

    // The list of found lines, and the wait notice of a search over it.
    Grid履歴リスト = new zemko::ui::DataGrid(body);
    Grid履歴リスト->setObjectName(u"Grid履歴リスト"_s);
    placeTwips(Grid履歴リスト, 120, 1440, 11520, 7560);

    CnRirekiMsg = new zemko::ui::WaitPanel(body);
    CnRirekiMsg->setObjectName(u"CnRirekiMsg"_s);
    CnRirekiMsg->label()->setObjectName(u"lblRirekiMsg"_s);
    placeTwips(CnRirekiMsg, 3480, 3600, 4800, 900);
    CnRirekiMsg->hide();
}

void HistoryPage::FormInit() {
    const zemko::shell::CompanySettingsRec& cs = zemko::shell::CompanySettings;
    const bool wareki = cs.年号.kind() == zemko::Value::Kind::Text && cs.年号.toString() == u"和暦";
    Grid履歴リスト->setSource(zemko::shell::WorkDB, u"w履歴リスト"_s);
    setDateStyle(wareki);
    setColumns(wareki);
}

// The period: the two date boxes' patterns and places, and the "～" between.
void HistoryPage::setDateStyle(bool wareki) {
    const QString historyDate = wareki ? u"ggg ee年mm月dd日"_s : u"yyyy/mm/dd"_s;
    const QString historyHeading = wareki ? u"ggg ee年 mm月"_s : u"yyyy年 mm月"_s;
    for (zemko::ui::DateBox* box : {txt開始, txt終了}) {
        box->setPattern(historyDate);
        box->setEditPattern(historyDate);
        box->setCalendarHeadingPattern(historyHeading);
    }
    const int historyTop = zemko::ui::pixelsToTwips(txt開始->y());
    if (wareki) {
        placeTwips(txt開始, 945, historyTop, 2370, 360);
        placeTwips(txt終了, 3780, historyTop, 2370, 360);
        placeTwips(Label28, 3450, historyTop + 35, 300, 330);
    } else {
        placeTwips(txt開始, 945, historyTop, 1590, 360);
        placeTwips(txt終了, 3000, historyTop, 1590, 360);
        placeTwips(Label28, 2670, historyTop + 35, 300, 330);
    }
}

// The history list. Every column is locked: the program toggles the tick on a double click, and
// nothing else of the list is the user's to change.
void HistoryPage::setColumns(bool wareki) {
    auto column = [](const char16_t* field, const char16_t* caption, bool visible) {
        GridColumn c(s(field), s(caption));
        c.visible = visible;
        c.locked = true;
        return c;
    };
    QList<GridColumn> history = {
        column(u"チェック", u"", true),
        column(u"伝票番号", u"伝票番号", false),
        column(u"表示伝票番号", u"伝票番号", true),
        column(u"日付", u"日付", false),
        column(u"表示日付", u"日　付", true),
        column(u"仕入先名", u"仕入先名", false),
        column(u"表示仕入先名", u"仕入先名", true),
        column(u"品名", u"品　　　名", true),
        column(u"済", u"済", true),
    };
    GridColumn& tick = history[int(履歴列::チェック)];
    tick.tickBox = true;
    tick.width = twipsToPixels(390);
    GridColumn& number = history[int(履歴列::表示伝票番号)];
    number.alignment = Qt::AlignRight;
    number.width = twipsToPixels(1000);
    GridColumn& date = history[int(履歴列::表示日付)];
    date.pattern = wareki ? u"gee/mm/dd"_s : u"yyyy/mm/dd"_s;
    date.width = twipsToPixels(1300);
    history[int(履歴列::表示仕入先名)].width = twipsToPixels(3400);
    history[int(履歴列::品名)].width = twipsToPixels(4400);
    GridColumn& delivered = history[int(履歴列::済)];
    delivered.tickBox = true;
    delivered.width = twipsToPixels(390);
    Grid履歴リスト->setColumns(history);
}

} // namespace zemko::order
