#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fills a folder with a class of N pupils for measures on the share (standard library only).

    remplir_classe.py FOLDER N [RUNS]

Each pupil gets a score file with the eight Cartilo themes and a journal of RUNS runs (20 by
default), drawn from a fixed seed so that two measures read the same class.
"""
import os
import random
import struct
import sys

EN_TETE = ("horodatage;programme;theme;mode;niveau;score;"
           + ";".join(f"q{i}_cible;q{i}_essais;q{i}_passee;q{i}_erreurs" for i in range(1, 6)))
THEMES = ["CARTI1", "CARTI2", "CARTI3", "CARTI4", "CARTI1Lu", "CARTI2Lu", "CARTI3Lu", "CARTI4Lu"]
CLASSES = ["CM1", "CM2", "6A", "6B"]


def texte(valeur, capacite):
    octets = valeur.encode("cp850")
    return bytes([len(octets)]) + octets + b"\0" * (capacite - len(octets))


def fiche(nom, prenom, classe):
    return texte(nom, 20) + texte(prenom, 20) + texte(classe, 10)


def ligne(theme, essais, resultat):
    return texte(theme, 8) + texte("CARTILO", 8) + struct.pack("<HH", essais, resultat)


def seance(hasard, jour, theme):
    mode = "lire" if theme.endswith("Lu") else "marquer"
    champs = [f"2026-{9 + jour // 28:02d}-{1 + jour % 28:02d}T10:{hasard.randrange(60):02d}:00",
              "CARTILO", theme, mode, theme[5], str(hasard.randrange(0, 101, 4))]
    for _ in range(5):
        erreurs = hasard.choice(["", "", "inversion", "signe_x", "unite"])
        champs += [f"{hasard.randrange(-6, 7)} {hasard.randrange(-6, 7)}",
                   str(1 + (erreurs != "")), "0", erreurs]
    return ";".join(champs)


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    dossier, nombre = sys.argv[1], int(sys.argv[2])
    seances = int(sys.argv[3]) if len(sys.argv) == 4 else 20
    hasard = random.Random(2026)
    os.makedirs(dossier, exist_ok=True)
    for i in range(nombre):
        code = f"E{i:05d}"
        octets = fiche(f"NOM{i:05d}", f"Prenom{i}", CLASSES[i % len(CLASSES)])
        for theme in THEMES:
            octets += ligne(theme, hasard.randrange(1, 20), hasard.randrange(0, 101))
        with open(os.path.join(dossier, code + ".sco"), "wb") as fichier:
            fichier.write(octets)
        lignes = [seance(hasard, k, hasard.choice(THEMES)) for k in range(seances)]
        with open(os.path.join(dossier, code + ".jnl"), "wb") as fichier:
            fichier.write(("\n".join([EN_TETE] + lignes) + "\n").encode("utf-8"))


if __name__ == "__main__":
    main()
