// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The coaching sentences shown to the pupil after a wrong try, when the teacher turned coaching
// on: plain French for a child, built from the kind of error (GenreErreur.h). No window.

#include "GenreErreur.h"

#include <QString>

// What went wrong, in one sentence; empty when the kind tells nothing to the pupil.
QString PhraseGenreErreur(TGenreErreur genre);

// After a wrong click: where it was, on the level's step, and what went wrong when it is known.
// «Tu as cliqué au point ( 3 ; -2 ).\nVérifie le signe de l'ordonnée.»
QString ConseilClic(double cibleX, double cibleY, double clicX, double clicY, int niveau);

// After a wrong pair of coordinates (reading mode).
QString ConseilCouple(double cibleX, double cibleY, double reponseX, double reponseY);

// After a typed answer that is not a pair of numbers (reading mode).
QString ConseilEcriture();

// With the skip message: where the right point was.
QString ConseilSolution(double cibleX, double cibleY, bool modeLecture);

// The message, then the advice on a line of its own; the message alone without advice.
QString AvecConseil(const QString& message, const QString& conseil);
