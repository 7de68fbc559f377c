// The entry points of the component library PrjSyohinQeb.
#include "lookups/syohin/cls_syohin_qeb.h"

ZEMKO_COMPONENT_CLASSES(
    zemko::component::classEntry<zemko::lookups::ClsSyohinQeb>(zemko::lookups::ClsSyohinQebClassId))
