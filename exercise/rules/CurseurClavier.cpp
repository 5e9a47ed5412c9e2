// SPDX-License-Identifier: GPL-3.0-or-later
#include "CurseurClavier.h"

#include "NombresLocaux.h"

#include <algorithm>
#include <cmath>

void TCurseurClavier::DefinirPas(double pas)
{
    if (pas > 0.0)
        m_pas = pas;
    Remettre();
}

void TCurseurClavier::DefinirLimites(double xmin, double xmax, double ymin, double ymax)
{
    m_xmin = xmin;
    m_xmax = xmax;
    m_ymin = ymin;
    m_ymax = ymax;
    Borner();
}

void TCurseurClavier::Remettre()
{
    m_x = 0.0;
    m_y = 0.0;
    Borner();
}

void TCurseurClavier::Deplacer(int dx, int dy, bool grand)
{
    const double longueur = grand ? GrandPas : m_pas;
    m_x += std::clamp(dx, -1, 1) * longueur;
    m_y += std::clamp(dy, -1, 1) * longueur;
    Borner();
}

QString TCurseurClavier::Texte() const
{
    return QStringLiteral("Curseur : ") + TexteCouple(m_x, m_y);
}

// The multiples of the step that lie within [bas, haut]; an interval too narrow for any keeps
// the multiple nearest to its middle.
TCurseurClavier::TIntervalle TCurseurClavier::SurLePas(double bas, double haut) const
{
    TIntervalle intervalle{std::ceil(bas / m_pas) * m_pas, std::floor(haut / m_pas) * m_pas};
    if (intervalle.bas > intervalle.haut) {
        const double milieu = std::round((bas + haut) / 2 / m_pas) * m_pas;
        intervalle = {milieu, milieu};
    }
    return intervalle;
}

double TCurseurClavier::Borner(double valeur, const TIntervalle& intervalle)
{
    return std::clamp(valeur, intervalle.bas, intervalle.haut);
}

void TCurseurClavier::Borner()
{
    m_x = Borner(m_x, SurLePas(m_xmin, m_xmax));
    m_y = Borner(m_y, SurLePas(m_ymin, m_ymax));
    // No "-0" in the text.
    m_x += 0.0;
    m_y += 0.0;
}

QString NomAccessibleCarte(double xmin, double xmax, double ymin, double ymax)
{
    const auto entier = [](double valeur) { return EcrireNombre(valeur + 0.0); };
    return QStringLiteral("Carte : abscisses de %1 à %2, ordonnées de %3 à %4")
        .arg(entier(std::ceil(xmin)), entier(std::floor(xmax)), entier(std::ceil(ymin)),
             entier(std::floor(ymax)));
}
