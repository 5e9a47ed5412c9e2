// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The worksheets of a print run: one sheet per pupil asked for (or one sheet of the level alone
// when there is none), the i-th with the seed of the run plus i, written as one PDF. Used by the
// command line and by the window.

#include <QDate>
#include <QList>
#include <QString>
#include <bilan/model/FicheExercices.h>
#include <bilan/model/LigneCommande.h>
#include <bilan/model/Periode.h>

// The sheets for `eleves` in the order given, as `demande` asks, its seed being the run's.
QList<TFiche> ComposerFiches(const QList<const TEleve*>& eleves, const TDemandeFiche& demande,
                             const QDate& date);

// A seed from the system's source of entropy, for a run whose seed is not given.
quint32 GraineAuHasard();

// Whether `chemin` lies in the scores folder `dossier`, where nothing may be written.
bool DansLeDossier(const QString& chemin, const QString& dossier);

struct TSortieFiches
{
    int statut = 0;
    // What was written, for standard output.
    QString message;
    // Why nothing was written, for standard error.
    QString erreurs;
};

// Reads `dossier` and writes the parents' pages the options ask for (`options.parents`), from the
// journals' runs of `periode` up to `date`.
TSortieFiches ProduirePagesParents(const TOptionsFiches& options, const QString& dossier,
                                   const QDate& date, TPeriode periode = TPeriode::Tout);

// Reads `dossier` and writes the sheets the options ask for, aimed at the errors of `periode`.
TSortieFiches ProduireFiches(const TOptionsFiches& options, const QString& dossier,
                             const QDate& date, TPeriode periode = TPeriode::Tout);
