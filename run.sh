#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Cartilo and starts it. Extra arguments go to the program (e.g. ./run.sh /2 DUPONT).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/build.sh"
exec "${CARTILO_BUILD_DIR:-"$root/build"}/app/cartilo" "$@"
