// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PlanModele.h"

#include <QString>

// What a setting asks of the control that owns the rules: a repaint of the whole control, and
// the text of a refused bound to show to the user.
struct TEffetReglage
{
    bool changement = false;
    QString refus;
};

// The property rules of the plane on top of its geometry: equal values do nothing, bounds are
// tested against the opposite bound, scales and steps that make no sense are ignored, and every
// accepted change asks for a repaint. The rules never reach the platform: each setter returns
// what its control has to do, so they run and are tested without a window.
class TPlanReglages : public TPlanModele
{
public:
    [[nodiscard]] TEffetReglage setAxes(TOptionAxes valeur);
    [[nodiscard]] TEffetReglage setAxesGradu(TOptionGradu valeur);
    [[nodiscard]] TEffetReglage setGrilleStyle(TOptionGrille valeur);
    [[nodiscard]] TEffetReglage setRepere(TOptionRepere valeur);
    void setOpCoord(bool valeur) { FOpCoord = valeur; }
    [[nodiscard]] TEffetReglage setXmin(double valeur);
    [[nodiscard]] TEffetReglage setXmax(double valeur);
    [[nodiscard]] TEffetReglage setYmin(double valeur);
    [[nodiscard]] TEffetReglage setYmax(double valeur);
    [[nodiscard]] TEffetReglage setPasGradu(double valeur);
    [[nodiscard]] TEffetReglage setPixelsPourX(double valeur);
    [[nodiscard]] TEffetReglage setPixelsPourY(double valeur);
    [[nodiscard]] TEffetReglage setFleche(qint16 valeur);
    void setPosPointAuto(bool valeur) { FPosPointAuto = valeur; }

    static QString MessageXmin();
    static QString MessageXmax();
    static QString MessageYmin();
    static QString MessageYmax();

private:
    template <typename T> static TEffetReglage ReglerSimple(T& champ, T valeur);
    TEffetReglage ReglerBorne(double& borne, double valeur, bool acceptee, const QString& message);
    TEffetReglage DeplacerBorneLibre(TEffetReglage (TPlanReglages::*setter)(double), double valeur);
};
