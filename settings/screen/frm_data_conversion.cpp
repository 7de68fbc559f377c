#include "settings/screen/frm_data_conversion.h"

#include "platform/ui/form_builder.h"
#include "platform/ui/framed_panel.h"
#include "platform/ui/message_presenter.h"
#include "platform/ui/twips.h"
#include "settings/logic/old_data_conversion.h"
#include "shell/shared_module.h"
#include "shell/show_msg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace zemko::settings {

using namespace Qt::Literals::StringLiterals;
using zemko::ui::placeTwips;

namespace {

constexpr double LabelPointSize = 12;
constexpr double SmallestPointSize = 8;

// Shows the text in the label's font, made smaller where the text would not fit the label's box:
// the IPA fonts that stand in for the designed ones are wider, and a text cut off is no use.
void setFittingText(QLabel* label, const QString& text) {
    QFont font = label->font();
    for (double size = LabelPointSize; size >= SmallestPointSize; size -= 0.5) {
        font.setPointSizeF(size);
        const QFontMetrics metrics(font);
        const int flags = label->wordWrap() ? Qt::TextWordWrap : 0;
        const QRect needed =
            metrics.boundingRect(QRect(0, 0, label->width(), 100000), flags | Qt::AlignLeft, text);
        if (needed.width() <= label->width() && needed.height() <= label->height())
            break;
    }
    label->setFont(font);
    label->setText(text);
}

} // namespace

FrmDataConversion::FrmDataConversion(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromUtf16(Name));
    setWindowTitle(QString::fromUtf16(Caption));
    setFixedSize(zemko::ui::twipsSize(7050, 3510));
    const QFont gothic12(u"ＭＳ Ｐゴシック"_s, 12);

    imContainer3D1 = new zemko::ui::FramedPanel(this, u"imContainer3D1"_s, 0, 0, 7035, 3495);
    imContainer3D2 =
        new zemko::ui::FramedPanel(imContainer3D1, u"imContainer3D2"_s, 1380, 180, 4155, 555);

    Label1 = new QLabel(imContainer3D2);
    Label1->setObjectName(u"Label1"_s);
    Label1->setFont(gothic12);
    placeTwips(Label1, 180, 180, 3855, 255);
    setFittingText(Label1, u"データ変換  Access97 →Access2000"_s);

    Lbl説明 = new QLabel(imContainer3D1);
    Lbl説明->setObjectName(u"Lbl説明"_s);
    Lbl説明->setFont(gothic12);
    Lbl説明->setTextFormat(Qt::PlainText);
    Lbl説明->setWordWrap(true);
    Lbl説明->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(Lbl説明, 360, 840, 6375, 1455);

    const zemko::ui::FormRow buttonRows[] = {
        {zemko::ui::ControlKind::PushButton,
         u"cmd閉じる",
         u"閉じる",
         {6000, 2340, 795, 945},
         u"データ変換フォームを閉じます。"},
        {zemko::ui::ControlKind::PushButton, u"cmd実行", u"実　行", {4080, 2340, 1035, 945}},
    };
    zemko::ui::FormLook look;
    look.font = QFont(u"ＭＳ Ｐゴシック"_s, 11);
    look.autoDefault = false;
    const zemko::ui::FormControls buttons = zemko::ui::buildForm(imContainer3D1, buttonRows, look);
    cmd閉じる = buttons.get<QPushButton>(u"cmd閉じる");
    cmd実行 = buttons.get<QPushButton>(u"cmd実行");
    QWidget::setTabOrder(cmd閉じる, cmd実行);

    connect(cmd実行, &QPushButton::clicked, this, &FrmDataConversion::ExecChg97to2000);
    connect(cmd閉じる, &QPushButton::clicked, this, &QWidget::close);

    // Loading.
    setFittingText(Lbl説明, explanation());
}

QString FrmDataConversion::explanation() {
    return u"アクセス97からアクセス2000へのデータ変換を行います。\r\n"
           u"旧形式のアクセス97のデータはアクセス2000と同じデータフォルダに置いてください。\r\n"
           u"　Zemko Ver 2.00より以前から使用している場合は「実行」ボタンを押してデータ変換を行って"
           u"ください。\r\n"
           u"　Zemkoを新規で使用する場合はデータ変換の必要はありません。"_s;
}

void FrmDataConversion::ExecChg97to2000() {
    if (m_running)
        return;
    // The run shows its progress before each step; no second start and no close may slip in
    // then. What the user does meanwhile waits until the run has ended: the whole run is one
    // transaction on the shared connection, and a store from another screen would otherwise
    // become part of it.
    m_running = true;
    cmd実行->setEnabled(false);
    cmd閉じる->setEnabled(false);
    const QList<ConversionStep>& steps = ConversionSteps();
    const zemko::Outcome<Conversion> run =
        RunConversion(zemko::shell::DataPath, zemko::shell::DataDB, [this, &steps](int step) {
            setFittingText(Lbl説明, steps[step].progress);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    cmd実行->setEnabled(true);
    cmd閉じる->setEnabled(true);
    m_running = false;

    if (!run) {
        zemko::ui::showFailure(*run.failure());
        // The steps' progress stood in the explanation's place.
        if (run->stepsBegan)
            setFittingText(Lbl説明, explanation());
        return;
    }
    if (!run->found) {
        zemko::shell::ShowMsg(u"その他", u"メッセージ", QString::fromUtf16(NotFoundText));
        return;
    }
    zemko::shell::ShowMsg(u"その他", u"メッセージ", run->report.endText());
    setFittingText(Lbl説明, QString());
}

void FrmDataConversion::closeEvent(QCloseEvent* event) {
    if (m_running) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace zemko::settings
