#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy (the root .clang-tidy) on every source file of the project, through the build's
# compile_commands.json (build/ or $CARTILO_BUILD_DIR: build first). Fails on any finding.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${CARTILO_BUILD_DIR:-"$root/build"}
if ! command -v run-clang-tidy >/dev/null; then
    echo "tidy: run-clang-tidy is missing: sudo apt-get install clang-tidy" >&2
    exit 1
fi
if [ ! -f "$build_dir/compile_commands.json" ]; then
    echo "tidy: no $build_dir/compile_commands.json: run ./test.sh once" >&2
    exit 1
fi
mapfile -t sources < <(cd "$root" && git ls-files '*.cpp')
cd "$root"
run-clang-tidy -quiet -p "$build_dir" -j "$(nproc)" "${sources[@]/#/$root/}"
