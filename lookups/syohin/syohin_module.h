#pragma once

// The component state of the product lookup: one set per process, shared by every instance of
// ClsSyohinQeb and by the dialog.

#include "lookups/common/listing.h"
#include "lookups/syohin/product_search.h"
#include "platform/db/database.h"

namespace zemko::lookups {

struct SyohinModule {
    // Copies of the inputs, made by show.
    Value DataFileName;
    Value 単数選択;
    Value 小数モード;
    // Open exactly while the dialog is loaded, read-only.
    db::Database ProductDB;
    // The rows the grid shows.
    GridRows GridArray;
    // Empty at every show; set only by the select action.
    ProductChoice Choice;
};

SyohinModule& syohinModule();

} // namespace zemko::lookups
