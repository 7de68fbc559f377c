#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, builds Zemko and starts it.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing
build
exec "$BUILD_DIR/bin/zemko" "$@"
