#pragma once

#include "lookups/interfaces/cls_siiresaki_qeb.h"
#include "platform/component/component_export.h"

namespace zemko::lookups {

// ClsSiiresakiQeb: one instance per lookup; the dialog, the database and the choice belong to
// the component state (siiresaki_module.h).
class ClsSiiresakiQeb final : public component::Implementation<IClsSiiresakiQeb> {
public:
    Value pc仕入先名() const override { return m_name; }
    void setPc仕入先名(const Value& value) override { m_name = value; }
    Value pcDataFile() const override { return m_dataFile; }
    void setPcDataFile(const Value& value) override { m_dataFile = value; }

    // Keeps the path in the component state, empties the choice, loads the dialog and shows it
    // modally. A database that cannot be opened shows no dialog and answers the error.
    CallResult FormShow() override;
    Value SetRetVal() override;

private:
    Value m_name;
    Value m_dataFile;
};

} // namespace zemko::lookups
