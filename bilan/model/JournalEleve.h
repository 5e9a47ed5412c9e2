// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a pupil's run journal adds to the class overview.

#include "Classe.h"

#include <QString>
#include <QStringList>

struct TLectureJournal;

// Adds the journal's runs to `eleve`: each theme's best result and last run, the history and the
// count of each kind of error. Returns the French reasons of what could not be read.
QStringList AppliquerJournal(const TLectureJournal& journal, TEleve& eleve);
