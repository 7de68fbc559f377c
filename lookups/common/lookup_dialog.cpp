/*
 * Implements the lookup dialog's key preview, its search guard and its close rules. While the
 * dialog is shown, an application-wide event filter sends every key press aimed at a widget in
 * this dialog to previewDelivery. That method ignores the same event travelling on to parents,
 * swallows keys during a search and otherwise asks previewKey. Searching guards count up
 * m_searching, and reject and closeChosen refuse to close while it is above zero.
 */
#include "lookups/common/lookup_dialog.h"

#include "lookups/common/listing.h"
#include "platform/ui/message_presenter.h"
#include "platform/ui/wait_panel.h"

#include <QApplication>
#include <QKeyEvent>

using namespace Qt::Literals::StringLiterals;

namespace zemko::lookups {

// Watches the application's key events while the dialog is shown.
class LookupDialog::KeyPreview : public QObject {
public:
    explicit KeyPreview(LookupDialog* dialog) : QObject(dialog), m_dialog(dialog) {}

protected:
    // Only key presses are offered; true stops the event before any widget sees it.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress)
            return m_dialog->previewDelivery(watched, static_cast<QKeyEvent*>(e));
        return false;
    }

private:
    LookupDialog* m_dialog;
};

LookupDialog::LookupDialog(QWidget* parent) : QDialog(parent) {
    m_preview = new KeyPreview(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(true);
}

LookupDialog::~LookupDialog() {
    qApp->removeEventFilter(m_preview);
}

LookupDialog::Searching::Searching(LookupDialog& dialog, ui::WaitPanel* panel)
    : m_dialog(dialog), m_panel(panel) {
    // A counter rather than a flag, so nested guards keep the dialog busy until the outermost one
    // ends.
    ++m_dialog.m_searching;
    if (m_panel)
        m_panel->showNotice(u"検索中です･･･"_s);
}

LookupDialog::Searching::~Searching() {
    if (m_panel)
        m_panel->hideNotice();
    --m_dialog.m_searching;
}

void LookupDialog::reject() {
    if (isSearching())
        return;
    closeAction();
    QDialog::reject();
}

void LookupDialog::closeChosen() {
    if (isSearching())
        return;
    QDialog::accept();
}

bool LookupDialog::previewKey(QKeyEvent*) {
    return false;
}

void LookupDialog::keyPressEvent(QKeyEvent* e) {
    // Esc closes through previewKey only; the dialog's own default would bypass it.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void LookupDialog::showEvent(QShowEvent* e) {
    // Installed on each show and removed on hide, so keys are previewed only while the dialog is
    // visible.
    qApp->removeEventFilter(m_preview);
    qApp->installEventFilter(m_preview);
    QDialog::showEvent(e);
}

void LookupDialog::hideEvent(QHideEvent* e) {
    qApp->removeEventFilter(m_preview);
    QDialog::hideEvent(e);
}

bool LookupDialog::previewDelivery(QObject* receiver, QKeyEvent* e) {
    auto* widget = qobject_cast<QWidget*>(receiver);
    // Keys bound for other windows, for objects that are not widgets, or arriving while the dialog
    // is hidden, pass untouched.
    if (!isVisible() || widget == nullptr || widget->window() != this)
        return false;
    // A key the receiver ignores travels on to its parents as the same event: preview it once,
    // at its first delivery.
    if (e == m_lastKey && m_lastReceiver && widget != m_lastReceiver &&
        widget->isAncestorOf(m_lastReceiver))
        return false;
    // Remembers this delivery so that the same event reaching an ancestor of this widget is
    // recognised by the check above.
    m_lastKey = e;
    m_lastReceiver = widget;
    // During a search every key is consumed, reaching neither the control nor previewKey.
    if (isSearching())
        return true;
    return previewKey(e);
}

void LookupDialog::reportListing(const Listing& listing,
                                 const std::optional<zemko::Failure>& failure) {
    // A failure takes precedence: its notice is shown instead of the too-many notice.
    if (failure) {
        ui::showFailure(QString::fromUtf16(SearchFailedText), failure->detail);
    } else if (listing.tooMany || listing.cut) {
        ui::showMessage(u"注意"_s, QString::fromUtf16(TooManyText), ui::MessageIcon::Exclamation,
                        ui::MessageButtons::Ok, ui::MessageAnswer::Ok);
    }
}

} // namespace zemko::lookups
