#pragma once

#include <QWidget>

class QTabWidget;

namespace zemko::ui {
class FramedPanel;
} // namespace zemko::ui

namespace zemko::order {

class HistoryPage;
class SlipPage;

// The order screen: a window with the tab control SSTab1 holding the page "発注書" (one slip,
// SlipPage) and the page "履歴" (the order history, HistoryPage). The window makes the frame,
// runs the opening (the pages' set-up by the settings, the slip's full reset, the history's
// clear) and passes between the pages what one asks of the other. It needs the shell's open
// DataDB and WorkDB and its CompanySettings.
class Zemko : public QWidget {
    Q_OBJECT
public:
    // The screen's registry name and objectName.
    static constexpr char16_t Name[] = u"Zemko";
    static constexpr char16_t Caption[] = u"Qeb発注書";

    explicit Zemko(QWidget* parent = nullptr);
    ~Zemko() override;

    SlipPage& slipPage() const { return *m_slipPage; }
    HistoryPage& historyPage() const { return *m_historyPage; }

private:
    void buildFrame();
    void connectPages();
    // A slip chosen on the history page: the slip page is shown and opens it.
    void openSlip(const QString& number);

    zemko::ui::FramedPanel* imContainer3D1 = nullptr;
    QTabWidget* SSTab1 = nullptr;
    SlipPage* m_slipPage = nullptr;
    HistoryPage* m_historyPage = nullptr;
};

} // namespace zemko::order
