#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package (debian/) with dpkg-buildpackage -us -uc -b and leaves
# cartilo_<version>_<architecture>.deb, with its .changes, .buildinfo and debug symbols, in dist/.
# It installs the tools and build dependencies it needs, as scripts/deps.sh does: as root with
# apt-get, otherwise it prints the exact command and stops. The package is built in a copy of the
# tree, so that the build leaves nothing in it but dist/.
#   scripts/deb.sh            without the tests (./test.sh runs them all)
#   scripts/deb.sh --check    with a quick part of the tests, as a Debian build machine would
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dist=$root/dist
options=(nocheck)
profiles=(-Pnocheck)
apt_profiles=(--build-profiles=nocheck)
if [ "${1:-}" = --check ]; then
    options=()
    profiles=()
    apt_profiles=()
fi

"$root/scripts/deps.sh" --deb
if ! (cd "$root" && dpkg-checkbuilddeps "${profiles[@]}" >/dev/null 2>&1); then
    command_line="apt-get build-dep -y ${apt_profiles[*]} $root"
    if [ "$(id -u)" -ne 0 ]; then
        echo "The package needs its build dependencies. Install them with:" >&2
        echo "  sudo apt-get update && sudo $command_line" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    $command_line
fi

staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
mkdir "$staging/cartilo"
tar -C "$root" --exclude=./.git --exclude='./build*' --exclude=./dist --exclude=./.cache \
    -cf - . | tar -C "$staging/cartilo" -xf -
(
    cd "$staging/cartilo"
    DEB_BUILD_OPTIONS="${options[*]} ${DEB_BUILD_OPTIONS:-}" \
        dpkg-buildpackage -us -uc -b "${profiles[@]}" --jobs-try="$(nproc)"
)
mkdir -p "$dist"
rm -f "$dist"/cartilo_* "$dist"/cartilo-dbgsym_*
mv "$staging"/cartilo_* "$staging"/cartilo-dbgsym_* "$dist"/
ls "$dist"/cartilo_*.deb
