// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A position on the school report's four-step scale for each skill (marking or reading, with
// whole numbers, halves or signed numbers), from the journal's finished runs of the skill's
// themes:
//   dépassé                at least 3 finished runs at 90 or more;
//   atteint                at least 2 finished runs at or above the pass mark (76);
//   partiellement atteint  1 finished run at or above the pass mark, or a best finished run of
//                          50 or more;
//   non atteint            finished runs, all below 50;
// and no position without a finished run. A run is finished when its fifth question was reached
// and answered.

#include "Classe.h"

#include <QString>

inline constexpr int NombreCompetences = 6;
inline constexpr int ScoreDepasse = 90;
inline constexpr int ScorePartiel = 50;
inline constexpr int MissionsAtteint = 2;
inline constexpr int MissionsDepasse = 3;

enum class TPositionLivret
{
    NonEvaluee,
    NonAtteint,
    PartiellementAtteint,
    Atteint,
    Depasse
};

// What a position rests on.
struct TPositionEleve
{
    TPositionLivret position = TPositionLivret::NonEvaluee;
    int terminees = 0;
    // At or above the pass mark.
    int reussies = 0;
    // At ScoreDepasse or more.
    int excellentes = 0;
    int meilleure = -1;
};

// «Marquer entiers», «Lire relatifs»: column headers.
QString LibelleCompetence(int competence);
// Whether a theme (a position in ThemesCartilo()) trains the skill: whole numbers are level 1,
// halves level 2, signed numbers levels 3 and 4.
bool ThemeDeLaCompetence(int theme, int competence);

TPositionEleve PositionDe(const TEleve& eleve, int competence);

// «non atteint», «partiellement atteint», «atteint», «dépassé»; «—» without a position.
QString TextePosition(TPositionLivret position);
// «2 sur 3 à 76 ou plus»: the runs it rests on.
QString TexteAppui(const TPositionEleve& position);
