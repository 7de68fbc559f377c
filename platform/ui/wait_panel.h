#pragma once

#include "platform/ui/framed_panel.h"

#include <QPointer>

class QLabel;

namespace zemko::ui {

using namespace Qt::Literals::StringLiterals;

// A framed notice ("登録中です････") shown over a screen while a long operation runs on the
// window thread. It is painted at once by a synchronous repaint, without running the event
// loop, so no click or key can reach the screen while the operation runs: input that arrives
// meanwhile is handled after the operation has finished.
class WaitPanel : public FramedPanel {
    Q_OBJECT
public:
    explicit WaitPanel(QWidget* parent = nullptr);

    // The label that shows the text (a screen names it, e.g. "EntryMsg").
    QLabel* label() const { return m_label; }

    // Sets the text, shows and raises the panel and paints it before returning.
    void showNotice(const QString& text);
    // Hides the panel and repaints what it covered before returning.
    void hideNotice();

private:
    QLabel* m_label;
};

// Shows a wait panel for the lifetime of the guard:
//   { WaitNotice busy(*ui.CnKokyakuMsg, u"登録中です････"_s); writeAll(); }
class WaitNotice {
public:
    WaitNotice(WaitPanel& panel, const QString& text) : m_panel(&panel) { panel.showNotice(text); }
    ~WaitNotice() {
        if (m_panel)
            m_panel->hideNotice();
    }
    WaitNotice(const WaitNotice&) = delete;
    WaitNotice& operator=(const WaitNotice&) = delete;

private:
    QPointer<WaitPanel> m_panel;
};

} // namespace zemko::ui
