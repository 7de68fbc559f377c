#pragma once

// The component state of the postal lookup: one set per process while the component is loaded,
// shared by every instance of ClsYubinQeb and by the dialog.

#include "lookups/common/listing.h"
#include "platform/db/database.h"
#include "platform/db/value.h"

#include <QString>

namespace zemko::lookups {

struct YubinModule {
    // Copies of the inputs, made by FormShow.
    Value InData;
    Value InYubin;
    Value ColorSet;
    // The choice: set by the dialog's select action, emptied by FormShow and by every other way
    // of closing the dialog.
    QString SelCode;
    QString SelAddress;
    // Open exactly while the dialog is loaded: the main database read-only, the dictionary
    // writable for its work tables.
    db::Database MainDB;
    db::Database YubinDB;
    // The rows the result grid shows.
    GridRows GridArray;
};

YubinModule& yubinModule();

} // namespace zemko::lookups
