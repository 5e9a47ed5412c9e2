// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Finding the scores folder through the family's ini files: the account's own "quorvel.ini" and
// the system-wide one that gives every account its defaults.

#include "EmplacementsIni.h"
#include "FichierIni.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Where the scores folder in use came from.
enum class TSourceDossier
{
    // The account's "quorvel.ini" names it ("Scores", or "Dossier" plus "EXER6").
    Compte,
    // The account's file names no folder and the system-wide file does.
    Systeme,
    // Neither names one: the Quorvel folder.
    Defaut,
};

struct TDossierTrouve
{
    // Without a trailing separator.
    QString dossier;
    TSourceDossier source = TSourceDossier::Defaut;
    // The key that named it ("Scores" or "Dossier"); empty for the Quorvel folder.
    QString cle;
    // The ini file that named it; empty for the Quorvel folder.
    QString fichier;
    // The bytes to keep under "Scores" in the account's file (only for the account's own value).
    std::optional<QByteArray> octets;
};

// The folder the ini files name: the account's "Scores", else its "Dossier" plus "EXER6"; else
// the same two keys of the system-wide file; else the Quorvel folder. Writes nothing.
TDossierTrouve TrouverDossierScores();

// Sets `dossierScores` as TrouverDossierScores finds it and, unless it came from the system-wide
// file, writes it back under "Scores" of the account's file (untouched when already so). Throws
// ErreurFichier when the ini file cannot be written.
void ChercherDossierScores(QString& dossierScores);

// The folder that ChercherDossierScores would find, without a trailing separator, for programs
// that only read the register: the ini file is never written.
QString LireDossierScores();

// Sets `dossierScores` to `valeur` without its trailing separator and writes it to the account's
// ini file; does nothing when `valeur` is the current folder.
void ChangerDossierScores(QString& dossierScores, const QString& valeur);
