/*
 * Tests the logic behind the print-layout font dialog, with no dialog shown. fontDialogStart reads
 * a row's font, size and bold boxes into the FontChoice the dialog opens on, falling back to the
 * default font and a preset size when the boxes are empty. applyFontChoice writes a chosen font
 * back into that row's boxes. emptyBoxes gives each test controls with the size and font boxes
 * cleared for every row, so only what a test sets counts.
 */
#include "print_layout_fixture.h"

#include "printsettings/logic/font_preset.h"

using namespace zemko::printsettings;
using namespace zemko::printsettings::test;
using namespace Qt::Literals::StringLiterals;

namespace {

PrintLayoutControls emptyBoxes() {
    PrintLayoutControls c;
    // Only the size and font boxes are cleared; the bold switches keep whatever
    // PrintLayoutControls starts with.
    for (FontRow row : allFontRows) {
        c.size(row).clear();
        c.font(row).clear();
    }
    return c;
}

TEST(FontPreset, EmptyBoxesOpenOnTheDefaultFontAndThePresetSize) {
    const struct {
        FontRow row;
        double points;
    } presets[] = {{FontRow::SupplierName, 16},
                   {FontRow::CompanyName, 16},
                   {FontRow::SupplierInfo, 16},
                   {FontRow::CompanyInfo, 11}};
    for (const auto& p : presets) {
        const auto start = fontDialogStart(emptyBoxes(), p.row);
        // The result may hold no choice, so it is checked before being dereferenced on the next
        // line.
        ASSERT_TRUE(start) << fontRowLabel(p.row).toStdString();
        EXPECT_EQ(*start, (FontChoice{u"ＭＳ Ｐ明朝"_s, p.points, false}))
            << fontRowLabel(p.row).toStdString();
        EXPECT_EQ(fontDialogPresetSize(p.row), p.points);
    }
}

TEST(FontPreset, FilledBoxesOpenOnTheirValues) {
    PrintLayoutControls c = emptyBoxes();
    c.自社名フォント = u"IPAGothic"_s;
    c.自社名サイズ = u"10.5"_s;
    c.自社名太字 = true;
    EXPECT_EQ(fontDialogStart(c, FontRow::CompanyName), (FontChoice{u"IPAGothic"_s, 10.5, true}));
    c.発注先名太字 = false;
    EXPECT_EQ(fontDialogStart(c, FontRow::SupplierName)->bold, false);
    // Rows without a bold switch open with bold off, whatever the other rows hold.
    c.発注先名太字 = true;
    EXPECT_EQ(fontDialogStart(c, FontRow::SupplierInfo)->bold, false);
    EXPECT_EQ(fontDialogStart(c, FontRow::CompanyInfo)->bold, false);
}

// A size of "abc" cannot be read as a number, so that row gets no start value at all.
TEST(FontPreset, ASizeThatIsNoNumberOpensNoDialog) {
    PrintLayoutControls c = emptyBoxes();
    c.発注先情報サイズ = u"abc"_s;
    EXPECT_FALSE(fontDialogStart(c, FontRow::SupplierInfo));
    EXPECT_TRUE(fontDialogStart(c, FontRow::CompanyInfo)) << "other rows are not affected";
}

TEST(FontPreset, AChosenFontIsWrittenIntoItsRow) {
    PrintLayoutControls c = emptyBoxes();
    c.自社名太字 = true;
    c.発注先名太字 = true;

    applyFontChoice(c, FontRow::CompanyName, {u"IPAMincho"_s, 12, false});
    EXPECT_EQ(c.自社名フォント, u"IPAMincho"_s);
    EXPECT_EQ(c.自社名サイズ, u"12"_s);
    EXPECT_FALSE(c.自社名太字);
    EXPECT_TRUE(c.発注先名太字) << "only the row's own switch";

    applyFontChoice(c, FontRow::SupplierInfo, {u"IPAGothic"_s, 10.5, true});
    EXPECT_EQ(c.発注先情報サイズ, u"10.5"_s);
    EXPECT_FALSE(c.自社名太字);
    EXPECT_TRUE(c.発注先名太字);

    // The dialog's size is single precision: no digits of a double's rounding show.
    applyFontChoice(c, FontRow::CompanyInfo, {u"IPAGothic"_s, 10.1f, false});
    // 10.1f widened to double is about 10.1000004, yet the box must read "10.1"; in the same way,
    // 12 above is written without a decimal part.
    EXPECT_EQ(c.自社情報サイズ, u"10.1"_s);
}

} // namespace
