#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds Cartilo into build/ (or $CARTILO_BUILD_DIR); CARTILO_SANITIZE=ON builds
# it under the address and undefined-behaviour sanitizers; CARTILO_WERROR=ON fails on a warning;
# CARTILO_BENCH=ON builds the benchmarks too (unset: the build folder keeps its choice, off at first).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${CARTILO_BUILD_DIR:-"$root/build"}
"$root/scripts/deps.sh"
bench=()
[ -n "${CARTILO_BENCH:-}" ] && bench=(-DCARTILO_BENCH="$CARTILO_BENCH")
cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo} \
    -DCARTILO_SANITIZE=${CARTILO_SANITIZE:-OFF} -DCARTILO_WERROR=${CARTILO_WERROR:-OFF} \
    "${bench[@]}" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
