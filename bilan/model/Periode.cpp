// SPDX-License-Identifier: GPL-3.0-or-later
#include "Periode.h"

#include "JournalEleve.h"

#include <algorithm>

// Turns a named period into a start date and narrows a pupil to the runs from that start on.
// PremierJourPeriode gives the day, DebutPeriode its first instant, and EleveSurPeriode rebuilds
// the journal's totals from the runs kept. An empty optional means no lower bound all along this
// path.
std::optional<QDate> PremierJourPeriode(TPeriode periode, QDate aujourdhui)
{
    switch (periode) {
    case TPeriode::Tout:
        return std::nullopt;
    // A Wednesday moves back 1 - 3 = -2 days and a Sunday 1 - 7 = -6, so both land on the Monday
    // of their week.
    case TPeriode::Semaine:
        // dayOfWeek() is 1 on Monday.
        return aujourdhui.addDays(1 - aujourdhui.dayOfWeek());
    case TPeriode::Mois:
        return QDate(aujourdhui.year(), aujourdhui.month(), 1);
    case TPeriode::Rentree: {
        // In March 2027 the school year began in September 2026; in October 2026 it began that
        // same September.
        const int annee =
            aujourdhui.month() >= MoisRentree ? aujourdhui.year() : aujourdhui.year() - 1;
        return QDate(annee, MoisRentree, 1);
    }
    }
    return std::nullopt;
}

std::optional<QDateTime> DebutPeriode(TPeriode periode, QDate aujourdhui)
{
    const std::optional<QDate> jour = PremierJourPeriode(periode, aujourdhui);
    if (!jour)
        return std::nullopt;
    return jour->startOfDay();
}

QString NomPeriode(TPeriode periode)
{
    switch (periode) {
    case TPeriode::Tout:
        return QStringLiteral("tout");
    case TPeriode::Semaine:
        return QStringLiteral("cette semaine");
    case TPeriode::Mois:
        return QStringLiteral("ce mois-ci");
    case TPeriode::Rentree:
        return QStringLiteral("depuis la rentrée");
    }
    return {};
}

std::optional<TPeriode> PeriodeDuMot(const QString& mot)
{
    if (mot == QLatin1String("tout"))
        return TPeriode::Tout;
    if (mot == QLatin1String("semaine"))
        return TPeriode::Semaine;
    if (mot == QLatin1String("mois"))
        return TPeriode::Mois;
    if (mot == QLatin1String("rentree"))
        return TPeriode::Rentree;
    return std::nullopt;
}

TEleve EleveSurPeriode(const TEleve& eleve, const std::optional<QDateTime>& debut)
{
    if (!debut)
        return eleve;
    TEleve vu = eleve;
    // Everything drawn from the journal is emptied first, because the loop below adds to it;
    // totals left from the full history would be counted twice.
    vu.seances.clear();
    vu.seancesOmises = 0;
    vu.reponses = 0;
    for (TCelluleTheme& cellule : vu.themes)
        cellule.oublierJournal();
    TComptesJournal comptes{};
    const THorodatage depuis = THorodatage::De(*debut);
    for (const TSeance& seance : eleve.seances) {
        // A run dated exactly at the start is kept.
        if (seance.horodatage < depuis)
            continue;
        vu.seances.append(seance);
        CumulerTheme(seance, vu);
        CumulerErreurs(seance, comptes, vu);
    }
    // Comes after the loop, once comptes covers all the kept runs.
    RangerErreurs(comptes, vu);
    // The runs left out when reading may belong to the period when the oldest kept one does.
    if (eleve.seancesOmises > 0 && !eleve.seances.isEmpty() &&
        eleve.seances.constFirst().horodatage >= depuis)
        vu.seancesOmises = eleve.seancesOmises;
    return vu;
}
