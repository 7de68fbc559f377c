#pragma once

#include <QWidget>

class QLabel;

namespace zemko::ui {
class FramedPanel;
}

namespace zemko::shell {

// The about box: the program's version and release date, the makers' notice and contact text,
// and a banner that opens the makers' web page.
class FrmInfo : public QWidget {
    Q_OBJECT
public:
    static constexpr char16_t Name[] = u"FrmInfo";

    explicit FrmInfo(QWidget* parent = nullptr);

    // Fills the version label and the contact text and shows the contact panel.
    void SetDinfo();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    zemko::ui::FramedPanel* imContainer3D1;
    zemko::ui::FramedPanel* CnVersion;
    QLabel* LblVersion;
    zemko::ui::FramedPanel* CnDrovik;
    QLabel* lblDrovik1;
    QLabel* Image2;
};

} // namespace zemko::shell
