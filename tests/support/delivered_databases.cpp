#include "tests/support/delivered_databases.h"

#include "platform/db/error.h"
#include "tests/support/shared_data.h"
#include "tools/delivered_databases.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace zemko::test {

DatabasePaths makeDatabases(const TempDir& dir, Dictionary dictionary) {
    const QString zip = dictionary == Dictionary::FromKenAll ? kenAllZip() : QString();
    try {
        const tools::MakeReport report = tools::makeDeliveredDatabases(dir.path(), zip);
        EXPECT_EQ(report.made.size(), 3) << report.notes.join(u'\n').toStdString();
    } catch (const db::Error& e) {
        ADD_FAILURE() << "delivered databases not made: " << e.message().toStdString();
    }
    return {dir.file(QString::fromUtf16(tools::MainDatabaseName)),
            dir.file(QString::fromUtf16(tools::WorkDatabaseName)),
            dir.file(QString::fromUtf16(tools::DictionaryDatabaseName))};
}

} // namespace zemko::test
