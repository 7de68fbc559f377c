#pragma once

#include "lookups/interfaces/cls_yubin_qeb.h"
#include "platform/component/component_export.h"

namespace zemko::lookups {

// ClsYubinQeb: one instance per lookup. It holds only its seven members; the dialog, the
// databases and the choice belong to the component state (yubin_module.h).
class ClsYubinQeb final : public component::Implementation<IClsYubinQeb> {
public:
    QString pc郵便番号() const override { return m_code; }
    void setPc郵便番号(const QString& value) override { m_code = value; }
    QString pc住所() const override { return m_address; }
    void setPc住所(const QString& value) override { m_address = value; }
    Value pcDtDir() const override { return m_dtDir; }
    void setPcDtDir(const Value& value) override { m_dtDir = value; }
    Value pcYubinDir() const override { return m_yubinDir; }
    void setPcYubinDir(const Value& value) override { m_yubinDir = value; }
    Value pcData() const override { return m_data; }
    void setPcData(const Value& value) override { m_data = value; }
    Value pcYubin() const override { return m_yubin; }
    void setPcYubin(const Value& value) override { m_yubin = value; }
    Value pcColorSet() const override { return m_colorSet; }
    void setPcColorSet(const Value& value) override { m_colorSet = value; }

    // Keeps the inputs in the component state, empties the choice, loads the dialog and shows it
    // modally. A load that fails (a database that cannot be opened, a main database without
    // 自社情報 or 都道府県) shows no dialog and answers the error.
    CallResult FormShow() override;
    Value SetRetVal() override;

private:
    QString m_code;
    QString m_address;
    Value m_dtDir, m_yubinDir, m_data, m_yubin, m_colorSet;
};

} // namespace zemko::lookups
