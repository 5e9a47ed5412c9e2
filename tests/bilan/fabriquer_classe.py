#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the class folder of the overview's tests into classe/ (standard library only).

The committed files are this script's output. The link the tests need is made at test time:
git and fresh clones handle links poorly.
"""
import os
import struct

ICI = os.path.join(os.path.dirname(os.path.abspath(__file__)), "classe")
EN_TETE = ("horodatage;programme;theme;mode;niveau;score;"
           + ";".join(f"q{i}_cible;q{i}_essais;q{i}_passee;q{i}_erreurs" for i in range(1, 6)))


def texte(valeur, capacite):
    octets = valeur.encode("cp850")
    assert len(octets) <= capacite
    return bytes([len(octets)]) + octets + b"\0" * (capacite - len(octets))


def fiche(nom, prenom, classe):
    return texte(nom, 20) + texte(prenom, 20) + texte(classe, 10)


def ligne(theme, programme, essais, resultat):
    return texte(theme, 8) + texte(programme, 8) + struct.pack("<HH", essais, resultat)


def run(horodatage, theme, score, questions):
    """questions: (target "x y", tries, skipped, [error codes]) for each question reached."""
    mode = "lire" if theme.endswith("Lu") else "marquer"
    niveau = theme[5]
    champs = [horodatage, "CARTILO", theme, mode, niveau, str(score)]
    for i in range(5):
        if i < len(questions):
            cible, essais, passee, erreurs = questions[i]
            champs += [cible, str(essais), str(passee), "|".join(erreurs)]
        else:
            champs += ["", "", "", ""]
    return ";".join(champs)


def juste(cible):
    return (cible, 1, 0, [])


def ecrire(nom, octets):
    with open(os.path.join(ICI, nom), "wb") as fichier:
        fichier.write(octets)


def journal(nom, lignes):
    ecrire(nom, ("\n".join([EN_TETE] + lignes) + "\n").encode("utf-8"))


def main():
    os.makedirs(ICI, exist_ok=True)
    for ancien in os.listdir(ICI):
        os.remove(os.path.join(ICI, ancien))

    # A pupil with a journal, and a line of another program of the family.
    ecrire("DUPONT.sco", fiche("DUPONT", "Jean", "CM2 A")
           + ligne("CARTI1", "CARTILO", 3, 84)
           + ligne("FRACT2", "FRACTIX", 4, 65)
           + ligne("CARTI2", "CARTILO", 2, 52)
           + ligne("CARTI1Lu", "CARTILO", 1, 100))
    journal("DUPONT.jnl", [
        run("2026-12-14T09:10:00", "CARTI1", 60,
            [("2 5", 3, 0, ["inversion", "inversion"]), juste("4 1"), juste("0 6"),
             ("3 2", 2, 0, ["inversion"]), ("6 0", 2, 0, ["unite"])]),
        run("2026-12-16T09:12:00", "CARTI1", 76,
            [juste("1 3"), ("5 2", 2, 0, ["inversion"]), juste("6 6"), juste("0 0"),
             ("2 4", 2, 0, ["unite"])]),
        run("2026-12-17T14:05:00", "CARTI2", 40,
            [("2.5 1", 7, 1, ["demi", "demi", "autre", "autre", "autre", "autre"]),
             juste("0.5 6"), ("4 3.5", 2, 0, ["demi"]), ("1 1", 4, 0, ["autre"] * 3)]),
        run("2026-12-18T10:30:00", "CARTI1Lu", 100,
            [juste("3 4"), juste("6 1"), juste("0 2"), juste("5 5"), juste("2 0")]),
        run("2026-12-21T09:00:00", "CARTI1", 84,
            [juste("4 4"), ("1 6", 2, 0, ["autre"]), juste("3 0"), juste("2 2"),
             ("5 1", 2, 0, ["unite"])]),
        run("2026-12-22T11:20:00", "CARTI2", 52,
            [juste("1.5 2"), ("3 0.5", 3, 0, ["demi", "demi"]), juste("6.5 4"),
             ("2 2.5", 4, 0, ["autre", "demi", "autre"]), ("0 5", 2, 0, ["autre"])]),
    ])

    # Accents in code page 850, a damaged journal line among good ones.
    ecrire("MARTIN.sco", fiche("MARTIN", "Léa", "CM2 B")
           + ligne("CARTI3", "CARTILO", 5, 92)
           + ligne("CARTI3Lu", "CARTILO", 2, 70))
    journal("MARTIN.jnl", [
        run("2026-12-15T13:45:00", "CARTI3", 92,
            [juste("-3 2"), ("4 -5", 2, 0, ["signe_y"]), juste("0 -6"), juste("6 3"),
             juste("-1 -1")]),
        run("2026-12-19T13:50:00", "CARTI3Lu", 58,
            [("-2 4", 3, 0, ["signe_x", "signe_x"]), ("5 -3", 2, 0, ["signe_y"]),
             ("-4 -4", 2, 0, ["deux_signes"]), juste("1 0"), ("0 -2", 3, 0, ["ecriture", "signe_y"])]),
        "2026-12-20T13:55:00;CARTILO;CARTI3Lu;lire;3;soixante-dix;;;;;;;;;;;;;;;;;;;;",
        run("2026-12-23T13:40:00", "CARTI3Lu", 70,
            [juste("2 -6"), ("-5 1", 2, 0, ["signe_x"]), juste("3 3"), ("6 -2", 2, 0, ["signe_y"]),
             juste("-6 0")]),
    ])

    # A lower-case file name, the pass mark's two sides, no journal.
    ecrire("lefevre.sco", fiche("LEFÈVRE", "Hélène", "CM2 A")
           + ligne("CARTI4", "CARTILO", 1, 75)
           + ligne("CARTI2", "CARTILO", 2, 76))

    # Registered, no result yet.
    ecrire("NOUVEAU.sco", fiche("NOUVEAU", "Zoé", "CM2 B"))

    # A line cut short at the end: the pupil is shown and the fragment reported.
    ecrire("BERNARD.sco", fiche("BERNARD", "Paul", "CM2 B")
           + ligne("CARTI1", "CARTILO", 2, 40) + b"\x06CART")

    # Damaged and foreign files.
    ecrire("ABIME.sco", fiche("ABIME", "Max", "CM2 A")[:30])
    ecrire("NOTES.sco", "Notes de la réunion de parents du 12 décembre : penser aux "
           "cahiers.\n".encode("utf-8"))
    journal("ORPHELIN.jnl", [run("2026-12-10T08:30:00", "CARTI1", 100,
                                 [juste("1 1"), juste("2 2"), juste("3 3"), juste("4 4"),
                                  juste("5 5")])])
    # Files of no interest to the overview.
    ecrire("quorvel.ini", b"[Installation]\r\nScores=.\r\n")
    ecrire("LISEZMOI.txt", "Dossier des scores de l'école.\n".encode("utf-8"))


if __name__ == "__main__":
    main()
