// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The period the overview looks at: the runs the journals date are kept or left out by it, and
// every summary drawn from the journal (best results, errors, positions, sheets, parents' pages)
// is computed again from the runs of the period. The day is always given, never read here.

#include "Classe.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

enum class TPeriode
{
    Tout,
    Semaine,
    Mois,
    Rentree
};

// The month the school year begins.
inline constexpr int MoisRentree = 9;

// The first day of the period that contains `aujourdhui`, or nothing for Tout.
std::optional<QDate> PremierJourPeriode(TPeriode periode, QDate aujourdhui);

// The first instant of the period in local time, or nothing for Tout.
std::optional<QDateTime> DebutPeriode(TPeriode periode, QDate aujourdhui);

// The French name shown in the window and printed on the pages.
QString NomPeriode(TPeriode periode);

// The word of the command line (semaine, mois, rentree, tout), or nothing.
std::optional<TPeriode> PeriodeDuMot(const QString& mot);

// The pupil as seen over the runs from `debut` on: the history, the themes' best results and last
// runs, the errors and the answers from the kept runs of the period. The score lines are left as
// they are. Without a start, the pupil as read.
TEleve EleveSurPeriode(const TEleve& eleve, const std::optional<QDateTime>& debut);
