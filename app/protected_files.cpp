/*
 * Builds the list of data folder files under the program folder, adds the older version's database
 * name, and installs that list as the report output's protected files.
 */
#include "app/protected_files.h"

#include "platform/report/output.h"
#include "settings/logic/old_data_conversion.h"
#include "shell/start_up.h"

namespace zemko::app {

void protectDataFolderFiles(const QString& programFolder) {
    zemko::report::setProtectedFiles(zemko::shell::DataFolderFiles(
        programFolder, {QString::fromUtf16(zemko::settings::OldDatabaseFileName)}));
}

} // namespace zemko::app
