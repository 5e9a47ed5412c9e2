// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QtGlobal>
#include <cmath>

// Geometry of the coordinate plane: the world rectangle, its three frame modes, the automatic
// graduation step and the conversions between world points and pixels. It needs no window: its
// control gives it a width and a height in pixels, and it never calls back.
class TPlanModele
{
    Q_GADGET

public:
    enum TOptionRepere : quint8
    {
        RepereQcq = 0,        // the four bounds are given, both scales follow
        RepereOrtho = 1,      // lower-left corner and x scale are given
        RepereOrthoCentre = 2 // origin at the centre, x scale given
    };
    Q_ENUM(TOptionRepere)
    enum TOptionAxes : quint8
    {
        AxeRien = 0,
        AxeX = 1,
        AxeY = 2,
        AxeXY = 3
    };
    Q_ENUM(TOptionAxes)
    enum TOptionGradu : quint8
    {
        GraduRien = 0,
        GraduX = 1,
        GraduY = 2,
        GraduXY = 3
    };
    Q_ENUM(TOptionGradu)
    enum TOptionGrille : quint8
    {
        GrilleRien = 0,
        GrillePoint = 1,
        GrilleTrame = 2
    };
    Q_ENUM(TOptionGrille)

    // Pixels per unit given at creation; twice this is the least spacing the automatic step seeks.
    static constexpr double EchelleDefaut = 20.0;
    // Largest pixel coordinate, in absolute value, before the one-row shift of PointVersPixel.
    static constexpr qint16 PixelMax = 29999;
    static constexpr int TailleCreation = 100;

    TPlanModele();

    // Size of the control in pixels, as its owner last gave it.
    int Width() const { return FLargeur; }
    int Height() const { return FHauteur; }
    // Stores a new size without deriving the frame again (the owner calls Recalculer).
    void FixerTaille(int largeur, int hauteur);

    TOptionRepere Repere() const { return FRepere; }
    TOptionAxes Axes() const { return FAxes; }
    TOptionGradu AxesGradu() const { return FAxesGradu; }
    TOptionGrille GrilleStyle() const { return FGrilleStyle; }
    bool OpCoord() const { return FOpCoord; }
    double Xmin() const { return FXmin; }
    double Xmax() const { return FXmax; }
    double Ymin() const { return FYmin; }
    double Ymax() const { return FYmax; }
    qint16 Fleche() const { return FFleche; }
    double PasGradu() const { return FPasGradu; }
    double RapportXY() const { return FRapportXY; }
    double PixelsPourX() const { return FPixelsPourX; }
    double PixelsPourY() const { return FPixelsPourY; }
    bool ReglageEnCours() const { return FReglageEnCours; }
    bool PosPointAuto() const { return FPosPointAuto; }
    qint16 PosCrayonX() const { return FPosCrayonX; }
    qint16 PosCrayonY() const { return FPosCrayonY; }
    // The pen position of the drawing operations, kept in pixels.
    void FixerPosCrayon(qint16 px, qint16 py)
    {
        FPosCrayonX = px;
        FPosCrayonY = py;
    }

    void FixerBornes(double xmin, double xmax, double ymin, double ymax);
    void FixerOrtho(double xmin, double ymin, double pixelsPourX);
    void FixerOrthoCentre(double pixelsPourX);
    void Recalculer();
    double PasGraduAuto() const;

    // World point to pixel, clamped to +-29999 and shifted up one row. Allocates nothing.
    void PointVersPixel(double x, double y, qint16& px, qint16& py) const
    {
        const double tx = (x - FXmin) * FPixelsPourX;
        px = std::isinf(tx) ? (x > 0 ? PixelMax : qint16(-PixelMax)) : BornerPixel(tx);
        const double ty = (FYmax - y) * FPixelsPourY;
        py = std::isinf(ty) ? (y > 0 ? qint16(-PixelMax) : PixelMax) : BornerPixel(ty);
        --py;
    }
    // Pixel to world point; the row taken off by PointVersPixel is not added back.
    void PixelVersPoint(qint16 px, qint16 py, double& x, double& y) const;

    // The step a paint uses: a step that is not positive (or not a number) is replaced, in the
    // state itself, by the automatic one.
    double ValiderPasGradu();

protected:
    static qint16 BornerPixel(double t);

    TOptionGrille FGrilleStyle = GrillePoint;
    TOptionAxes FAxes = AxeXY;
    TOptionGradu FAxesGradu = GraduXY;
    TOptionRepere FRepere = RepereOrthoCentre;
    bool FOpCoord = false;
    double FXmin = 0.0;
    double FXmax = 0.0;
    double FYmin = 0.0;
    double FYmax = 0.0;
    qint16 FFleche = 3;
    double FPasGradu = 1.0;
    double FRapportXY = 1.0;
    double FPixelsPourX = 0.0;
    double FPixelsPourY = 0.0;
    bool FReglageEnCours = false;
    bool FPosPointAuto = true;
    qint16 FPosCrayonX = 0;
    qint16 FPosCrayonY = 0;

private:
    int FLargeur = TailleCreation;
    int FHauteur = TailleCreation;
};

inline qint16 TPlanModele::BornerPixel(double t)
{
    if (std::fabs(t) < double(PixelMax)) {
        // Adding and taking off 1.5 * 2^52 rounds to the nearest integer, halves to the even
        // one, under the default rounding mode, like std::nearbyint but inline (strict IEEE
        // arithmetic keeps the compiler from folding it).
        constexpr double Arrondisseur = 6755399441055744.0;
        const double somme = t + Arrondisseur;
        return qint16(somme - Arrondisseur);
    }
    return t > 0 ? PixelMax : qint16(-PixelMax);
}
