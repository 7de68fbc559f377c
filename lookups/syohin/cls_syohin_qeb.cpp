#include "lookups/syohin/cls_syohin_qeb.h"

#include "lookups/syohin/frm_syohin_qeb.h"
#include "lookups/syohin/syohin_module.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::lookups {

CallResult ClsSyohinQeb::show() {
    SyohinModule& m = syohinModule();
    m.DataFileName = m_DataFileName;
    m.単数選択 = m_単数選択;
    m.小数モード = m_小数モード;
    m_Codes = u""_s;
    m.Choice = {};

    // The product database is closed with the dialog, so no connection outlives a lookup.
    return showLookupDialog<FrmSyohinQeb>();
}

Value ClsSyohinQeb::Ret品名() {
    const SyohinModule& m = syohinModule();
    m_単数選択 = m.単数選択;
    const ProductChoice& c = m.Choice;
    if (!c.品名.toString().isEmpty()) {
        m_品名 = c.品名;
        m_商品区分 = c.商品区分;
        m_単位 = c.単位;
        m_単価 = c.単価;
        m_非課税 = c.非課税;
        m_ふりがな = c.ふりがな;
    }
    return {};
}

} // namespace zemko::lookups
