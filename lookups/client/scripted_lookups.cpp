/*
 * Answers the lookups with test-scripted instances instead of component dialogs.
 * ScriptedLookups::create makes one instance per lookup and appends a Call record. The instance
 * fills that record as the caller sets inputs and marks it released when destroyed. Each
 * instance's show takes the next queued answer of its kind unless failShow is set, and its result
 * call copies that answer into the output properties the caller reads. currentScript gives the
 * script installed by the innermost living ScopedLookups guard, or null.
 */
#include "lookups/client/scripted_lookups.h"

#include "platform/component/component_export.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::lookups {

namespace {

// The installed script. Each ScopedLookups guard saves the previous value and restores it, so
// guards nest.
ScriptedLookups* g_script = nullptr;

// Moves the next answer into `into`; no answer queued leaves it without a choice.
template <class T> void takeNext(std::deque<std::optional<T>>& queue, std::optional<T>& into) {
    // Cleared first, so a show with an empty queue does not keep the previous show's choice.
    into.reset();
    if (queue.empty())
        return;
    // A queued std::nullopt is consumed as well and leaves no choice.
    if (queue.front())
        into.emplace(*queue.front());
    queue.pop_front();
}

} // namespace

// The scripted classes record every input the caller sets and answer the show from the queue.
class ScriptedYubin final : public component::Implementation<IClsYubinQeb> {
public:
    ScriptedYubin(ScriptedLookups& script, int call) : m_script(script), m_call(call) {}
    // m_call indexes the script's call list, so the script must outlive the instance and its calls
    // must not be removed meanwhile.
    ~ScriptedYubin() override { m_script.m_calls[m_call].released = true; }

    QString pc郵便番号() const override { return m_code; }
    // Output properties are not recorded; only the inputs the caller sets appear in the Call.
    void setPc郵便番号(const QString& v) override { m_code = v; }
    QString pc住所() const override { return m_address; }
    void setPc住所(const QString& v) override { m_address = v; }
    Value pcDtDir() const override { return m_dtDir; }
    // Stores the value first and then records the stored value under the property's name.
    void setPcDtDir(const Value& v) override { record(u"pcDtDir"_s, m_dtDir = v); }
    Value pcYubinDir() const override { return m_yubinDir; }
    void setPcYubinDir(const Value& v) override { record(u"pcYubinDir"_s, m_yubinDir = v); }
    Value pcData() const override { return m_data; }
    void setPcData(const Value& v) override { record(u"pcData"_s, m_data = v); }
    Value pcYubin() const override { return m_yubin; }
    void setPcYubin(const Value& v) override { record(u"pcYubin"_s, m_yubin = v); }
    Value pcColorSet() const override { return m_colorSet; }
    void setPcColorSet(const Value& v) override { record(u"pcColorSet"_s, m_colorSet = v); }

    // A failing show returns before taking from the queue, so the queued answer stays for the next
    // lookup.
    CallResult FormShow() override {
        if (m_script.m_failShow)
            return CallResult::failed({{}, u"scripted failure"_s});
        takeNext(m_script.m_postal, m_choice);
        return {};
    }
    // Without a choice the outputs become empty strings, which the caller reads as no choice.
    Value SetRetVal() override {
        m_code = m_choice ? m_choice->code : QString();
        m_address = m_choice ? m_choice->address : QString();
        return {};
    }

private:
    void record(const QString& name, const Value& v) {
        m_script.m_calls[m_call].inputs << std::pair{name, v};
    }

    ScriptedLookups& m_script;
    int m_call;
    std::optional<PostalChoice> m_choice;
    QString m_code, m_address;
    Value m_dtDir, m_yubinDir, m_data, m_yubin, m_colorSet;
};

class ScriptedSiiresaki final : public component::Implementation<IClsSiiresakiQeb> {
public:
    ScriptedSiiresaki(ScriptedLookups& script, int call) : m_script(script), m_call(call) {}
    ~ScriptedSiiresaki() override { m_script.m_calls[m_call].released = true; }

    Value pc仕入先名() const override { return m_name; }
    void setPc仕入先名(const Value& v) override { m_name = v; }
    Value pcDataFile() const override { return m_dataFile; }
    void setPcDataFile(const Value& v) override {
        m_script.m_calls[m_call].inputs << std::pair{u"pcDataFile"_s, m_dataFile = v};
    }
    CallResult FormShow() override {
        if (m_script.m_failShow)
            return CallResult::failed({{}, u"scripted failure"_s});
        takeNext(m_script.m_supplier, m_choice);
        return {};
    }
    Value SetRetVal() override {
        m_name = m_choice ? Value(*m_choice) : Value(QString());
        return {};
    }

private:
    ScriptedLookups& m_script;
    int m_call;
    std::optional<QString> m_choice;
    Value m_name, m_dataFile;
};

