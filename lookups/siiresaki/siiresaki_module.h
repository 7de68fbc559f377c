#pragma once

// The component state of the supplier lookup: one set per process, shared by every instance of
// ClsSiiresakiQeb and by the dialog.

#include "lookups/common/listing.h"
#include "platform/db/database.h"

#include <QString>

namespace zemko::lookups {

struct SiiresakiModule {
    // The copy of pcDataFile, made by FormShow.
    Value DataFile;
    // Open exactly while the dialog is loaded, read-only.
    db::Database MainDB;
    // The rows the grid shows.
    GridRows GridArray;
    // Empty at every FormShow; set by the select action.
    QString SupplierChoice;
};

SiiresakiModule& siiresakiModule();

} // namespace zemko::lookups
