// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Worksheets on paper: one A4 page per sheet with its header (name, first name, class, date),
// the grid at true scale (one unit is one centimetre when printed at 100 %) drawn by the plane's
// render routine in printer-friendly colours without the satellite picture, the questions as
// text, and the seed in a corner; then the answer key «Corrigé», after each sheet or all at the
// end. The PDF is vector: every text stays text.

#include <QImage>
#include <QList>
#include <QString>
#include <bilan/model/FicheExercices.h>

class QIODevice;

// Pixels per centimetre of the grid's picture in the PDF: 254 dots per inch.
inline constexpr double PixelsParCmQuadrillage = 100.0;

// The world rectangle of a level's grid, in units (centimetres on paper).
struct TCadreQuadrillage
{
    double xmin = 0.0;
    double xmax = 0.0;
    double ymin = 0.0;
    double ymax = 0.0;
};
TCadreQuadrillage CadreDuNiveau(int niveau);

// The grid of a sheet as the plane draws it, at `pixelsParCm`: with the reading sheet's points
// (or, for the key, every point), their letters left to the page.
QImage ImageQuadrillage(const TFiche& fiche, bool corrige, double pixelsParCm);

// Writes the sheets to `sortie` as a PDF; false, with a French reason, when it cannot.
bool EcrireFichesPdf(QIODevice& sortie, const QList<TFiche>& fiches, bool corrigesALaFin,
                     QString* raison = nullptr);
// The same into a file, replaced only once it is complete.
bool EcrireFichesPdf(const QString& chemin, const QList<TFiche>& fiches, bool corrigesALaFin,
                     QString* raison = nullptr);
