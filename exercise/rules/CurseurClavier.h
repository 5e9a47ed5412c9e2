// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Collaborateurs.h"

#include <QString>

// The keyboard cursor of marking mode: a point of the map that the arrow keys move by the level's
// step (one unit, or half a unit at the levels of halves), or by five units with Shift, and that
// never leaves the part of the map the pupil sees. It stays on the points of its step (PasDuNiveau
// of the level), so it can land exactly on every target of the level.
class TCurseurClavier
{
public:
    static constexpr double GrandPas = 5.0;

    // Changes the step and goes back to the origin.
    void DefinirPas(double pas);
    // The world rectangle the cursor may reach; the cursor is brought back inside at once.
    void DefinirLimites(double xmin, double xmax, double ymin, double ymax);
    // To the origin (or the nearest reachable point when the origin is out of view).
    void Remettre();
    // dx, dy: -1, 0 or 1 (y upwards); `grand`: five units instead of one step.
    void Deplacer(int dx, int dy, bool grand);

    double X() const { return m_x; }
    double Y() const { return m_y; }
    double Pas() const { return m_pas; }
    // «Curseur : ( 2,5 ; -1 )»
    QString Texte() const;

private:
    struct TIntervalle
    {
        double bas = 0.0;
        double haut = 0.0;
    };

    TIntervalle SurLePas(double bas, double haut) const;
    static double Borner(double valeur, const TIntervalle& intervalle);
    void Borner();

    double m_pas = 1.0;
    // Set wide until the map gives its own: no reachable point is refused before.
    double m_xmin = -1e9, m_xmax = 1e9, m_ymin = -1e9, m_ymax = 1e9;
    double m_x = 0.0;
    double m_y = 0.0;
};

// A rectangle of the world: what the map shows, or what the cursor may reach.
struct TBornesMonde
{
    double xmin = 0.0;
    double xmax = 0.0;
    double ymin = 0.0;
    double ymax = 0.0;
};

// The part of a map of `largeur` by `hauteur` pixels showing `monde` that the cursor may reach:
// its outermost points of half a unit (the finest step) whose pixel `carte` puts on the map.
TBornesMonde BornesVues(const TConversionCarte& carte, const TBornesMonde& monde, int largeur,
                        int hauteur);

// The map as a screen reader names it, from the whole units it shows:
// «Carte : abscisses de -28 à 28, ordonnées de -16 à 16».
QString NomAccessibleCarte(double xmin, double xmax, double ymin, double ymax);
