#pragma once

#include "tests/support/temp_dir.h"

#include <QString>

namespace zemko::test {

// Paths of the three delivered databases made for one test.
struct DatabasePaths {
    QString data;  // ZemkoData2K.db
    QString work;  // ZemkoWork2K.db
    QString yubin; // yubin2000.db
};

enum class Dictionary {
    Empty,     // the dictionary's tables without rows (fast)
    FromKenAll // filled from the ken_all.zip the build uses
};

// Makes the delivered databases in dir with the same maker the build uses: every table, the code
// slots, the prefectures and the schema-upgrade rows. Fails the test when they cannot be made.
DatabasePaths makeDatabases(const TempDir& dir, Dictionary dictionary = Dictionary::Empty);

// Leaves the dictionary at path as a program stopped in the middle of a change leaves it: 2000
// rows, every town name changed, the change spilled into the file from a cache of two pages and
// what it overwrote in the journal beside it. Made on a copy whose change is rolled back, so that
// no program of the test has to be stopped.
void leaveAnUnfinishedChange(const QString& path);

} // namespace zemko::test
