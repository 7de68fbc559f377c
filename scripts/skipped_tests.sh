#!/usr/bin/env bash
# Lists the tests of the last ctest run in build dir $1 that skipped, each with the reason it gave,
# and their count, so a skip is never silent in a run that reports 100% passed.
set -euo pipefail
log="$1/Testing/Temporary/LastTest.log"
[[ -f "$log" ]] || exit 0
awk '
    /^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name); reason = ""; next }
    want_reason { reason = $0; want_reason = 0; next }
    /: Skipped$/ { want_reason = 1; next }
    /^\[  SKIPPED \] / && name != "" && !(name in seen) {
        seen[name] = 1; order[++n] = name; why[name] = (reason == "" ? "(no reason given)" : reason)
    }
    END {
        if (n == 0) { print "Skipped tests: none."; exit }
        printf "Skipped tests: %d\n", n
        for (i = 1; i <= n; ++i) printf "  %s: %s\n", order[i], why[order[i]]
    }
' "$log"
