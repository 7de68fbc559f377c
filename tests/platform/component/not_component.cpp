// A shared library without the component entry points.
#include <QtGlobal>

extern "C" Q_DECL_EXPORT int zemko_test_unrelated() {
    return 1;
}
