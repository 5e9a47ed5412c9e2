// SPDX-License-Identifier: GPL-3.0-or-later
#include "GenreErreur.h"

#include <cmath>
#include <iterator>

namespace {

// Sorts an answer into one kind of error by running exact comparisons in a fixed order, and
// converts kinds to and from their stored codes and French labels. ClasserClic and ClasserCouple
// both go through ClasserErreur, the click being rounded to the level's grid first, and both turn
// AucuneErreur into Autre. The table Descriptions serves the code, the label and the reverse
// lookup.
constexpr double DemiPas = 0.5;
constexpr double PasEntier = 1.0;

struct TDescription
{
    TGenreErreur genre;
    const char* code;
    const char* libelle;
};

// One row per kind: the codes are written in journals and must never change.
const TDescription Descriptions[] = {
    {TGenreErreur::AucuneErreur, "aucune", "aucune erreur"},
    {TGenreErreur::InversionCoordonnees, "inversion", "inverse abscisse et ordonnée"},
    {TGenreErreur::SigneAbscisse, "signe_x", "se trompe de signe pour l'abscisse"},
    {TGenreErreur::SigneOrdonnee, "signe_y", "se trompe de signe pour l'ordonnée"},
    {TGenreErreur::DeuxSignes, "deux_signes", "se trompe des deux signes"},
    {TGenreErreur::Axe, "axe", "place sur l'autre axe un point d'un axe"},
    {TGenreErreur::DemiUnite, "demi", "se trompe d'une demi-unité"},
    {TGenreErreur::UneUnite, "unite", "se trompe d'une unité"},
    {TGenreErreur::Origine, "origine", "compte les graduations à partir de 1"},
    {TGenreErreur::UneCoordonnee, "une_coordonnee", "ne trouve qu'une des deux coordonnées"},
    {TGenreErreur::Autre, "autre", "autre erreur"},
    {TGenreErreur::Ecriture, "ecriture", "couple mal écrit"},
};

// Compares the count only: a kind added without its row stops the build, but the order of the rows
// has to be kept by hand, and Ecriture has to stay the last kind.
static_assert(std::size(Descriptions) == std::size_t(TGenreErreur::Ecriture) + 1,
              "one description per kind, in the enumeration's order");

const TDescription& Description(TGenreErreur genre)
{
    // The kind's value is used directly as the row index, so genre must be one of the declared
    // kinds.
    return Descriptions[std::size_t(genre)];
}

// Right on one axis and off by exactly ecart on the other.
bool EcartSurUnAxe(double dx, double dy, double ecart)
{
    // Exact equality works because whole numbers and halves, and their differences, have exact
    // binary forms: target 2.5 answered 3 gives exactly 0.5.
    return (std::fabs(dx) == ecart && dy == 0.0) || (dx == 0.0 && std::fabs(dy) == ecart);
}

// The target is on exactly one axis and the answer on the other one, away from the origin.
bool SurLAutreAxe(double cibleX, double cibleY, double reponseX, double reponseY)
{
    const bool cibleSurAxeX = cibleY == 0.0 && cibleX != 0.0;
    const bool cibleSurAxeY = cibleX == 0.0 && cibleY != 0.0;
    return (cibleSurAxeX && reponseX == 0.0 && reponseY != 0.0) ||
           (cibleSurAxeY && reponseY == 0.0 && reponseX != 0.0);
}

// One unit further from the origin than a coordinate that is not 0.
bool UneUniteDePlusLoin(double cible, double reponse)
{
    // copysign gives the step the target's sign, so 2 expects 3 and -2 expects -3.
    return cible != 0.0 && reponse == cible + std::copysign(PasEntier, cible);
}

// Right on one axis and off by more than one unit on the other.
bool UneSeuleCoordonnee(double dx, double dy)
{
    return (dx == 0.0 && std::fabs(dy) > PasEntier) || (dy == 0.0 && std::fabs(dx) > PasEntier);
}

} // namespace

