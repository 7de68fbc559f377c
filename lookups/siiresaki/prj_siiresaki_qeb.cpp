// The entry points of the component library PrjSiiresakiQeb.
#include "lookups/siiresaki/cls_siiresaki_qeb.h"

ZEMKO_COMPONENT_CLASSES(zemko::component::classEntry<zemko::lookups::ClsSiiresakiQeb>(
    zemko::lookups::ClsSiiresakiQebClassId))
