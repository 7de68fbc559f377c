#pragma once

// A seam for tests: while a ScopedLookups guard lives, every lookup of the process is answered
// from a script instead of by the component's dialog. The protocol around the answer runs as
// with the real components: an instance is created and released, the caller's inputs are
// recorded, and the show and result calls are made.

#include "lookups/client/lookup_client.h"
#include "platform/component/component.h"

#include <QList>
#include <QString>
#include <deque>
#include <optional>
#include <utility>

namespace zemko::lookups {

class ScriptedLookups {
public:
    // One lookup as the caller ran it.
    struct Call {
        QString library;                         // PrjYubinQeb, PrjSyohinQeb, PrjSiiresakiQeb
        QList<std::pair<QString, Value>> inputs; // the inputs set before the show, in order
        bool released = false;                   // the caller released the instance
    };

    // The next lookup of each kind answers with this choice; std::nullopt (or nothing queued)
    // closes the dialog without a choice.
    void answerPostal(std::optional<PostalChoice> choice) { m_postal.push_back(std::move(choice)); }
    void answerSupplier(std::optional<QString> name) { m_supplier.push_back(std::move(name)); }
    void answerProduct(std::optional<ProductPick> product) {
        m_product.push_back(std::move(product));
    }

    // While set, no instance can be created (as with a missing library).
    void refuseCreation(bool refuse) { m_refuse = refuse; }
    // While set, the show call fails before any dialog (as with a database that cannot be opened).
    void failShow(bool fail) { m_failShow = fail; }

    const QList<Call>& calls() const { return m_calls; }

    // Used by the lookup calls.
    component::ComponentObject* create(const QString& library);

private:
    friend class ScriptedYubin;
    friend class ScriptedSyohin;
    friend class ScriptedSiiresaki;

    std::deque<std::optional<PostalChoice>> m_postal;
    std::deque<std::optional<QString>> m_supplier;
    std::deque<std::optional<ProductPick>> m_product;
    bool m_refuse = false;
    bool m_failShow = false;
    QList<Call> m_calls;
};

// The script that answers the lookups; null when the components answer.
ScriptedLookups* currentScript();

class ScopedLookups {
public:
    explicit ScopedLookups(ScriptedLookups& script);
    ~ScopedLookups();
    ScopedLookups(const ScopedLookups&) = delete;
    ScopedLookups& operator=(const ScopedLookups&) = delete;

private:
    ScriptedLookups* m_previous;
};

} // namespace zemko::lookups
