#include "lookups/yubin/cls_yubin_qeb.h"

#include "lookups/yubin/fm_yubin_qeb.h"
#include "lookups/yubin/yubin_module.h"

namespace zemko::lookups {

CallResult ClsYubinQeb::FormShow() {
    YubinModule& m = yubinModule();
    m.InYubin = m_yubin;
    m.InData = m_data;
    m.ColorSet = m_colorSet;
    // A show that fails or is cancelled must never hand back an earlier lookup's address.
    m.SelCode.clear();
    m.SelAddress.clear();

    return showLookupDialog<FmYubinQeb>();
}

Value ClsYubinQeb::SetRetVal() {
    const YubinModule& m = yubinModule();
    m_code = m.SelCode;
    m_address = m.SelAddress;
    return {};
}

} // namespace zemko::lookups
