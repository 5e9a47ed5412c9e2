// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The command line of cartilo-bilan:
//     cartilo-bilan [DOSSIER]          the overview's window on a folder
//     cartilo-bilan --csv [DOSSIER]    the class table as CSV on standard output, no window
// Without a folder, the scores folder of the family's ini file is read.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct TLigneCommande
{
    bool csv = false;
    bool aide = false;
    QString dossier;
    // Set when the arguments make no sense; the program then stops with status 2.
    QString erreur;
};

// `arguments` without the program's name.
TLigneCommande AnalyserLigneCommande(const QStringList& arguments);

QString TexteAide();

// The folder named on the command line, else the family's scores folder, read without writing.
QString DossierAOuvrir(const TLigneCommande& ligne);

// What the CSV mode wrote.
struct TSortieCsv
{
    int statut = 0;
    QByteArray sortie;
    QString erreurs;
};

class TLecteurClasse;

// Reads `dossier` and gives the CSV of all its pupils in name order, or status 1 and a French
// message when the folder cannot be read. Unreadable files are listed in `erreurs`, status 0.
TSortieCsv ProduireCsv(const QString& dossier);
// The same with the reader of the folder.
TSortieCsv ProduireCsv(TLecteurClasse& lecteur);
