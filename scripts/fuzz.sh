#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The fuzz targets of tests/fuzz/, built with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/ (or $CARTILO_FUZZ_BUILD_DIR).
#   scripts/fuzz.sh                   replays each target over its committed corpus
#   scripts/fuzz.sh <target> <seconds> fuzzes one target (scores, ini, codepage, journal, bilan, liste, fusion or reglages) on one core;
#                                     new inputs go to build-fuzz/corpus/<target>/, a finding to
#                                     build-fuzz/findings/<target>/ (copy the small useful ones
#                                     into tests/fuzz/corpus/<target>/ to keep them)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${CARTILO_FUZZ_BUILD_DIR:-"$root/build-fuzz"}
targets=(scores ini codepage journal bilan liste fusion reglages)
"$root/scripts/deps.sh" --fuzz
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DCARTILO_FUZZ=ON >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" --target "${targets[@]/#/fuzz_}"
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The targets write their files in a temporary folder: in memory, a file's sync costs nothing.
[ -w /dev/shm ] && export TMPDIR=/dev/shm

if [ $# -eq 0 ]; then
    cd "$build_dir"
    exec ctest --output-on-failure -R '^fuzz_'
fi

target=$1
seconds=${2:?"usage: scripts/fuzz.sh [<target> <seconds>]"}
if [[ ! " ${targets[*]} " =~ " $target " ]]; then
    echo "Unknown fuzz target '$target': one of ${targets[*]}." >&2
    exit 2
fi
mkdir -p "$build_dir/corpus/$target" "$build_dir/findings/$target"
exec "$build_dir/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build_dir/findings/$target/" \
    "$build_dir/corpus/$target" "$root/tests/fuzz/corpus/$target"
