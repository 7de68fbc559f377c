/*
 * Bridges the component's properties and the shared supplier state: FormShow copies the data file
 * in and clears the choice before the dialog runs; SetRetVal copies the choice out.
 */
#include "lookups/siiresaki/cls_siiresaki_qeb.h"

#include "lookups/siiresaki/frm_siiresaki_qeb.h"
#include "lookups/siiresaki/siiresaki_module.h"

namespace zemko::lookups {

CallResult ClsSiiresakiQeb::FormShow() {
    SiiresakiModule& m = siiresakiModule();
    m.DataFile = m_dataFile;
    m.SupplierChoice.clear();

    return showLookupDialog<FrmSiiresakiQeb>();
}

Value ClsSiiresakiQeb::SetRetVal() {
    m_name = siiresakiModule().SupplierChoice;
    return {};
}

} // namespace zemko::lookups
