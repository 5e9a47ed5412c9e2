// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The values a level draws its targets from, shared by the exercise and by the printed sheets.

#include <QList>

// The coordinate a level gives for a uniform random number r in [0, 1): level 1 whole numbers
// 0 to 6, level 2 halves 0 to 6,5, level 3 whole numbers -6 to 6, level 4 (and any other) halves
// -6 to 6,5.
double CoordonneeDuNiveau(int niveau, double r);

// Every value CoordonneeDuNiveau can give for the level, in increasing order.
QList<double> ValeursDuNiveau(int niveau);

// Whether the level's values go below 0.
bool NiveauSigne(int niveau);
