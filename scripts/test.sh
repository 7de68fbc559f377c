#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, builds everything and runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing
# A folder of its own: its flags differ from run.sh's, and one build folder configured both ways
# would be rebuilt from scratch by each in turn.
BUILD_DIR=${BUILD_DIR:-"$ROOT/build-test"}
# Warnings are errors here (and in CI, which runs this script), not in run.sh; Qt's and our
# assertions stay on, so that a fault they catch fails a test instead of passing unseen.
configure "$BUILD_DIR" -DZEMKO_WERROR=ON -DZEMKO_ASSERTS=ON
build "$BUILD_DIR"
cd "$BUILD_DIR"
status=0
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 600 || status=$?
"$ROOT/scripts/skipped_tests.sh" "$BUILD_DIR"
exit "$status"
