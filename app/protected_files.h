#pragma once

#include <QString>

namespace zemko::app {

// Installs, for the whole run, the data folder's files under programFolder that no print to a
// file may write over: the shell's databases, their logs and the folder's lock, and the older
// version's database that the conversion reads.
void protectDataFolderFiles(const QString& programFolder);

} // namespace zemko::app
