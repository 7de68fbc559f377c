#pragma once

// Our operation and the bare work it cannot do without, measured in one run: every iteration
// runs both, alternating which goes first so that a slow spell of the machine falls on both
// alike. The benchmark's time is ours; the counters give ours, the bare baseline's and their
// ratio, each the mean over the iterations.

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace zemko::bench {

inline void sideBySide(benchmark::State& state, const std::function<void()>& ours,
                       const std::function<void()>& bare) {
    using Clock = std::chrono::steady_clock;
    double oursTotal = 0;
    double bareTotal = 0;
    bool oursFirst = true;
    auto timed = [](const std::function<void()>& work) {
        const auto start = Clock::now();
        work();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    for (auto _ : state) {
        double o = 0;
        double b = 0;
        if (oursFirst) {
            o = timed(ours);
            b = timed(bare);
        } else {
            b = timed(bare);
            o = timed(ours);
        }
        oursFirst = !oursFirst;
        oursTotal += o;
        bareTotal += b;
        state.SetIterationTime(o);
    }
    const double n =
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["ours_ms"] = oursTotal / n * 1000.0;
    state.counters["bare_ms"] = bareTotal / n * 1000.0;
    state.counters["ratio"] = bareTotal > 0 ? oursTotal / bareTotal : 0.0;
}

} // namespace zemko::bench
