#pragma once

#include <QString>
#include <optional>
#include <utility>

namespace zemko {

// Why an operation did not happen, as the failure notice shows it. `what` is the notice's own
// text ("伝票を登録できませんでした。"), empty when the caller words the notice itself; `detail` is
// the database's or the system's own text.
struct Failure {
    QString what;
    QString detail;

    bool operator==(const Failure&) const = default;
};

// What an operation hands back: a value, and a Failure when it did not happen (whole). A failed
// outcome may still carry a value: several operations hand back what they did get with their
// failure (the totals shown empty when the sums failed, the slips a delete did delete before one
// failed). What is not a failure (not found, a refusal the screen shows, a count) belongs in T.
template <class T = void> class [[nodiscard]] Outcome {
public:
    Outcome() = default;
    Outcome(T value) : m_value(std::move(value)) {} // NOLINT(google-explicit-constructor): success

    static Outcome failed(Failure failure, T partial = T{}) {
        Outcome outcome(std::move(partial));
        outcome.m_failure = std::move(failure);
        return outcome;
    }

    bool ok() const { return !m_failure.has_value(); }
    explicit operator bool() const { return ok(); }
    const std::optional<Failure>& failure() const { return m_failure; }

    const T& value() const { return m_value; }
    T& value() { return m_value; }
    const T* operator->() const { return &m_value; }
    T* operator->() { return &m_value; }
    const T& operator*() const { return m_value; }
    T& operator*() { return m_value; }

    // Deleted by the language when T has no operator==.
    bool operator==(const Outcome&) const = default;

private:
    T m_value{};
    std::optional<Failure> m_failure;
};

// An operation that hands back nothing but whether it happened.
template <> class [[nodiscard]] Outcome<void> {
public:
    Outcome() = default; // success

    static Outcome failed(Failure failure) {
        Outcome outcome;
        outcome.m_failure = std::move(failure);
        return outcome;
    }

    bool ok() const { return !m_failure.has_value(); }
    explicit operator bool() const { return ok(); }
    const std::optional<Failure>& failure() const { return m_failure; }

    bool operator==(const Outcome&) const = default;

private:
    std::optional<Failure> m_failure;
};

} // namespace zemko
