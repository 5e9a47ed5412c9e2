#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Cartilo needs to build, run and test, when they are missing.
# As root it runs apt-get; otherwise it prints the exact command and stops. --fuzz adds what the
# fuzz targets need, --lint the format and tidy checks, --deb the package's tools, --partage
# what the tests on a Samba share need (scripts/partage.sh).
set -euo pipefail

packages=(
    build-essential cmake
    qt6-base-dev qt6-base-dev-tools libgl-dev
    qt6-charts-dev libqt6opengl6-dev
    qt6-translations-l10n libxcb1-dev pkgconf
    fonts-dejavu-core
    xvfb xauth xdotool openbox
    poppler-utils
    appstream desktop-file-utils
    poppler-utils
)
# The benchmarks (CARTILO_BENCH=ON, as ./test.sh builds them): Google Benchmark.
[ "${CARTILO_BENCH:-OFF}" = ON ] && packages+=(libbenchmark-dev)
for option in "$@"; do
    case "$option" in
    # scripts/fuzz.sh: clang with its libFuzzer.
    --fuzz) packages+=(clang-14 libclang-rt-14-dev) ;;
    # .ci/run's format and tidy checks.
    --lint) packages+=(clang-format clang-tidy) ;;
    # scripts/deb.sh: the Debian package's tools.
    --deb) packages+=(dpkg-dev debhelper fakeroot lintian) ;;
    # The share tests: a Samba server on 127.0.0.1, its FUSE client, a delaying passthrough of
    # our own (built against libfuse3) and strace to count the file-system calls.
    --partage) packages+=(samba smbnetfs fuse3 libfuse3-dev strace iproute2) ;;
    *)
        echo "deps: unknown option $option" >&2
        exit 2
        ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

command_line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
    echo "Cartilo needs these Debian packages. Install them with:" >&2
    echo "  sudo apt-get update && sudo $command_line" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
$command_line
