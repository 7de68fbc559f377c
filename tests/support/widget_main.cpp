// gtest main for widget tests: one application on the offscreen platform for the whole run, the
// program's own, so that events are dispatched as in the program.
#include "platform/ui/application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    zemko::ui::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
