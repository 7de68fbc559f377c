// The slip page as a whole: its construction, the connection of its controls to their handlers,
// and the keys and focus moves it watches. The controls are made in slip_page_layout.cpp and set
// up by the settings in slip_page_settings.cpp.

#include "order/screen/slip_page.h"

#include "order/screen/print_panel.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/screen_registry.h"
#include "platform/ui/text_box.h"
#include "shell/hint.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace zemko::order {

SlipPage::SlipPage(QWidget* parent, QWidget* window) : QWidget(parent) {
    buildControls(window);
    connectHandlers(window);
}

SlipPage::~SlipPage() {
    // Focus moves while the controls are destroyed are none of the page's business.
    disconnect(qApp, nullptr, this, nullptr);
}

void SlipPage::connectHandlers(QWidget* window) {
    using zemko::ui::Grid;

    // Buttons of this page.
    connect(cmdクリア, &QPushButton::clicked, this, [this] { Clear発注書(true); });
    connect(cmd閉じる, &QPushButton::clicked, this, &SlipPage::closeRequested);
    zemko::shell::ConnectHintButton(cmdHint, window);
    const std::pair<QPushButton*, QString> masters[] = {
        {cmd仕入先マスタ, u"Frm仕入先情報"_s},
        {cmd商品, u"Frm商品情報"_s},
        {cmd単位, u"Frmコード"_s},
    };
    for (const auto& [button, screen] : masters) {
        button->setEnabled(zemko::ui::ScreenRegistry::canShow(screen));
        connect(button, &QPushButton::clicked, this,
                [screen] { zemko::ui::ScreenRegistry::show(screen); });
    }
    connectLookups();
    // Printing.
    printPanel->setValuesProvider([this] { return printValues(); });
    printPanel->setFocusAfterPrint(cmb仕入先名);
    printPanel->setFocusAfterCancel(Grid明細);
    connect(cmd印刷, &QPushButton::clicked, this, [this] {
        // The reports read the lines from w明細: a line the grid cannot write (it has said why)
        // would be missing from the print, so the print waits for it.
        if (!Grid明細->updatePendingRow())
            return;
        totalsAfterLateLineWrite(); // the print takes the totals shown
        printPanel->open();
        printPanel->raise();
    });

    // Slips.
    connect(cmd登録, &QPushButton::clicked, this, &SlipPage::cmd登録Click);
    connect(cmd削除, &QPushButton::clicked, this, &SlipPage::Delete発注書);
    connect(cmd次伝票, &QPushButton::clicked, this, &SlipPage::cmd次伝票Click);
    connect(cmd前伝票, &QPushButton::clicked, this, &SlipPage::cmd前伝票Click);
    txtNo->lineEdit()->installEventFilter(this);
    connect(cmb仕入先名, &zemko::ui::ComboBox::keyDown, this, [this](zemko::ui::KeyDownArgs& key) {
        if (key.key != Qt::Key_Return && key.key != Qt::Key_Enter)
            return;
        key.discard = true;
        supplierEnter();
    });
    connect(qApp, &QApplication::focusChanged, this, &SlipPage::onFocusChanged);

    // Lines.
    connect(cmd行削除, &QPushButton::clicked, this, &SlipPage::LineDelete);
    connect(cmd小計, &QPushButton::clicked, this, &SlipPage::Create小計);
    connect(Grid明細, &Grid::beforeCellAccept, this, &SlipPage::gridBeforeCellAccept);
    connect(Grid明細, &Grid::cellAccepted, this, &SlipPage::gridCellAccepted);
    connect(Grid明細, &Grid::beforeRowWrite, this, &SlipPage::gridBeforeRowWrite);
    connect(Grid明細, &Grid::dropDownPicked, this, &SlipPage::gridDropDownPicked);
    connect(Grid明細, &Grid::keyDown, this, &SlipPage::gridKeyDown);
    connect(Grid明細, &Grid::currentCellChanged, this, &SlipPage::gridCurrentCellChanged);
    connect(Grid明細, &Grid::focusLeft, this, &SlipPage::gridFocusLeft);
    connect(Grid明細, &Grid::dataError, this, &SlipPage::gridDataError);
}

bool SlipPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && watched == txtNo->lineEdit()) {
            // Enter leads on to the supplier; leaving the number may load a slip.
            cmb仕入先名->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Enter in the supplier box leads to 品名 of the grid's current line; the fill-in runs as the
// focus leaves the box.
void SlipPage::supplierEnter() {
    Grid明細->setFocus(Qt::OtherFocusReason);
    Grid明細->setCurrentColumn(int(明細列::品名));
}

namespace {

// True when the widget is the container or lies inside it, also in a popup window of it.
bool within(const QWidget* widget, const QWidget* container) {
    for (; widget; widget = widget->parentWidget()) {
        if (widget == container)
            return true;
    }
    return false;
}

} // namespace

void SlipPage::onFocusChanged(QWidget* old, QWidget* now) {
    if (now == nullptr)
        return; // the application lost the focus; nothing inside the page moved
    if (within(old, txtNo) && !within(now, txtNo))
        txtNoLeft();
    if (within(old, cmb仕入先名) && !within(now, cmb仕入先名))
        supplierLeft();
}

} // namespace zemko::order
