// The entry points of the component library PrjYubinQeb.
#include "lookups/yubin/cls_yubin_qeb.h"

ZEMKO_COMPONENT_CLASSES(
    zemko::component::classEntry<zemko::lookups::ClsYubinQeb>(zemko::lookups::ClsYubinQebClassId))
