// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a pupil's run journal adds to the class overview.

#include "Classe.h"

#include <QString>
#include <QStringList>
#include <array>

struct TLectureJournal;

// The runs of a pupil that the history keeps, the most recent ones: decades of daily practice,
// and a bound on the memory that a journal of any size takes.
inline constexpr qsizetype SeancesGardees = 10000;

// Reads the journal at `chemin` into `eleve`, without keeping its questions: each theme's best
// result and last run and the count of each kind of error, over every run; the history, over the
// last SeancesGardees runs. Whether the journal was there and read, and its damaged lines, are in
// the result (its `lignes` stay empty).
TLectureJournal LireJournalEleve(const QString& chemin, TEleve& eleve);

// The counts of every kind of error over many runs.
using TComptesJournal = std::array<int, NombreGenresSeance>;

// What one run of a Cartilo theme adds to its theme's cell: the best result and the last run.
void CumulerTheme(const TSeance& seance, TEleve& eleve);
// What one run adds to the counts of errors and to the pupil's answers.
void CumulerErreurs(const TSeance& seance, TComptesJournal& comptes, TEleve& eleve);
// The pupil's errors from the counts, most frequent first.
void RangerErreurs(const TComptesJournal& comptes, TEleve& eleve);

// The French reasons of what could not be read of a journal.
QStringList RaisonsJournal(const TLectureJournal& journal);

// What the history leaves out, in French, or nothing when it shows every run.
QString RemarqueHistorique(const TEleve& eleve);
