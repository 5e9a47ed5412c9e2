#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A school's share on this machine, to measure and test Cartilo on it by hand (and for the share
# tests): a Samba server on 127.0.0.1 sharing DIR/serveur, reached by two classroom machines,
# each a mount of Debian's FUSE SMB client smbnetfs, and above each a passthrough that adds a
# delay to every file-system operation, as a far server would.
#
#   scripts/partage.sh monter DIR [--delai MS] [--cache S] [--garde PID]
#   scripts/partage.sh demonter DIR
#
# monter prints the two machines' scores folders, DIR/poste1 and DIR/poste2 (the share as each
# machine sees it, MS milliseconds a call, default 0); S is how long the delaying layer lets the
# kernel keep names and file status (default 0: every call reaches the share). With --garde the
# share is taken down by itself once process PID has ended, whatever it ended of. demonter
# unmounts everything and stops the server; it also clears what a killed run left in DIR.
# The server and its clients run in a network namespace of their own, so they use no port of the
# machine. Needs root (scripts/deps.sh --partage installs the packages) and the build's
# delaying passthrough (tests/partage/ralentir, or $CARTILO_RALENTIR).
set -Eeuo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${CARTILO_BUILD_DIR:-"$root/build"}
ralentir=${CARTILO_RALENTIR:-"$build_dir/tests/partage/ralentir"}
share=cartilo
# How long to wait for a server or a mount to come up.
attente_max_s=20
# Requests the delaying layer answers at once: a server answers many clients, each with many
# requests in flight (libfuse would answer 10 at a time).
en_vol=${CARTILO_PARTAGE_EN_VOL:-64}

usage() {
    sed -n 's/^#   //p' "$0" >&2
    exit 2
}

demonter_tout() {
    local dir=$1
    for point in "$dir/poste1" "$dir/poste2" "$dir/smb1" "$dir/smb2"; do
        if mountpoint -q "$point" 2>/dev/null; then
            fusermount3 -u -z "$point" 2>/dev/null || umount -l "$point" 2>/dev/null || true
        fi
    done
    if [ -f "$dir/reseau.pid" ] && [ -f "$dir/reseau.ns" ]; then
        local reseau
        reseau=$(cat "$dir/reseau.ns")
        # Only the share's own network, never this one: its holder, smbd and smbnetfs, by their id.
        if [ -n "$reseau" ] && [ "$reseau" != "$(readlink /proc/self/ns/net)" ]; then
            for processus in /proc/[0-9]*; do
                [ "$(readlink "$processus/ns/net" 2>/dev/null)" = "$reseau" ] || continue
                case $(cat "$processus/comm" 2>/dev/null) in
                smbd* | smbnetfs* | sleep | *cleanupd) kill "${processus#/proc/}" 2>/dev/null || true ;;
                esac
            done
        fi
    fi
    rm -f "$dir/reseau.pid" "$dir/reseau.ns"
}

# The network namespace of process $1 once it has left ours.
reseau_a_part() {
    local ns
    ns=$(readlink "/proc/$1/ns/net" 2>/dev/null) && [ "$ns" != "$(readlink /proc/self/ns/net)" ]
}

attendre() {
    local description=$1
    shift
    local fin=$((SECONDS + attente_max_s))
    until "$@"; do
        if [ "$SECONDS" -ge "$fin" ]; then
            echo "partage.sh: $description did not come up within ${attente_max_s} s" >&2
            return 1
        fi
        sleep 0.1
    done
}

ecrire_configuration() {
    local dir=$1
    mkdir -p "$dir/samba"/{private,lock,state,cache,run,ncalrpc} "$dir/serveur"
    chmod 0777 "$dir/serveur"
    cat >"$dir/samba/smb.conf" <<EOF
[global]
    server role = standalone server
    interfaces = lo
    bind interfaces only = yes
    disable netbios = yes
    smb ports = 445
    map to guest = Bad User
    guest account = $(id -un)
    private dir = $dir/samba/private
    lock directory = $dir/samba/lock
    state directory = $dir/samba/state
    cache directory = $dir/samba/cache
    pid directory = $dir/samba/run
    ncalrpc dir = $dir/samba/ncalrpc
    log file = $dir/samba/log.smbd
    load printers = no
    printing = bsd
    printcap name = /dev/null
    disable spoolss = yes
[$share]
    path = $dir/serveur
    read only = no
    guest ok = yes
    guest only = yes
EOF
    for poste in 1 2; do
        local maison=$dir/client$poste/.smb
        mkdir -p "$maison"
        cat >"$maison/smb.conf" <<EOF
[global]
    client min protocol = SMB2
EOF
        cat >"$maison/smbnetfs.conf" <<EOF
auth "guest" ""
host 127.0.0.1 visible=true
smb_query_browsers "false"
EOF
        chmod 0600 "$maison/smbnetfs.conf"
    done
}

