// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The exercise's map as the main window's form sets it, shared by the plane's tests and its
// paint benchmark: navy, red dots and axes, fuchsia pen, -6.55..6.55 at 30 pixels a unit.

#include "QuorPlan.h"

#include <QColor>

namespace CarteExercice {

inline const QColor Marine(0, 0, 128);
inline const QColor Rouge(255, 0, 0);
inline const QColor Fuchsia(255, 0, 255);
inline const QColor Blanc(255, 255, 255);

inline void Configurer(TQuorPlan& plan)
{
    plan.setGrilleCouleur(Rouge);
    plan.setCrayonCouleur(Fuchsia);
    plan.setCrayonAxesCouleur(Rouge);
    plan.setAxes(TPlanModele::AxeXY);
    plan.setAxesGradu(TPlanModele::GraduXY);
    plan.setGrilleStyle(TPlanModele::GrillePoint);
    plan.setRepere(TPlanModele::RepereOrthoCentre);
    plan.setXmin(-6.55);
    plan.setXmax(6.55);
    plan.setYmin(-6.55);
    plan.setYmax(6.55);
    plan.setPasGradu(1);
    plan.setPixelsPourX(30);
    plan.setPixelsPourY(30);
    plan.setFleche(5);
}

} // namespace CarteExercice
