// SPDX-License-Identifier: GPL-3.0-or-later
#include "Niveaux.h"

#include <cmath>

namespace {
// Describes each level's coordinates by a count, a step and a minimum, from which both the random
// draw and the full list are computed, so the two always agree.
struct TValeurs
{
    int nombre;
    double pas;
    double minimum;
};

TValeurs ValeursDe(int niveau)
{
    constexpr double entier = 1.0;
    constexpr double demi = 0.5;
    constexpr double bas = -6.0;
    switch (niveau) {
    case 1:
        return {7, entier, 0.0};
    case 2:
        return {14, demi, 0.0};
    case 3:
        return {13, entier, bas};
    default:
        return {26, demi, bas};
    }
}
} // namespace

double CoordonneeDuNiveau(int niveau, double r)
{
    const TValeurs v = ValeursDe(niveau);
    // floor gives an index from 0 to nombre - 1 as long as r stays below 1: at level 2, r = 0.5
    // gives index 7, hence 3.5.
    return v.minimum + std::floor(r * v.nombre) * v.pas;
}

QList<double> ValeursDuNiveau(int niveau)
{
    const TValeurs v = ValeursDe(niveau);
    QList<double> valeurs;
    valeurs.reserve(v.nombre);
    for (int k = 0; k < v.nombre; ++k)
        valeurs << v.minimum + k * v.pas;
    return valeurs;
}

bool NiveauSigne(int niveau)
{
    return ValeursDe(niveau).minimum < 0;
}
