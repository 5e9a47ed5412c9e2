// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Finding the scores folder through the family's ini file "quorvel.ini".

#include <QString>

// The Quorvel folder, home of "quorvel.ini" and last fallback scores folder: the environment
// variable QUORVEL_WINDIR, else the per-user data folder followed by "/quorvel".
QString DossierQuorvel();

// The full path of "quorvel.ini".
QString CheminFichierIni();

// Sets `dossierScores` from the ini file ("Scores", else "Dossier" plus "EXER6", else the
// Quorvel folder) and writes it back under "Scores". Throws ErreurFichier when the ini file
// cannot be written.
void ChercherDossierScores(QString& dossierScores);

// The folder that ChercherDossierScores would find, without a trailing separator, for programs
// that only read the register: the ini file is never written.
QString LireDossierScores();

// Sets `dossierScores` to `valeur` without its trailing separator and writes it to the ini file;
// does nothing when `valeur` is the current folder.
void ChangerDossierScores(QString& dossierScores, const QString& valeur);