monter() {
    local dir=$1 delai=$2 cache=$3 garde=$4
    [ "$(id -u)" -eq 0 ] || {
        echo "partage.sh: needs root (a network namespace, smbd and FUSE mounts)" >&2
        exit 1
    }
    for outil in smbd smbnetfs fusermount3 unshare nsenter ip; do
        command -v "$outil" >/dev/null || {
            echo "partage.sh: $outil is missing: run scripts/deps.sh --partage" >&2
            exit 1
        }
    done
    [ -x "$ralentir" ] || {
        echo "partage.sh: $ralentir is missing: build the project first" >&2
        exit 1
    }
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    demonter_tout "$dir"
    ecrire_configuration "$dir"
    # Whatever stops the setting up takes down what is up already.
    trap 'demonter_tout "$dir"' ERR
    trap 'demonter_tout "$dir"; exit 1' INT TERM
    # A network of our own holding only its loopback: port 445 there is ours alone.
    setsid unshare --net sh -c 'ip link set lo up && exec sleep infinity' </dev/null \
        >/dev/null 2>&1 &
    local reseau=$!
    echo "$reseau" >"$dir/reseau.pid"
    attendre "the network namespace" reseau_a_part "$reseau"
    readlink "/proc/$reseau/ns/net" >"$dir/reseau.ns"
    attendre "its loopback" nsenter -t "$reseau" -n ip -o link show lo up >/dev/null
    # In a session of its own: smbd ends by signalling its whole process group.
    setsid nsenter -t "$reseau" -n smbd --foreground --no-process-group -s "$dir/samba/smb.conf" \
        </dev/null >>"$dir/samba/log.smbd" 2>&1 &
    attendre "smbd" nsenter -t "$reseau" -n bash -c 'exec 3<>/dev/tcp/127.0.0.1/445' 2>/dev/null
    for poste in 1 2; do
        mkdir -p "$dir/smb$poste" "$dir/poste$poste"
        HOME=$dir/client$poste nsenter -t "$reseau" -n smbnetfs "$dir/smb$poste" \
            -o "config=$dir/client$poste/.smb/smbnetfs.conf,use_libsecret=false,log_file=$dir/client$poste/smbnetfs.log" \
            </dev/null >/dev/null 2>&1
        local dossier=$dir/smb$poste/127.0.0.1/$share
        attendre "the share on machine $poste" test -d "$dossier"
        "$ralentir" "$dossier" "$dir/poste$poste" -o "delai=$delai,cache=$cache,max_threads=$en_vol"
        attendre "the delaying layer on machine $poste" mountpoint -q "$dir/poste$poste"
    done
    trap - ERR INT TERM
    if [ -n "$garde" ]; then
        # Takes the share down once the process it guards is gone, even if it was killed.
        # shellcheck disable=SC2016 # expanded by the inner shell
        setsid bash -c 'while kill -0 "$1" 2>/dev/null; do sleep 1; done; "$2" demonter "$3"' \
            garde "$garde" "$root/scripts/partage.sh" "$dir" </dev/null >/dev/null 2>&1 &
    fi
    echo "$dir/poste1"
    echo "$dir/poste2"
}

[ $# -ge 2 ] || usage
action=$1
dir=$2
shift 2
case $action in
monter)
    delai=0 cache=0 garde=
    while [ $# -gt 0 ]; do
        case $1 in
        --delai) delai=$2 ;;
        --cache) cache=$2 ;;
        --garde) garde=$2 ;;
        *) usage ;;
        esac
        shift 2
    done
    monter "$dir" "$delai" "$cache" "$garde"
    ;;
demonter)
    [ -d "$dir" ] && demonter_tout "$(cd "$dir" && pwd)"
    ;;
*) usage ;;
esac
