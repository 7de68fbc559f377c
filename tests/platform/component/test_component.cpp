// A component library with three classes: a counter, a greeter, and one whose constructor fails.
#include "platform/component/component_export.h"
#include "tests/platform/component/test_interfaces.h"

#include <stdexcept>

namespace {

// Instances of any class here that are still alive, read by the test through
// zemko_test_live_objects.
int liveObjects = 0;
// Raised only by Counter's constructor and never lowered, so it restarts only if the library is
// loaded afresh.
int madeObjects = 0;

class Counter final : public zemko::component::Implementation<zemko::test::ICounter> {
public:
    Counter() { ++liveObjects, ++madeObjects; }
    ~Counter() override { --liveObjects; }
    // Returns the running total: add(2) then add(3) gives 5.
    int add(int amount) override { return m_total += amount; }
    int madeSinceLoad() const override { return madeObjects; }

private:
    int m_total = 0;
};

class Greeter final : public zemko::component::Implementation<zemko::test::IGreeter> {
public:
    Greeter() { ++liveObjects; }
    ~Greeter() override { --liveObjects; }
    QString greet(const QString& name) const override { return u"こんにちは、" + name; }
};

class Broken final : public zemko::component::Implementation<zemko::test::ICounter> {
public:
    // Throws before touching either count, so a failed creation leaves liveObjects unchanged.
    Broken() { throw std::runtime_error("cannot start"); }
    int add(int) override { return 0; }
    int madeSinceLoad() const override { return 0; }
};

} // namespace

// Lets the test see that every instance it received was released.
extern "C" Q_DECL_EXPORT int zemko_test_live_objects() {
    return liveObjects;
}

ZEMKO_COMPONENT_CLASSES(zemko::component::classEntry<Counter>(zemko::test::counterClassId),
                        zemko::component::classEntry<Greeter>(zemko::test::greeterClassId),
                        zemko::component::classEntry<Broken>(zemko::test::brokenClassId))
