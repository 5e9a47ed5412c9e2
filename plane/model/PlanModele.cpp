// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanModele.h"

namespace {
// On-screen spacing, in pixels, that the automatic step tries to reach.
constexpr double EspacementGraduations = 2 * TPlanModele::EchelleDefaut;
} // namespace

// The creation size and scale give bounds of -2.5 to 2.5 on both axes (100 / (2 * 20)), and the
// pen starts on the origin's pixel, (50, 49).
TPlanModele::TPlanModele()
{
    FixerOrthoCentre(EchelleDefaut);
    PointVersPixel(0.0, 0.0, FPosCrayonX, FPosCrayonY);
}

void TPlanModele::FixerTaille(int largeur, int hauteur)
{
    FLargeur = largeur;
    FHauteur = hauteur;
}

void TPlanModele::FixerBornes(double xmin, double xmax, double ymin, double ymax)
{
    // Equal bounds would divide by zero below, so the former bounds and scales all stay. A control
    // 0 pixels wide comes here from FixerOrthoCentre with -0 and 0, and keeps its scale for the
    // next size.
    if (xmin == xmax || ymin == ymax)
        return;
    FXmin = xmin;
    FXmax = xmax;
    FYmin = ymin;
    FYmax = ymax;
    FPixelsPourX = double(Width()) / (FXmax - FXmin);
    FPixelsPourY = double(Height()) / (FYmax - FYmin);
}

void TPlanModele::FixerOrtho(double xmin, double ymin, double pixelsPourX)
{
    FixerBornes(xmin, xmin + double(Width()) / pixelsPourX, ymin,
                ymin + double(Height()) / (pixelsPourX * FRapportXY));
}

void TPlanModele::FixerOrthoCentre(double pixelsPourX)
{
    const double a = double(Width()) / (2 * pixelsPourX);
    const double b = double(Height()) / ((2 * pixelsPourX) * FRapportXY);
    FixerBornes(-a, a, -b, b);
}

// Feeds back the values each mode holds fixed: after a resize the free frame keeps its bounds, the
// other two their x scale.
void TPlanModele::Recalculer()
{
    switch (FRepere) {
    case RepereQcq:
        FixerBornes(FXmin, FXmax, FYmin, FYmax);
        break;
    case RepereOrtho:
        FixerOrtho(FXmin, FYmin, FPixelsPourX);
        break;
    case RepereOrthoCentre:
        FixerOrthoCentre(FPixelsPourX);
        break;
    }
}

double TPlanModele::PasGraduAuto() const
{
    const double ln10 = std::log(10.0);
    const double e = std::log((FXmax - FXmin) / 10) / ln10;
    // Floor for a non-whole e, one less for a negative whole one, as the step has always done.
    const double n = e >= 0 ? std::trunc(e) : -1 - std::trunc(-e);
    double p = std::exp(n * ln10);
    // The factors lead from a power of ten to 2, 5 and 10 times it, as far as the spacing needs.
    // In the creation frame a range of 5 gives p = 0.1, then 0.2, 0.5 and 1, whose 20 pixels stay
    // under the 40 sought.
    for (const double facteur : {2.0, 2.5, 2.0}) {
        if (p * FPixelsPourX < EspacementGraduations)
            p *= facteur;
    }
    return p;
}

void TPlanModele::PixelVersPoint(qint16 px, qint16 py, double& x, double& y) const
{
    x = px / FPixelsPourX + FXmin;
    y = FYmax - py / FPixelsPourY;
}

double TPlanModele::ValiderPasGradu()
{
    if (!(FPasGradu > 0))
        FPasGradu = PasGraduAuto();
    return FPasGradu;
}
