// The number boxes of a print-layout settings screen that the user types into take the number
// typed or refuse it, never digits joined across a character they cannot take.
#include "screen_fixture.h"

#include "platform/ui/number_box.h"
#include "tests/support/number_box_entries.h"

namespace zemko::printsettings::test {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST_F(SetPrnScreen, EveryNumberBoxTakesOnlyTheNumberTyped) {
    SetPrnForm* form = open();
    ASSERT_NE(form, nullptr);
    activate(form);
    QStringList typable;
    for (auto* box : form->findChildren<zemko::ui::NumberBox*>()) {
        if (box->isVisible() && !box->isReadOnly())
            typable << box->objectName();
    }
    typable.sort();
    EXPECT_EQ(typable, (QStringList{u"numLM"_s, u"numTM"_s}));
    for (const QString& name : typable)
        zemko::test::expectNumberBoxEntries(form->findChild<zemko::ui::NumberBox*>(name), 360);
}

} // namespace
} // namespace zemko::printsettings::test
