#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

namespace zemko::test {

// The folder of shared test data (the Access samples in jet/), kept outside the project. Tests that
// need it skip when it is absent:
//   ZEMKO_REQUIRE_SHARED(path, u"jet/nwind.mdb");
inline QString sharedDataPath(const QString& relative) {
    return QDir(QString::fromUtf8(ZEMKO_SHARED_DATA)).filePath(relative);
}

// Japan Post's ken_all.zip that the build makes the dictionary from; part of the project, so the
// tests that need it never skip.
inline QString kenAllZip() {
    return QString::fromUtf8(ZEMKO_KEN_ALL_ZIP);
}

} // namespace zemko::test

#define ZEMKO_REQUIRE_SHARED(var, relative)                                                        \
    const QString var = ::zemko::test::sharedDataPath(QString::fromUtf16(u"" relative));           \
    if (!QFileInfo::exists(var))                                                                   \
    GTEST_SKIP() << "shared test data missing: " << var.toStdString()
