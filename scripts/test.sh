#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, builds everything and runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing
# Warnings are errors here (and in CI, which runs this script), not in run.sh.
build -DZEMKO_WERROR=ON
cd "$BUILD_DIR"
status=0
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 600 || status=$?
"$ROOT/scripts/skipped_tests.sh" "$BUILD_DIR"
exit "$status"
