#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the class overview and a recorded run on the school's share of scripts/partage.sh, for
# a developer to rerun by hand (root, after a build; never run by the tests):
#
#   tests/partage/mesurer.sh [--eleves N] [--delai MS] [--cache S] [--fois K] [--coeurs LISTE]
#
# It mounts the share (MS ms a call, default 5; S seconds of client cache, default 1), fills the
# server's folder with N pupils (default 900) and prints, each measured K times (default 3):
#   csv-froid-s    the time of `cartilo-bilan --csv` on the first machine, just after the class
#                  was written on the server (the client meets every file for the first time);
#   csv-s          the same, the files known to the client;
#   cat-s          every file of the class read by a plain parallel cat through the same mount,
#                  the floor of the mount, and the ratio of the mean csv-s to it;
#   fenetre-s      the time of the window to its first full table (bench_bilan_fenetre, under
#                  Xvfb or offscreen);
#   appels/eleve   file-system calls of `cartilo-bilan --csv` per pupil, through the share without
#                  client cache (strace -f -c), beyond those of a class of 100 pupils;
#   appels/run     file-system calls of a recorded run (first, and a later one) and whether it
#                  lists a folder (enregistreur_partage under strace).
# --coeurs pins the programs to those CPUs (taskset -c, e.g. 0,1 as on CI).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=${CARTILO_BUILD_DIR:-"$root/build"}
eleves=900 delai=5 cache=1 fois=3 coeurs=
while [ $# -gt 0 ]; do
    case $1 in
    --eleves) eleves=$2 ;;
    --delai) delai=$2 ;;
    --cache) cache=$2 ;;
    --fois) fois=$2 ;;
    --coeurs) coeurs=$2 ;;
    *)
        sed -n 's/^#   //p' "$0" >&2
        exit 2
        ;;
    esac
    shift 2
done
[ "$(id -u)" -eq 0 ] || {
    echo "mesurer.sh: needs root, as scripts/partage.sh" >&2
    exit 1
}
bilan=$build_dir/app/bilan/cartilo-bilan
enregistreur=$build_dir/tests/partage/enregistreur_partage
fenetre=$build_dir/bench/bench_bilan_fenetre
rig=$(mktemp -d /tmp/cartilo-mesure.XXXXXX)
trap '"$root/scripts/partage.sh" demonter "$rig"; rm -rf "$rig"' EXIT
epingler=()
[ -z "$coeurs" ] || epingler=(taskset -c "$coeurs")

# The class is written on the server's own disk, then read through the machines.
monter() {
    "$root/scripts/partage.sh" monter "$rig" --delai "$1" --cache "$2" | head -1
}
poste=$(monter "$delai" "$cache")
python3 "$root/tests/partage/remplir_classe.py" "$rig/serveur" "$eleves"
echo "eleves $eleves, delai ${delai} ms, cache ${cache} s${coeurs:+, coeurs $coeurs}"

duree() {
    local debut fin
    debut=$(date +%s.%N)
    "$@" >/dev/null
    fin=$(date +%s.%N)
    echo "$fin - $debut" | bc
}
# The client meets every file for the first time: said apart, as a teacher's first look.
echo "csv-froid-s $(duree env -u DISPLAY "${epingler[@]}" "$bilan" --csv "$poste")"
somme=0
for _ in $(seq "$fois"); do
    temps=$(duree env -u DISPLAY "${epingler[@]}" "$bilan" --csv "$poste")
    somme=$(echo "$somme + $temps" | bc)
    echo "csv-s $temps"
done
# The floor of the mount: every file of the class read by a plain parallel cat.
plancher=$(duree sh -c "find '$poste' -maxdepth 1 -type f -print0 | xargs -0 -P 48 -n 10 cat")
echo "cat-s $plancher"
echo "ratio csv/cat $(echo "scale=2; $somme / $fois / $plancher" | bc)"
if [ -x "$fenetre" ]; then
    for _ in $(seq "$fois"); do
        QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "${epingler[@]}" "$fenetre" "$poste" 2>/dev/null
    done
fi

# Calls are counted without client cache: every one reaches the share.
"$root/scripts/partage.sh" demonter "$rig"
poste=$(monter 0 0)
appels() {
    # strace -c's total line: seconds, usecs/call, calls, errors, "total".
    awk '$NF == "total" { print $4 }' "$1"
}
strace -f -c -e trace=%file,%desc -o "$rig/csv.trace" "${epingler[@]}" "$bilan" --csv "$poste" \
    >/dev/null
total=$(appels "$rig/csv.trace")
# What any start costs (libraries, every reader's thread), from a smaller class of the share: more
# pupils than threads, so that the difference is the pupils' own calls.
temoin=100
python3 "$root/tests/partage/remplir_classe.py" "$rig/serveur/temoin" "$temoin"
strace -f -c -e trace=%file,%desc -o "$rig/temoin.trace" "${epingler[@]}" "$bilan" --csv \
    "$poste/temoin" >/dev/null
demarrage=$(appels "$rig/temoin.trace")
echo "appels/eleve $(echo "scale=2; ($total - $demarrage) / ($eleves - $temoin)" | bc)" \
    "($total en tout, $demarrage pour les $temoin élèves du témoin)"

code=MESURE1
cp "$rig/serveur/E00000.sco" "$rig/serveur/$code.sco"
strace -f -e trace=file,desc -o "$rig/run.trace" "$enregistreur" "$poste" "$code" 2 >/dev/null
awk '/cartilo-enregistrement-debut/ { tour++; n[tour] = 0; dedans = 1; next }
     /cartilo-enregistrement-fin/ { dedans = 0; next }
     dedans && !/resumed>/ && !/\+\+\+ exited/ {
         n[tour]++
         if (/getdents|O_DIRECTORY/) liste[tour] = 1
     }
     END {
         for (t = 1; t <= tour; t++)
             printf "appels/run %s %d%s\n", (t == 1 ? "premier" : "suivant"), n[t],
                    (liste[t] ? ", liste le dossier" : ", sans liste")
     }' "$rig/run.trace"
