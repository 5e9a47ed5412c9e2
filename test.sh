#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Cartilo and runs every test, without a display. Extra arguments go to ctest
# (e.g. ./test.sh -R plane). ./test.sh --sanitize [ctest arguments] does the same in its own
# build folder (build-sanitize/) under AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer: any finding fails the test.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
build_dir=${CARTILO_BUILD_DIR:-"$root/build"}
# The benchmarks are built with the tests (never run by them), so that they keep compiling.
export CARTILO_BENCH=${CARTILO_BENCH:-ON}
if [ "${1:-}" = --sanitize ]; then
    shift
    build_dir+=-sanitize
    export CARTILO_SANITIZE=ON
    export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1
    export LSAN_OPTIONS=suppressions=$root/tests/sanitize/lsan.supp
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
CARTILO_BUILD_DIR=$build_dir "$root/scripts/build.sh"
cd "$build_dir"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" "$@"
