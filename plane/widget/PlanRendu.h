// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Canevas.h"
#include "Crayon.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QRect>
#include <plane/model/PlanModele.h>
#include <vector>

// What the picture takes from its control besides the geometry.
struct TApparencePlan
{
    QColor fond;
    QFont police;
    QColor couleurPolice;
    QColor grilleCouleur;
    const TCrayon& crayon;
    const TCrayon& crayonAxes;
};

// The one render routine of the plane: background, grid, axes with arrows, ticks and labels, and
// the marks its owner draws in world coordinates, all through the model's PointVersPixel.
class TRenduPlan
{
public:
    TRenduPlan(TPlanModele& modele, TCanevas& canevas) : FModele(modele), FCanevas(canevas) {}

    // Before the owner's backdrop: transparent text, the control's font, a solid brush in the
    // background colour, and the background fill of the whole buffer.
    void PreparerFond(const TApparencePlan& apparence, const QRect& rectTampon);
    // After the backdrop: grid, axes and graduations, then the canvas left with the control's
    // font, a copy of the drawing pen and a hollow brush.
    void DessinerRepere(const TApparencePlan& apparence);

    // A circle of radius r (measured on the x scale) around a world point.
    void Cercle(const TCrayon& crayon, double x, double y, double r);
    void DeplacerVers(double x, double y);
    // A line from the pen position to a world point, end pixel included.
    void TracerVers(const TCrayon& crayon, double x, double y);

    // Largest pixel radius of a circle.
    static constexpr double RayonMax = 64000;

private:
    struct TRepere
    {
        double x0 = 0;
        double y0 = 0;
        double pas = 1;
        QString motif;
        QString separateur;
    };

    QPoint Pixel(double x, double y) const;
    void DessinerGrille(const TApparencePlan& apparence, const TRepere& repere);
    void DessinerAxeX(const TApparencePlan& apparence, const TRepere& repere);
    void GraduerAxeX(const TRepere& repere);
    void DessinerAxeY(const TApparencePlan& apparence, const TRepere& repere);
    void GraduerAxeY(const TRepere& repere);
    int ValeursMaxX() const;
    int ValeursMaxY() const;
    const QString& Etiquette(double valeur, const TRepere& repere);

    TPlanModele& FModele;
    TCanevas& FCanevas;
    // The grid's columns and rows in pixels, worked out afresh at each paint.
    std::vector<int> FColonnes;
    std::vector<int> FLignes;
    // Label texts by value, for the pattern and separator they were written with.
    QHash<double, QString> FEtiquettes;
    QString FMotifEtiquettes;
    QString FSeparateurEtiquettes;
};