TGenreErreur ClasserErreur(double cibleX, double cibleY, double reponseX, double reponseY)
{
    if (reponseX == cibleX && reponseY == cibleY)
        return TGenreErreur::AucuneErreur;
    // Tested before the signs: target (3, -3) answered (-3, 3) fits both an inversion and two
    // wrong signs, and counts as an inversion.
    if (reponseX == cibleY && reponseY == cibleX)
        return TGenreErreur::InversionCoordonnees;
    // Zero equals its own negation, so a target coordinate of 0 is kept from counting as a wrong
    // sign.
    const bool xOppose = cibleX != 0.0 && reponseX == -cibleX;
    const bool yOppose = cibleY != 0.0 && reponseY == -cibleY;
    if (xOppose && reponseY == cibleY)
        return TGenreErreur::SigneAbscisse;
    if (yOppose && reponseX == cibleX)
        return TGenreErreur::SigneOrdonnee;
    if (xOppose && yOppose)
        return TGenreErreur::DeuxSignes;
    // Target (3, 0) answered (0, 2) ends here; (0, 3) has already returned as an inversion and
    // (-3, 0) as a sign error.
    if (SurLAutreAxe(cibleX, cibleY, reponseX, reponseY))
        return TGenreErreur::Axe;
    // Sign errors are gone by now: target (0.5, 2) answered (-0.5, 2) is one unit off but never
    // reaches the distance tests.
    const double dx = reponseX - cibleX;
    const double dy = reponseY - cibleY;
    if (EcartSurUnAxe(dx, dy, DemiPas))
        return TGenreErreur::DemiUnite;
    if (EcartSurUnAxe(dx, dy, PasEntier))
        return TGenreErreur::UneUnite;
    if (UneUniteDePlusLoin(cibleX, reponseX) && UneUniteDePlusLoin(cibleY, reponseY))
        return TGenreErreur::Origine;
    // Target (2, 3) answered (2, 5) ends here, while (4, 5) is wrong on both axes and falls
    // through to Autre.
    if (UneSeuleCoordonnee(dx, dy))
        return TGenreErreur::UneCoordonnee;
    return TGenreErreur::Autre;
}

double PasDuNiveau(int niveau)
{
    return niveau == 2 || niveau == 4 ? DemiPas : PasEntier;
}

// Counts the steps, rounds the count and scales it back: 2.3 with a step of 0.5 gives 4.6, then 5,
// then 2.5. The step must not be 0.
double AlignerSurPas(double valeur, double pas)
{
    // + 0.0 turns a -0 into 0, so a snapped click never reads «-0».
    return std::round(valeur / pas) * pas + 0.0;
}

TGenreErreur ClasserClic(double cibleX, double cibleY, double clicX, double clicY, int niveau)
{
    const double pas = PasDuNiveau(niveau);
    const TGenreErreur genre =
        ClasserErreur(cibleX, cibleY, AlignerSurPas(clicX, pas), AlignerSurPas(clicY, pas));
    return genre == TGenreErreur::AucuneErreur ? TGenreErreur::Autre : genre;
}

TGenreErreur ClasserCouple(double cibleX, double cibleY, double reponseX, double reponseY)
{
    const TGenreErreur genre = ClasserErreur(cibleX, cibleY, reponseX, reponseY);
    return genre == TGenreErreur::AucuneErreur ? TGenreErreur::Autre : genre;
}

QString CodeGenreErreur(TGenreErreur genre)
{
    return QLatin1String(Description(genre).code);
}

std::optional<TGenreErreur> GenreDepuisCode(const QString& code)
{
    // The match is exact, case included.
    for (const TDescription& d : Descriptions)
        if (code == QLatin1String(d.code))
            return d.genre;
    return std::nullopt;
}

TGenreErreur GenreLuDepuisCode(const QString& code)
{
    return GenreDepuisCode(code).value_or(TGenreErreur::Autre);
}

QString LibelleGenreErreur(TGenreErreur genre)
{
    // The labels hold accented letters and need UTF-8 decoding, whereas the codes are plain ASCII
    // and can be read as Latin-1.
    return QString::fromUtf8(Description(genre).libelle);
}
