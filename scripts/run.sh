#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, builds Zemko and starts it.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing
BUILD_DIR=${BUILD_DIR:-"$ROOT/build"}
# A user's build only warns: a newer compiler's new warning must not stop the program.
configure "$BUILD_DIR" -DZEMKO_WERROR=OFF
# Only what the program needs: zemko brings its lookup components, its data folder, the tool that
# makes that folder (with Japan Post's ken_all.zip beside it) and the Access reader's child program
# with it. The tests and benchmarks are left to test.sh and bench.sh, each in
# a folder of its own, so that neither undoes this build.
build "$BUILD_DIR" zemko
exec "$BUILD_DIR/bin/zemko" "$@"
