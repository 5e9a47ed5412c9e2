// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a pupil's run journal adds to the class overview.

#include "Classe.h"

#include <QString>
#include <QStringList>

struct TLectureJournal;

// The runs of a pupil that the history keeps, the most recent ones: decades of daily practice,
// and a bound on the memory that a journal of any size takes.
inline constexpr qsizetype SeancesGardees = 10000;

// Reads the journal at `chemin` into `eleve`, without keeping its questions: each theme's best
// result and last run and the count of each kind of error, over every run; the history, over the
// last SeancesGardees runs. Whether the journal was there and read, and its damaged lines, are in
// the result (its `lignes` stay empty).
TLectureJournal LireJournalEleve(const QString& chemin, TEleve& eleve);

// The French reasons of what could not be read of a journal.
QStringList RaisonsJournal(const TLectureJournal& journal);

// What the history leaves out, in French, or nothing when it shows every run.
QString RemarqueHistorique(const TEleve& eleve);
