#pragma once

#include "lookups/interfaces/cls_syohin_qeb.h"
#include "platform/component/component_export.h"

namespace zemko::lookups {

// ClsSyohinQeb: one instance per lookup; the dialog, the database and the choice belong to the
// component state (syohin_module.h).
class ClsSyohinQeb final : public component::Implementation<IClsSyohinQeb> {
public:
    Value pc品名() const override { return m_品名; }
    void setPc品名(const Value& value) override { m_品名 = value; }
    Value pc商品区分() const override { return m_商品区分; }
    void setPc商品区分(const Value& value) override { m_商品区分 = value; }
    Value pc単位() const override { return m_単位; }
    void setPc単位(const Value& value) override { m_単位 = value; }
    Currency pc単価() const override { return m_単価; }
    void setPc単価(Currency value) override { m_単価 = value; }
    bool pc非課税() const override { return m_非課税; }
    void setPc非課税(bool value) override { m_非課税 = value; }
    Value pcふりがな() const override { return m_ふりがな; }
    void setPcふりがな(const Value& value) override { m_ふりがな = value; }
    Value pcアプリモード() const override { return m_アプリモード; }
    void setPcアプリモード(const Value& value) override { m_アプリモード = value; }
    Value pcDataFileName() const override { return m_DataFileName; }
    void setPcDataFileName(const Value& value) override { m_DataFileName = value; }
    Value pcFrmStyle() const override { return m_FrmStyle; }
    void setPcFrmStyle(const Value& value) override { m_FrmStyle = value; }
    Value pc単数選択() const override { return m_単数選択; }
    void setPc単数選択(const Value& value) override { m_単数選択 = value; }
    Value pc小数モード() const override { return m_小数モード; }
    void setPc小数モード(const Value& value) override { m_小数モード = value; }
    Value pcMarkCnt() const override { return m_MarkCnt; }
    void setPcMarkCnt(const Value& value) override { m_MarkCnt = value; }
    Value pcCodes() const override { return m_Codes; }
    void setPcCodes(const Value& value) override { m_Codes = value; }

    // Keeps the inputs in the component state, empties pcCodes and the choice, loads the dialog
    // and shows it modally. A database that cannot be opened shows no dialog and answers the
    // error.
    CallResult show() override;
    Value Ret品名() override;

private:
    Value m_品名, m_商品区分, m_単位;
    Currency m_単価;
    bool m_非課税 = false;
    Value m_ふりがな, m_アプリモード, m_DataFileName, m_FrmStyle, m_単数選択, m_小数モード,
        m_MarkCnt, m_Codes;
};

} // namespace zemko::lookups
