// SPDX-License-Identifier: GPL-3.0-or-later
#include "CurseurClavier.h"

#include "NombresLocaux.h"

#include <algorithm>
#include <cmath>

namespace {
// The finest step of the cursor, at the levels of halves.
constexpr double GrainCurseur = 0.5;
// More than enough steps to go from a bound to the nearest point shown.
constexpr int PasDeBordMax = 4;
} // namespace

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

// PointVersPixel puts the right bound one column past the last and the top bound one row above
// the first, and rounds ties to even, so the edges are found by converting, not by formula.
TBornesMonde BornesVues(const TConversionCarte& carte, const TBornesMonde& monde, int largeur,
                        int hauteur)
{
    const auto colonne = [&carte](double x) {
        qint16 px = 0, py = 0;
        carte.PointVersPixel(x, 0.0, px, py);
        return int(px);
    };
    const auto rangee = [&carte](double y) {
        qint16 px = 0, py = 0;
        carte.PointVersPixel(0.0, y, px, py);
        return int(py);
    };
    TBornesMonde b{std::ceil(monde.xmin / GrainCurseur) * GrainCurseur,
                   std::floor(monde.xmax / GrainCurseur) * GrainCurseur,
                   std::ceil(monde.ymin / GrainCurseur) * GrainCurseur,
                   std::floor(monde.ymax / GrainCurseur) * GrainCurseur};
    for (int pas = 0; pas < PasDeBordMax; ++pas) {
        if (colonne(b.xmin) < 0)
            b.xmin += GrainCurseur;
        if (colonne(b.xmax) >= largeur)
            b.xmax -= GrainCurseur;
        if (rangee(b.ymin) >= hauteur)
            b.ymin += GrainCurseur;
        if (rangee(b.ymax) < 0)
            b.ymax -= GrainCurseur;
    }
    return b;
}

QString NomAccessibleCarte(double xmin, double xmax, double ymin, double ymax)
{
    const auto entier = [](double valeur) { return EcrireNombre(valeur + 0.0); };
    return QStringLiteral("Carte : abscisses de %1 à %2, ordonnées de %3 à %4")
        .arg(entier(std::ceil(xmin)), entier(std::floor(xmax)), entier(std::ceil(ymin)),
             entier(std::floor(ymax)));
}
