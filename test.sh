#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Cartilo and runs every test, without a display. Extra arguments go to ctest
# (e.g. ./test.sh -R plane).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/build.sh"
cd "${CARTILO_BUILD_DIR:-"$root/build"}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" "$@"
