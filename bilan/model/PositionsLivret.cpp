// SPDX-License-Identifier: GPL-3.0-or-later
#include "PositionsLivret.h"

#include <algorithm>
#include <exercise/rules/ThemesCartilo.h>

namespace {
// Places a pupil on the report's scale for one skill, and words both the skill and the position. A
// skill is a single number that holds two choices: 0 to 2 are marking, 3 to 5 reading, and the
// remainder by 3 gives the kind of numbers. PositionDe filters the runs through
// ThemeDeLaCompetence, counts them, then picks the position.
constexpr int GenresDeNombres = 3;
const char* const Nombres[GenresDeNombres] = {"entiers", "demis", "relatifs"};
constexpr int NiveauDemis = 2;

bool Lecture(int competence)
{
    return competence >= GenresDeNombres;
}

int GenreDeNombres(int competence)
{
    return competence % GenresDeNombres;
}
} // namespace

QString LibelleCompetence(int competence)
{
    // Skill 4 is reading, as 4 >= 3, with remainder 1, so it gives «Lire demis».
    return QStringLiteral("%1 %2").arg(Lecture(competence) ? QStringLiteral("Lire")
                                                           : QStringLiteral("Marquer"),
                                       QLatin1String(Nombres[GenreDeNombres(competence)]));
}

bool ThemeDeLaCompetence(int theme, int competence)
{
    const TThemeCartilo& t = ThemesCartilo().at(std::size_t(theme));
    if (t.lecture != Lecture(competence))
        return false;
    switch (GenreDeNombres(competence)) {
    case 0:
        return t.niveau == 1;
    case 1:
        return t.niveau == NiveauDemis;
    default:
        return t.niveau > NiveauDemis;
    }
}

TPositionEleve PositionDe(const TEleve& eleve, int competence)
{
    TPositionEleve p;
    for (const TSeance& seance : eleve.seances) {
        // The negative theme is ruled out before the call, which would turn it into a huge index.
        if (!seance.terminee || seance.theme < 0 || !ThemeDeLaCompetence(seance.theme, competence))
            continue;
        ++p.terminees;
        // Each comparison adds 0 or 1. A run at 92 counts both here and as excellent, so reussies
        // includes the excellent runs.
        p.reussies += seance.score >= NoteDeReussite;
        p.excellentes += seance.score >= ScoreDepasse;
        p.meilleure = std::max(p.meilleure, int(seance.score));
    }
    // Tested from the highest position down, so the first match wins. Scores 92, 80 and 40 give
    // one excellent and two passed runs, hence Atteint; a single 92 is only PartiellementAtteint,
    // since the higher steps need several runs.
    if (p.terminees == 0)
        p.position = TPositionLivret::NonEvaluee;
    else if (p.excellentes >= MissionsDepasse)
        p.position = TPositionLivret::Depasse;
    else if (p.reussies >= MissionsAtteint)
        p.position = TPositionLivret::Atteint;
    else if (p.reussies == 1 || p.meilleure >= ScorePartiel)
        p.position = TPositionLivret::PartiellementAtteint;
    else
        p.position = TPositionLivret::NonAtteint;
    return p;
}

QString TextePosition(TPositionLivret position)
{
    switch (position) {
    case TPositionLivret::NonAtteint:
        return QStringLiteral("non atteint");
    case TPositionLivret::PartiellementAtteint:
        return QStringLiteral("partiellement atteint");
    case TPositionLivret::Atteint:
        return QStringLiteral("atteint");
    case TPositionLivret::Depasse:
        return QStringLiteral("dépassé");
    default:
        return QStringLiteral("—");
    }
}

QString TexteAppui(const TPositionEleve& position)
{
    if (position.terminees == 0)
        return QStringLiteral("aucune mission terminée");
    return QStringLiteral("%1 sur %2 à %3 ou plus")
        .arg(position.reussies)
        .arg(position.terminees)
        .arg(NoteDeReussite);
}
