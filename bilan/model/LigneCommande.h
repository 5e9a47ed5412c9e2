// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The command line of cartilo-bilan:
//     cartilo-bilan [DOSSIER]          the overview's window on a folder
//     cartilo-bilan --csv [DOSSIER]    the class table as CSV on standard output, no window
//     cartilo-bilan --importer LISTE [--appliquer] [DOSSIER]
//                                      the import's preview of a class list; with --appliquer,
//                                      the new pupils' files are created
//     cartilo-bilan --cartes FICHIER.pdf [DOSSIER]
//                                      the pupils' code cards and the class list sheet as PDF
// Without a folder, the scores folder of the family's ini file is read.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct TLigneCommande
{
    bool csv = false;
    bool aide = false;
    // The class list to import, and whether to create the files.
    QString importer;
    bool appliquer = false;
    // The PDF file of the code cards.
    QString cartes;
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

// Reads `dossier` and gives the CSV of all its pupils in name order, or status 1 and a French
// message when the folder cannot be read. Unreadable files are listed in `erreurs`, status 0.
TSortieCsv ProduireCsv(const QString& dossier);

// The import's preview on standard output («;»-separated lines); with `appliquer`, the files of
// the new pupils are created. Status 1 when some lines could not be read (the others are still
// applied) or the list cannot be read at all.
TSortieCsv ProduireImport(const QString& liste, const QString& dossier, bool appliquer);

// Writes the code cards of every pupil of `dossier` to the PDF file `pdf`. Status 1 when the
// file cannot be written.
TSortieCsv ProduireCartes(const QString& pdf, const QString& dossier);
