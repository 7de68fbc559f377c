// The slip page as a whole: its construction, the connection of its controls to their handlers,
// and the keys and focus moves it watches. The controls are made in slip_page_layout.cpp and set
// up by the settings in slip_page_settings.cpp.

#include "order/screen/slip_page.h"

#include "order/screen/print_panel.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid_actions.h"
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
    using zemko::ui::connectAfterGridRows;
    using zemko::ui::Grid;

    // Every button that reads w明細 back or refills it (the full reset refills the history list
    // too) waits for a line the grid could not write: it would be missing from what is stored or
    // printed, or dropped by the reset, while the screen reads as done.
    connectAfterGridRows(cmdクリア, this, [this] { Clear発注書(true); });
    connectAfterGridRows(cmd登録, this, [this] { cmd登録Click(); });
    connectAfterGridRows(cmd削除, this, [this] { Delete発注書(); });
    connectAfterGridRows(cmd次伝票, this, [this] { cmd次伝票Click(); });
    connectAfterGridRows(cmd前伝票, this, [this] { cmd前伝票Click(); });
    connectAfterGridRows(cmd行削除, this, [this] { LineDelete(); });
    connectAfterGridRows(cmd小計, this, [this] { Create小計(); });
    // Printing: the panel's own buttons wait again, since the grid can be edited while it is open.
    printPanel->setValuesProvider([this] {
        totalsAfterLateLineWrite(); // a line written just now joins the totals printed
        return printValues();
    });
    printPanel->setFocusAfterPrint(cmb仕入先名);
    printPanel->setFocusAfterCancel(Grid明細);
    connectAfterGridRows(cmd印刷, this, [this] {
        totalsAfterLateLineWrite(); // a line written just now joins the totals shown
        printPanel->open();
        printPanel->raise();
    });

    // These read no lines back.
    connect(cmd閉じる, &QPushButton::clicked, this, &SlipPage::closeRequested);
    zemko::ui::setReadsNoGridRows(cmd閉じる);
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
        zemko::ui::setReadsNoGridRows(button);
    }
    connectLookups();

    // Slips.
    txtNo->lineEdit()->installEventFilter(this);
    connect(cmb仕入先名, &zemko::ui::ComboBox::keyDown, this, [this](zemko::ui::KeyDownArgs& key) {
        if (key.key != Qt::Key_Return && key.key != Qt::Key_Enter)
            return;
        key.discard = true;
        supplierEnter();
    });
    connect(qApp, &QApplication::focusChanged, this, &SlipPage::onFocusChanged);

    // Lines.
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
    if (within(now, txtNo) && !within(old, txtNo))
        m_numberOnEntry = txtNo->text();
    if (within(old, txtNo) && !within(now, txtNo))
        txtNoLeft();
    if (within(old, cmb仕入先名) && !within(now, cmb仕入先名))
        supplierLeft();
}

} // namespace zemko::order
