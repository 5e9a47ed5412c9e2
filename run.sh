#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Cartilo and starts it. Extra arguments go to the program (e.g. ./run.sh /2 DUPONT).
# The build's messages go to standard error, so that standard output is the program's alone
# (.ci/run checks `./run.sh --version`).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/build.sh" >&2
exec "${CARTILO_BUILD_DIR:-"$root/build"}/app/cartilo/cartilo" "$@"
