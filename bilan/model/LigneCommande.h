// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The command line of cartilo-bilan:
//     cartilo-bilan [DOSSIER]          the overview's window on a folder
//     cartilo-bilan --csv [--periode P] [DOSSIER]
//                                      the class table as CSV on standard output, no window
//     cartilo-bilan --fiches FICHIER.pdf [--niveau N] [--mode marquer|lire] [--questions K]
//                   [--graine G] [--eleves CODE,...|--classe C] [--corriges-a-la-fin]
//                   [--periode P] [DOSSIER]
//                                      worksheets as a PDF, no window
//     cartilo-bilan --parents FICHIER.pdf [--eleves CODE,...|--classe C] [--periode P] [DOSSIER]
//                                      a page for each pupil's parents as a PDF, no window
//     cartilo-bilan --importer LISTE [--appliquer] [DOSSIER]
//                                      the import's preview of a class list; with --appliquer,
//                                      the new pupils' files are created
//     cartilo-bilan --cartes FICHIER.pdf [DOSSIER]
//                                      the pupils' code cards and the class list sheet as PDF
//     cartilo-bilan --fusionner GARDE FUSIONNE [DOSSIER]
//     cartilo-bilan --archiver CODE [DOSSIER]
//     cartilo-bilan --retablir CODE [DOSSIER]
//                                      merge two pupils, archive one, bring one back
//     cartilo-bilan --reglages [--coach oui|non] [--niveau N] [--mode marquer|lire] [DOSSIER]
//                                      the class's settings for Cartilo, set by the options given
// Without a folder, the scores folder of the family's ini file is read. The period P (semaine,
// mois, rentree, tout) chooses the journal's runs, as in the window; tout by default.

#include "Periode.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <scores/store/ReglagesClasse.h>

// What the worksheet options ask for.
struct TOptionsFiches
{
    // The PDF to write; empty when no sheets are asked for.
    QString fichier;
    int niveau = 1;
    bool lecture = false;
    int questions = 8;
    std::optional<quint32> graine;
    // Codes of the pupils; empty with `classe`, or for every pupil of the folder.
    QStringList eleves;
    std::optional<QString> classe;
    bool corrigesALaFin = false;
    // The parents' pages to write, for the same pupils; empty when none are asked for.
    QString parents;
};

struct TLigneCommande
{
    bool csv = false;
    bool aide = false;
    bool version = false;
    // The class list to import, and whether to create the files.
    QString importer;
    bool appliquer = false;
    // The PDF file of the code cards.
    QString cartes;
    // The pupil kept and the one merged into it; the pupil to archive; the one to bring back.
    QString fusionGarde;
    QString fusionFusionne;
    QString archiver;
    QString retablir;
    // The class's settings: shown, and first set where the options give them.
    bool reglages = false;
    TValeursCartilo reglagesVoulus;
    QString dossier;
    TOptionsFiches fiches;
    // The runs of the journals the CSV, the sheets and the parents' pages are drawn from.
    TPeriode periode = TPeriode::Tout;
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
struct TFichierIllisible;

// Reads `dossier` and gives the CSV of all its pupils in name order, or status 1 and a French
// message when the folder cannot be read. Unreadable files are listed in `erreurs`, status 0.
// `debut` is the first instant of the period the journals' runs are taken from, or nothing for
// every run.
TSortieCsv ProduireCsv(const QString& dossier, const std::optional<QDateTime>& debut = {});
// The same with the reader of the folder.
TSortieCsv ProduireCsv(TLecteurClasse& lecteur, const std::optional<QDateTime>& debut = {});

// The program's name, as its messages on standard error begin.
inline const QString NomProgrammeBilan = QStringLiteral("cartilo-bilan");

// One line on standard error per file the overview could not read, its name made visible.
QString LignesIllisibles(const QList<TFichierIllisible>& illisibles);

// The import's preview on standard output («;»-separated lines); with `appliquer`, the files of
// the new pupils are created. Status 1 when some lines could not be read (the others are still
// applied) or the list cannot be read at all.
TSortieCsv ProduireImport(const QString& liste, const QString& dossier, bool appliquer);

// Writes the code cards of every pupil of `dossier` to the PDF file `pdf`. Status 1 when the
// file cannot be written.
TSortieCsv ProduireCartes(const QString& pdf, const QString& dossier);
