// gtest main for widget tests: one application on the offscreen platform for the whole run, the
// program's own, so that events are dispatched as in the program, with Qt's own texts in Japanese
// as at the program's start-up.
#include "platform/ui/application.h"
#include "platform/ui/qt_translation.h"

#include <cstdio>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    zemko::ui::Application app(argc, argv);
    // Qt's own texts in Japanese, as the program shows them.
    if (!zemko::ui::installQtJapanese())
        std::fputs("Qt's Japanese translation (qtbase_ja) is missing.\n", stderr);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
