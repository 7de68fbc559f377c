// One program for every benchmark; the PDF benchmark needs a GUI application for its fonts
// (run it with QT_QPA_PLATFORM=offscreen where there is no display).
#include "platform/ui/fonts.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    zemko::ui::installFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