class ScriptedSyohin final : public component::Implementation<IClsSyohinQeb> {
public:
    ScriptedSyohin(ScriptedLookups& script, int call) : m_script(script), m_call(call) {}
    ~ScriptedSyohin() override { m_script.m_calls[m_call].released = true; }

    Value pc品名() const override { return m_pick.品名; }
    void setPc品名(const Value& v) override { m_pick.品名 = v; }
    Value pc商品区分() const override { return m_pick.商品区分; }
    void setPc商品区分(const Value& v) override { m_pick.商品区分 = v; }
    Value pc単位() const override { return m_pick.単位; }
    void setPc単位(const Value& v) override { m_pick.単位 = v; }
    Currency pc単価() const override { return m_pick.単価; }
    void setPc単価(Currency v) override { m_pick.単価 = v; }
    bool pc非課税() const override { return m_pick.非課税; }
    void setPc非課税(bool v) override { m_pick.非課税 = v; }
    Value pcふりがな() const override { return m_pick.ふりがな; }
    void setPcふりがな(const Value& v) override { m_pick.ふりがな = v; }
    // The input properties keep their values in fixed slots of m_inputs, numbered 0 to 6 in this
    // order.
    Value pcアプリモード() const override { return m_inputs[0]; }
    void setPcアプリモード(const Value& v) override { record(0, u"pcアプリモード"_s, v); }
    Value pcDataFileName() const override { return m_inputs[1]; }
    void setPcDataFileName(const Value& v) override { record(1, u"pcDataFileName"_s, v); }
    Value pcFrmStyle() const override { return m_inputs[2]; }
    void setPcFrmStyle(const Value& v) override { record(2, u"pcFrmStyle"_s, v); }
    Value pc単数選択() const override { return m_inputs[3]; }
    void setPc単数選択(const Value& v) override { record(3, u"pc単数選択"_s, v); }
    Value pc小数モード() const override { return m_inputs[4]; }
    void setPc小数モード(const Value& v) override { record(4, u"pc小数モード"_s, v); }
    Value pcMarkCnt() const override { return m_inputs[5]; }
    void setPcMarkCnt(const Value& v) override { record(5, u"pcMarkCnt"_s, v); }
    Value pcCodes() const override { return m_inputs[6]; }
    void setPcCodes(const Value& v) override { record(6, u"pcCodes"_s, v); }

    CallResult show() override {
        if (m_script.m_failShow)
            return CallResult::failed({{}, u"scripted failure"_s});
        // Clears the pcCodes slot without recording it.
        m_inputs[6] = QString();
        takeNext(m_script.m_product, m_choice);
        return {};
    }
    // Only a choice with a non-empty 品名 replaces the pick. Otherwise the pick keeps its earlier
    // values, which are the defaults for a new instance; the caller reads that empty 品名 as no
    // choice.
    Value Ret品名() override {
        if (m_choice && !m_choice->品名.toString().isEmpty())
            m_pick = *m_choice;
        return {};
    }

private:
    void record(int slot, const QString& name, const Value& v) {
        m_inputs[slot] = v;
        m_script.m_calls[m_call].inputs << std::pair{name, v};
    }

    ScriptedLookups& m_script;
    int m_call;
    std::optional<ProductPick> m_choice;
    ProductPick m_pick;
    Value m_inputs[7];
};

// While refusing, returns null before recording anything. Otherwise the new call's index is the
// list's size before the append, so the third instance created gets index 2. An unknown library
// name removes its record again, so calls() lists only created instances.
component::ComponentObject* ScriptedLookups::create(const QString& library) {
    if (m_refuse)
        return nullptr;
    const int call = int(m_calls.size());
    m_calls << Call{library, {}, false};
    if (library == QString::fromUtf16(PrjYubinQeb))
        return new ScriptedYubin(*this, call);
    if (library == QString::fromUtf16(PrjSyohinQeb))
        return new ScriptedSyohin(*this, call);
    if (library == QString::fromUtf16(PrjSiiresakiQeb))
        return new ScriptedSiiresaki(*this, call);
    m_calls.removeLast();
    return nullptr;
}

ScriptedLookups* currentScript() {
    return g_script;
}

// Installs the script for as long as this guard lives.
ScopedLookups::ScopedLookups(ScriptedLookups& script) : m_previous(g_script) {
    g_script = &script;
}

ScopedLookups::~ScopedLookups() {
    g_script = m_previous;
}

} // namespace zemko::lookups
