/*
 * Exercises Outcome, a value paired with an optional Failure holding user-facing what text and a
 * detail, through a summing helper that fails partway. A failed Outcome still carries the value
 * built before the failure.
 */
#include "platform/error/outcome.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace Qt::StringLiterals;
using zemko::Failure;
using zemko::Outcome;

namespace {

// Stops at the first negative entry and returns the total so far with the failure: {1, 2, -1, 5}
// gives 3.
Outcome<int> sum(const QList<int>& values) {
    int total = 0;
    for (int v : values) {
        if (v < 0)
            return Outcome<int>::failed({u"合計できませんでした。"_s, u"negative"_s}, total);
        total += v;
    }
    return total;
}

} // namespace

TEST(OutcomeTest, AValueIsASuccess) {
    const Outcome<int> r = sum({1, 2, 3});
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(static_cast<bool>(r));
    EXPECT_FALSE(r.failure().has_value());
    EXPECT_EQ(*r, 6);
}

TEST(OutcomeTest, AFailureKeepsThePartialValue) {
    const Outcome<int> r = sum({1, 2, -1, 5});
    EXPECT_FALSE(r);
    ASSERT_TRUE(r.failure().has_value());
    EXPECT_EQ(r.failure()->what, u"合計できませんでした。"_s);
    EXPECT_EQ(r.failure()->detail, u"negative"_s);
    EXPECT_EQ(r.value(), 3);
}

TEST(OutcomeTest, EqualityComparesValueAndFailure) {
    EXPECT_EQ(sum({1, 2}), Outcome<int>(3));
    EXPECT_NE(sum({1, 2}), Outcome<int>(4));
    // Equality takes the failure into account, so a matching value alone is not enough.
    EXPECT_NE(Outcome<int>::failed({{}, u"x"_s}, 3), Outcome<int>(3));
    EXPECT_EQ(Outcome<int>::failed({{}, u"x"_s}, 3), Outcome<int>::failed({{}, u"x"_s}, 3));
}

TEST(OutcomeTest, ArrowAndValueReachAMutableValue) {
    Outcome<QStringList> r = QStringList{u"a"_s};
    // On a non-const Outcome both -> and value() reach the held list, so all three appends land in
    // it.
    r->append(u"b"_s);
    r.value().append(u"c"_s);
    EXPECT_EQ(*r, (QStringList{u"a"_s, u"b"_s, u"c"_s}));
}

TEST(OutcomeTest, VoidOutcomeIsASuccessUntilFailed) {
    const Outcome<> done;
    EXPECT_TRUE(done.ok());
    const Outcome<> failed = Outcome<>::failed({u"登録できませんでした。"_s, u"disk full"_s});
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.failure(), (Failure{u"登録できませんでした。"_s, u"disk full"_s}));
    EXPECT_NE(done, failed);
}
