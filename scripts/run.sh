#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, builds Zemko and starts it.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing
# A user's build only warns: a newer compiler's new warning must not stop the program.
build -DZEMKO_WERROR=OFF
exec "$BUILD_DIR/bin/zemko" "$@"
