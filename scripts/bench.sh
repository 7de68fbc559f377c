#!/usr/bin/env bash
# Builds the benchmarks in release mode (in build-bench/, apart from the everyday build) and runs
# them. Each benchmark prints our time, the bare baseline's time and their ratio from one
# interleaved run. Extra arguments go to Google Benchmark (e.g. --benchmark_filter=Store).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing
BENCH_DIR=${BENCH_DIR:-"$ROOT/build-bench"}
cmake -S "$ROOT" -B "$BENCH_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BENCH_DIR" --parallel "${BENCH_JOBS:-$(nproc)}" --target zemko_bench
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
exec "$BENCH_DIR/bench-bin/zemko_bench" --benchmark_counters_tabular=true "$@"
