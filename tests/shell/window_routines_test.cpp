/*
 * Checks SetImeOpen: a null window records no IME request, and for a line edit the request and its
 * input-method attribute are open exactly when the value is nonzero.
 */
#include "platform/ui/ime.h"
#include "shell/window_routines.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using zemko::shell::SetImeOpen;

namespace {

TEST(SetImeOpen, ForwardsOnAndOffAndIgnoresANullWindow) {
    // Cleared first so that a request left by an earlier test cannot hide one made for the null
    // window.
    zemko::ui::clearImeRequests();
    SetImeOpen(nullptr, 1);
    EXPECT_FALSE(zemko::ui::lastImeRequest().has_value());

    QLineEdit box;
    // -1 shows that any nonzero value opens; only zero closes.
    const std::pair<int, bool> cases[] = {{1, true}, {0, false}, {-1, true}};
    for (const auto& [open, expected] : cases) {
        SetImeOpen(&box, open);
        ASSERT_TRUE(zemko::ui::lastImeRequest().has_value());
        EXPECT_EQ(zemko::ui::lastImeRequest()->window, &box);
        EXPECT_EQ(zemko::ui::lastImeRequest()->open, expected) << open;
        EXPECT_EQ(box.testAttribute(Qt::WA_InputMethodEnabled), expected) << open;
    }
}

} // namespace
