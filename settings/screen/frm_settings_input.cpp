// The settings screen's keyboard rules, the link rule and the pickers.
#include "platform/ui/colour_swatch.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/number_box.h"
#include "platform/ui/text_box.h"
#include "settings/logic/link_rule.h"
#include "settings/screen/frm_settings.h"
#include "settings/screen/picker_dialogs.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace zemko::settings {

using namespace Qt::Literals::StringLiterals;
using zemko::Value;
using zemko::ui::ComboBox;
using zemko::ui::KeyDownArgs;
using zemko::ui::KeyPressArgs;

namespace {

// Delete types no character: the rule that discards typed characters leaves it alone.
bool typesCharacter(const QString& text) {
    return !text.isEmpty() && text != u"\x7f"_s;
}

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The font sizes the font dialog opens on when a size box is empty.
constexpr double CompanyNameFontSize = 16;
constexpr double CompanyDetailsFontSize = 11;

} // namespace

void FrmSettings::connectKeyRules() {
    // The seven combo boxes of the Enter chain: nothing can be typed or deleted, Enter moves on.
    const QList<ComboBox*> chain = {cmb年号,       cmb税区分,          cmb税端数,
                                    cmb小数,       cmb行端数,          cmb仕入先情報表示順,
                                    cmb商品表示順, cmb商品リンクアプリ};
    for (ComboBox* combo : chain) {
        connect(combo, &ComboBox::keyDown, this,
                [this, combo](KeyDownArgs& key) { comboKeyDown(combo, key); });
    }
    for (ComboBox* combo : chain + QList<ComboBox*>{cmb印刷用紙}) {
        connect(combo, &ComboBox::keyPress, this, [](KeyPressArgs& key) {
            if (typesCharacter(key.text))
                key.discard = true;
        });
    }
    // The product link path is set by the link rule or the browse button, never typed.
    txt商品リンクパス->editor()->installEventFilter(this);
    cmb商品リンクアプリ->installEventFilter(this);
}

void FrmSettings::comboKeyDown(ComboBox* combo, KeyDownArgs& key) {
    if (combo == cmb商品リンクアプリ) {
        // Delete keeps its effect here: the application can be removed.
        if (isEnter(key.key)) {
            key.discard = true;
            txt商品リンクパス->setFocus(Qt::TabFocusReason);
        }
        return;
    }
    if (key.key == Qt::Key_Delete) {
        key.discard = true;
        return;
    }
    if (!isEnter(key.key))
        return;
    const QList<QWidget*> chain = {cmb年号,       cmb税区分,          cmb税端数,
                                   cmb小数,       cmb行端数,          cmb仕入先情報表示順,
                                   cmb商品表示順, cmb商品リンクアプリ};
    const qsizetype i = chain.indexOf(combo);
    if (i >= 0 && i + 1 < chain.size()) {
        key.discard = true;
        chain[i + 1]->setFocus(Qt::TabFocusReason);
    }
}

void FrmSettings::applyLinkRule() {
    const QString now = cmb商品リンクアプリ->text();
    if (const auto path = LinkPathOnLeaving(m_linkTextOnEntering, now))
        txt商品リンクパス->setText(*path);
    m_linkTextOnEntering = now;
}

bool FrmSettings::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cmb商品リンクアプリ) {
        // Opening the list or switching windows takes the focus for a moment only: the box is
        // not left.
        if (event->type() == QEvent::FocusIn) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                m_linkTextOnEntering = cmb商品リンクアプリ->text();
        } else if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                applyLinkRule();
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched == txt商品リンクパス->editor()) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            if (!tab && typesCharacter(key->text()))
                return true;
        } else if (event->type() == QEvent::InputMethod) {
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    return QWidget::eventFilter(watched, event);
}

// --- Pickers: each opens on the current value; a cancelled dialog changes nothing. -----------

void FrmSettings::browseProductLink() {
    const QString current =
        txt商品リンクパス->text().isEmpty() ? m_lastBrowsedFile : txt商品リンクパス->text();
    const std::optional<QString> chosen = currentPickerDialogs().openFile(this, current);
    if (!chosen)
        return;
    m_lastBrowsedFile = *chosen;
    txt商品リンクパス->setText(*chosen);
}

void FrmSettings::pickColour(zemko::ui::ColourSwatch* swatch) {
    zemko::ui::NumberBox* number = swatch == Pic自社名文字色 ? num自社名文字色 : num自社情報文字色;
    const QColor current = colorFromNumber(static_cast<long long>(number->value().toDouble()));
    const std::optional<QColor> chosen = currentPickerDialogs().color(this, current);
    if (!chosen)
        return;
    setColour(swatch, number, Value(numberFromColor(*chosen)));
}

void FrmSettings::pickFont(bool companyName) {
    zemko::ui::TextBox* fontBox = companyName ? txt自社名フォント : txt自社情報フォント;
    zemko::ui::TextBox* sizeBox = companyName ? txt自社名サイズ : txt自社情報サイズ;
    const std::optional<FontPickerStart> start =
        FontPickerStartOf(fontBox->text(), sizeBox->text(),
                          companyName ? CompanyNameFontSize : CompanyDetailsFontSize);
    if (!start)
        return; // a size that is no number opens no dialog
    const std::optional<FontChoice> chosen =
        currentPickerDialogs().font(this, FontChoice{start->name, start->size});
    if (!chosen)
        return;
    fontBox->setText(chosen->name);
    sizeBox->setText(FontSizeText(chosen->size));
}

} // namespace zemko::settings
