#pragma once

#include "platform/error/outcome.h"

#include <QDialog>
#include <QPointer>

class QKeyEvent;

namespace zemko::ui {
class WaitPanel;
}

namespace zemko::lookups {

struct Listing;

// The modal dialog of a lookup component.
//
// - Key preview: every key pressed anywhere in the dialog is offered to previewKey() before the
//   focused control sees it.
// - Closing by Esc, the close box or the system's close command all go through closeAction();
//   Esc closes only when previewKey() says so, never by the dialog's own default.
// - While a search runs (a Searching guard lives) the dialog cannot be closed, and its wait
//   panel is painted without running the event loop, so no click or key gets in.
class LookupDialog : public QDialog {
    Q_OBJECT
public:
    explicit LookupDialog(QWidget* parent = nullptr);
    ~LookupDialog() override;

    bool isSearching() const { return m_searching > 0; }

    // Shows `panel` for the guard's lifetime and refuses to close meanwhile.
    class Searching {
    public:
        Searching(LookupDialog& dialog, ui::WaitPanel* panel);
        ~Searching();
        Searching(const Searching&) = delete;
        Searching& operator=(const Searching&) = delete;

    private:
        LookupDialog& m_dialog;
        ui::WaitPanel* m_panel;
    };

    // Closes the dialog as its close button does (no choice). Refused while a search runs.
    void reject() override;

protected:
    // A key pressed in the dialog, before its control; true consumes it.
    virtual bool previewKey(QKeyEvent* e);
    // Runs when the dialog is closed without a choice (close button, Esc, close box).
    virtual void closeAction() {}
    // Closes after a choice.
    void closeChosen();
    // Says what a listing could not show: the failure notice of a search the database refused,
    // or the notice that the search found more records than it may list. Called after the
    // wait panel is gone.
    template <class L> static void reportListing(const zemko::Outcome<L>& listing) {
        reportListing(listing.value(), listing.failure());
    }
    static void reportListing(const Listing& listing, const std::optional<zemko::Failure>& failure);

    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    class KeyPreview;
    friend class KeyPreview;
    // Offers a key that the application is about to deliver; true consumes it.
    bool previewDelivery(QObject* receiver, QKeyEvent* e);

    int m_searching = 0;
    KeyPreview* m_preview = nullptr;
    // The key previewed last and where it was delivered first.
    const QKeyEvent* m_lastKey = nullptr;
    QPointer<QWidget> m_lastReceiver;
};

// Runs a lookup's dialog modally (a component's show operation): the dialog opens its databases
// first and is not shown when it cannot (the failure is handed back); they close with it.
template <class Dialog> zemko::Outcome<> showLookupDialog() {
    Dialog dialog;
    if (zemko::Outcome<> loaded = dialog.load(); !loaded)
        return loaded;
    dialog.exec();
    dialog.unload();
    return {};
}

} // namespace zemko::lookups
