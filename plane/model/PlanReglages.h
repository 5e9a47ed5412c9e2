// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PlanModele.h"

#include <QString>

// The property rules of the plane on top of its geometry: equal values do nothing, bounds are
// tested against the opposite bound, scales and steps that make no sense are ignored, and every
// accepted change asks for a repaint. The platform is reached through two hooks only, so the
// rules run and are tested without a window.
class TPlanReglages : public TPlanModele
{
public:
    void setAxes(TOptionAxes valeur);
    void setAxesGradu(TOptionGradu valeur);
    void setGrilleStyle(TOptionGrille valeur);
    void setRepere(TOptionRepere valeur);
    void setOpCoord(bool valeur) { FOpCoord = valeur; }
    void setXmin(double valeur);
    void setXmax(double valeur);
    void setYmin(double valeur);
    void setYmax(double valeur);
    void setPasGradu(double valeur);
    void setPixelsPourX(double valeur);
    void setPixelsPourY(double valeur);
    void setFleche(qint16 valeur);
    void setPosPointAuto(bool valeur) { FPosPointAuto = valeur; }

    static QString MessageXmin();
    static QString MessageXmax();
    static QString MessageYmin();
    static QString MessageYmax();

protected:
    // A repaint request of the whole control.
    virtual void ChangementDemande() {}
    // A refused bound; the control shows the text in a message box.
    virtual void ErreurDePlage(const QString& texte) { Q_UNUSED(texte) }

private:
    template <typename T> void ReglerSimple(T& champ, T valeur);
    void ReglerBorne(double& borne, double valeur, bool acceptee, const QString& message);
    void DeplacerBorneLibre(void (TPlanReglages::*setter)(double), double valeur);
};
