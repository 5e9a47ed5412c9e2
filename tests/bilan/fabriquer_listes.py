#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the class lists of tests/bilan/listes/, each in the encoding and layout of a real export:
python3 tests/bilan/fabriquer_listes.py"""
import pathlib

ICI = pathlib.Path(__file__).resolve().parent / "listes"

# The primary schools' pupil-database export with «Libellé classe» and «INE», in Windows-1252,
# header cells with stray spaces, one line without a first name, one blank line.
BASE_ELEVES = (
    "Nom élève ; Nom d'usage;Prénom élève;Date naissance;Sexe;INE;Niveau;Libellé classe;"
    "Identifiant classe\r\n"
    "MARTIN;;Zoé;01/02/2016;F;100000001AA;CM1;CM1 A;1234\r\n"
    "DE LA ROCHEFOUCAULD-LIANCOURT;;Marie-Éléonore;02/03/2016;F;100000002AA;CM1;CM1 A;1234\r\n"
    "DUPONT;;;03/04/2016;M;100000003AA;CM1;CM1 A;1234\r\n"
    "\r\n"
    "LEGRAND;PETIT;Jules;04/05/2016;M;100000004AA;CM1;CM1 A;1234\r\n"
    "ŒUVRE;;Noël;05/06/2016;M;100000005AA;CM1;CM1 A;1234\r\n"
)

# The other version of the export: «Classe», «Nom d'usage», no INE, in UTF-8 with a byte order
# mark and a comma as separator.
BASE_ELEVES_CLASSE = (
    "\ufeffNom élève,Nom d’usage,Prénom élève,Deuxième prénom,Date naissance,Sexe,Niveau,Cycle,"
    "Regroupement,Classe,Etat\n"
    "MARTIN,,Zoé,Anne,01/02/2016,FEMININ,CM1,3,,CM1 A,Définitif\n"
    "\"BERNARD, dite Nana\",,Léa,,01/02/2016,FEMININ,CM1,3,,CM1 A,Définitif\n"
)

# A teacher's spreadsheet: tab-separated, ISO-8859-15 (œ), columns in its own order.
TABLEUR = (
    "Classe\tPrénom\tNom\n"
    "CM2\tCœline\tLEFÈVRE\n"
    "CM2\tSimon\tÉTIENNE\n"
    "CM2\tAnaïs\n"
)

# The lower-secondary export of pupils without addresses, in ISO-8859-15: a pupil who left (exit
# date), a usage name, a group beside the division, a pupil without a division.
SIECLE = """<?xml version="1.0" encoding="ISO-8859-15"?>
<BEE_ELEVES VERSION="3.1">
<PARAMETRES>
<UAJ>0000000A</UAJ>
<ANNEE_SCOLAIRE>2026</ANNEE_SCOLAIRE>
</PARAMETRES>
<DONNEES>
<ELEVES>
<ELEVE ELEVE_ID="501" ELENOET="1">
<ID_NATIONAL>200000001BB</ID_NATIONAL>
<NOM_DE_FAMILLE>BŒUF</NOM_DE_FAMILLE>
<PRENOM>Chloé</PRENOM>
<DATE_NAISS>01/02/2014</DATE_NAISS>
<SCOLARITE_AN_DERNIER><CODE_RNE>0999999Z</CODE_RNE></SCOLARITE_AN_DERNIER>
</ELEVE>
<ELEVE ELEVE_ID="502" ELENOET="2">
<ID_NATIONAL>200000002BB</ID_NATIONAL>
<NOM_DE_FAMILLE>DURAND</NOM_DE_FAMILLE>
<NOM_USAGE>MOREAU</NOM_USAGE>
<PRENOM>Léo</PRENOM>
</ELEVE>
<ELEVE ELEVE_ID="503" ELENOET="3">
<NOM_DE_FAMILLE>PARTI</NOM_DE_FAMILLE>
<PRENOM>Paul</PRENOM>
<DATE_SORTIE>01/10/2026</DATE_SORTIE>
</ELEVE>
<ELEVE ELEVE_ID="504" ELENOET="4">
<NOM_DE_FAMILLE>SANSCLASSE</NOM_DE_FAMILLE>
<PRENOM>Inès</PRENOM>
</ELEVE>
</ELEVES>
<STRUCTURES>
<STRUCTURES_ELEVE ELEVE_ID="501">
<STRUCTURE><CODE_STRUCTURE>LATIN</CODE_STRUCTURE><TYPE_STRUCTURE>G</TYPE_STRUCTURE></STRUCTURE>
<STRUCTURE><CODE_STRUCTURE>6A</CODE_STRUCTURE><TYPE_STRUCTURE>D</TYPE_STRUCTURE></STRUCTURE>
</STRUCTURES_ELEVE>
<STRUCTURES_ELEVE ELEVE_ID="502">
<STRUCTURE><CODE_STRUCTURE>6B</CODE_STRUCTURE><TYPE_STRUCTURE>D</TYPE_STRUCTURE></STRUCTURE>
</STRUCTURES_ELEVE>
<STRUCTURES_ELEVE ELEVE_ID="503">
<STRUCTURE><CODE_STRUCTURE>6B</CODE_STRUCTURE><TYPE_STRUCTURE>D</TYPE_STRUCTURE></STRUCTURE>
</STRUCTURES_ELEVE>
</STRUCTURES>
</DONNEES>
</BEE_ELEVES>
"""

LISTES = {
    "base-eleves.csv": (BASE_ELEVES, "windows-1252"),
    "base-eleves-classe.csv": (BASE_ELEVES_CLASSE, "utf-8"),
    "tableur.txt": (TABLEUR, "iso-8859-15"),
    "ElevesSansAdresses.xml": (SIECLE, "iso-8859-15"),
}

if __name__ == "__main__":
    ICI.mkdir(exist_ok=True)
    for nom, (texte, codage) in LISTES.items():
        (ICI / nom).write_bytes(texte.encode(codage))
