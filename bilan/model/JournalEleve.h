// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a pupil's run journal adds to the class overview.

#include "Classe.h"

#include <QString>
#include <QStringList>

struct TLectureJournal;

// Reads the journal at `chemin` into `eleve`, without keeping its questions: each theme's best
// result and last run, the history and the count of each kind of error. Whether the journal was
// there and read, and its damaged lines, are in the result (its `lignes` stay empty).
TLectureJournal LireJournalEleve(const QString& chemin, TEleve& eleve);

// The French reasons of what could not be read of a journal.
QStringList RaisonsJournal(const TLectureJournal& journal);
