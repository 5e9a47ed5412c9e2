// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CarteExercice.h"
#include "TestFont.h"

#include <QColor>
#include <QImage>
#include <plane/widget/QuorPlan.h>

namespace PlanTest {

// The tests' colours. The exercise's map (Carte) comes with its own from its form; the tests that
// use it expect a navy background, red dots and axes and a fuchsia pen.
inline const QColor Marine(0, 0, 128);
inline const QColor Rouge(255, 0, 0);
inline const QColor Fuchsia(255, 0, 255);
inline const QColor Blanc(255, 255, 255);

// A plane already shown at its size, so that its buffer and frame match it, with the test font.
inline void Montrer(TQuorPlan& plan, int largeur, int hauteur)
{
    plan.DefinirFonctionMessage([](const QString& texte, const QString&) {
        qCritical("Unexpected range error: %s", qPrintable(texte));
    });
    plan.setFont(fixedTestFont());
    plan.setColor(Marine);
    plan.resize(largeur, hauteur);
    plan.setAttribute(Qt::WA_DontShowOnScreen);
    plan.show();
}

// The exercise's map, as the main window's form sets it.
inline void Carte(TQuorPlan& plan)
{
    CarteExercice::Configurer(plan);
}

// The exercise's map at 393 x 393 with neither grid nor axes: what is drawn on it stands alone.
inline void CarteNue(TQuorPlan& plan)
{
    Montrer(plan, 393, 393);
    Carte(plan);
    plan.setGrilleStyle(TPlanModele::GrilleRien);
    plan.setAxes(TPlanModele::AxeRien);
}

inline QRgb Pixel(const TQuorPlan& plan, int x, int y)
{
    return plan.TamponLu().pixel(x, y);
}

inline QPoint VersPixel(const TQuorPlan& plan, double x, double y)
{
    qint16 px = 0;
    qint16 py = 0;
    plan.PointVersPixel(x, y, px, py);
    return QPoint(px, py);
}

// Pixels of one colour in a buffer.
inline int Compter(const QImage& image, const QColor& couleur)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == couleur.rgb();
    }
    return n;
}

// Smallest rectangle holding the pixels of one colour.
inline QRect Etendue(const QImage& image, const QColor& couleur)
{
    QRect r;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == couleur.rgb())
                r |= QRect(x, y, 1, 1);
        }
    }
    return r;
}

} // namespace PlanTest
