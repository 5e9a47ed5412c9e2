// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanRendu.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <plane/model/FormatEtiquette.h>

namespace {

// A run of lattice values by repeated addition (upward, while below the bound) or subtraction
// (downward, while above it). It also stops after maxValeurs values, and when the step is too
// small to change the value, so that a tiny step cannot hang a paint.
template <typename F>
void Parcourir(double debut, double pas, double borne, bool montant, int maxValeurs, F&& f)
{
    double v = debut;
    // The bound itself is left out: from 0 by steps of 2 up to 4, f gets 0 and 2. A bound that is
    // not a number fails the comparison and visits nothing.
    for (int n = 0; n < maxValeurs && (montant ? v < borne : v > borne); ++n) {
        f(v);
        const double suivant = montant ? v + pas : v - pas;
        if (suivant == v)
            return;
        v = suivant;
    }
}

// Upward from the crossing to the maximum, then downward to the minimum.
template <typename F>
void ParcourirDeuxSens(double origine, double pas, double min, double max, int maxValeurs, F&& f)
{
    // An origin strictly between the ends starts both runs, so f gets it twice: -2 to 3 by 1 gives
    // 0, 1, 2, then 0, -1. An origin equal to min leaves the downward run empty.
    Parcourir(origine, pas, max, true, maxValeurs, f);
    Parcourir(origine, pas, min, false, maxValeurs, f);
}

// The axis sits at 0 only when 0 lies strictly inside the range, otherwise at the minimum: -5 to 5
// gives 0, 2 to 8 gives 2, -8 to -2 gives -8.
double Croisement(double min, double max)
{
    return min < 0 && max > 0 ? 0.0 : min;
}

// Past this many label texts the cache starts afresh.
constexpr int EtiquettesEnCacheMax = 4096;

} // namespace

inline QPoint TRenduPlan::Pixel(double x, double y) const
{
    // The model answers in 16 bits, so the casts back to qint16 in DeplacerVers and TracerVers
    // lose nothing.
    qint16 px = 0;
    qint16 py = 0;
    FModele.PointVersPixel(x, y, px, py);
    return QPoint(px, py);
}

// Values spaced one pixel or more apart are never more than the pixels across, plus the two
// ends; a run needs more only when its step is below a pixel, which shows nothing more.
int TRenduPlan::ValeursMaxX() const
{
    return std::max(FModele.Width(), 0) + 2;
}

int TRenduPlan::ValeursMaxY() const
{
    return std::max(FModele.Height(), 0) + 2;
}

const QString& TRenduPlan::Etiquette(double valeur, const TRepere& repere)
{
    // Cached texts hold for one pattern and separator only, so a change of either empties the
    // cache. The returned reference points into the hash: use it before the next call, which may
    // clear the hash or move its entries.
    if (repere.motif != FMotifEtiquettes || repere.separateur != FSeparateurEtiquettes ||
        FEtiquettes.size() >= EtiquettesEnCacheMax) {
        FEtiquettes.clear();
        FMotifEtiquettes = repere.motif;
        FSeparateurEtiquettes = repere.separateur;
    }
    auto trouve = FEtiquettes.find(valeur);
    if (trouve == FEtiquettes.end())
        trouve = FEtiquettes.insert(
            valeur, FormatEtiquette::Formater(valeur, repere.motif, repere.separateur));
    return *trouve;
}

void TRenduPlan::PreparerFond(const TApparencePlan& apparence, const QRect& rectTampon)
{
    FCanevas.AffecterPolice(apparence.police, apparence.couleurPolice);
    FCanevas.FixerCouleurPinceau(apparence.fond);
    FCanevas.FixerPinceauPlein(true);
    // The deferred fill takes the brush colour of this moment, hence the brush is set first.
    FCanevas.DiffererRemplissage(rectTampon);
}

void TRenduPlan::DessinerRepere(const TApparencePlan& apparence)
{
    // The backdrop is finished here; a fill still pending must land now, or it could cover the
    // grid and axes.
    FCanevas.Acquitter();
    FCanevas.AffecterCrayon(apparence.crayonAxes);
    FCanevas.FixerPinceauPlein(false);
    TRepere repere;
    // One step serves the grid, the ticks and the label pattern, which keeps the labels on the
    // grid lines.
    repere.pas = FModele.ValiderPasGradu();
    repere.motif = FormatEtiquette::Motif(repere.pas);
    repere.separateur = QLocale().decimalPoint();
    repere.x0 = Croisement(FModele.Xmin(), FModele.Xmax());
    repere.y0 = Croisement(FModele.Ymin(), FModele.Ymax());
    DessinerGrille(apparence, repere);
    const auto axes = FModele.Axes();
    const auto gradu = FModele.AxesGradu();
    // Ticks need their axis: AxeY with GraduXY graduates y alone. The axis is also drawn first
    // because it sets the pen and text colour that the graduation uses.
    if (axes == TPlanModele::AxeX || axes == TPlanModele::AxeXY) {
        DessinerAxeX(apparence, repere);
        if (gradu == TPlanModele::GraduX || gradu == TPlanModele::GraduXY)
            GraduerAxeX(repere);
    }
    if (axes == TPlanModele::AxeY || axes == TPlanModele::AxeXY) {
        DessinerAxeY(apparence, repere);
        if (gradu == TPlanModele::GraduY || gradu == TPlanModele::GraduXY)
            GraduerAxeY(repere);
    }
    // The axes left their own pen and text colour on the canvas; what the owner draws next must
    // start from the control's.
    FCanevas.AffecterPolice(apparence.police, apparence.couleurPolice);
    FCanevas.AffecterCrayon(apparence.crayon);
    FCanevas.FixerPinceauPlein(false);
}

void TRenduPlan::DessinerGrille(const TApparencePlan& apparence, const TRepere& r)
{
    const auto style = FModele.GrilleStyle();
    if (style == TPlanModele::GrilleRien)
        return;
    FCanevas.AffecterCrayon(apparence.crayonAxes);
    // Grid lines keep the width and style of the axes pen; only the colour on the canvas is
    // replaced.
    FCanevas.FixerCouleurCrayon(apparence.grilleCouleur);
    const double xmin = FModele.Xmin();
    const double xmax = FModele.Xmax();
    const double ymin = FModele.Ymin();
    const double ymax = FModele.Ymax();
    if (style == TPlanModele::GrillePoint) {
        // A dot's column depends on its abscissa alone and its row on its ordinate alone: each
        // is converted once, then the dots go in row by row.
        FColonnes.clear();
        FLignes.clear();
        ParcourirDeuxSens(r.x0, r.pas, xmin, xmax, ValeursMaxX(),
                          [&](double x) { FColonnes.push_back(Pixel(x, r.y0).x()); });
        ParcourirDeuxSens(r.y0, r.pas, ymin, ymax, ValeursMaxY(),
                          [&](double y) { FLignes.push_back(Pixel(r.x0, y).y()); });
        FCanevas.FixerPoints(FColonnes, FLignes, qPremultiply(apparence.grilleCouleur.rgba()));
        return;
    }
    const int largeur = FModele.Width();
    const int hauteur = FModele.Height();
    ParcourirDeuxSens(r.y0, r.pas, ymin, ymax, ValeursMaxY(), [&](double y) {
        const int py = Pixel(r.x0, y).y();
        FCanevas.DeplacerA(0, py);
        // The end pixel is left out, so a width of 200 covers columns 0 to 199.
        FCanevas.TracerA(largeur, py);
    });
    const auto verticale = [&](double x) {
        const int px = Pixel(x, r.y0).x();
        FCanevas.DeplacerA(px, 0);
        FCanevas.TracerA(px, hauteur);
    };
    Parcourir(r.x0, r.pas, xmin, false, ValeursMaxX(), verticale);
    Parcourir(r.x0, r.pas, xmax, true, ValeursMaxX(), verticale);
}

void TRenduPlan::DessinerAxeX(const TApparencePlan& apparence, const TRepere& r)
{
    const int f = FModele.Fleche();
    FCanevas.AffecterCrayon(apparence.crayonAxes);
    const QPoint a = Pixel(FModele.Xmin(), r.y0);
    const QPoint e = Pixel(FModele.Xmax(), r.y0);
    FCanevas.DeplacerA(a.x(), a.y());
    FCanevas.TracerA(e.x(), e.y());
    // The axis line leaves out its end pixel, and this stroke, starting there, draws the tip. Its
    // own end is left out too, hence the extra 1: with f at 4 and a thin pen, it runs from the tip
    // to 4 pixels back and 4 down.
    FCanevas.TracerA(e.x() - f - 1, e.y() + f + 1);
    FCanevas.DeplacerA(e.x(), e.y());
    FCanevas.TracerA(e.x() - f - 1, e.y() - f - 1);
    FCanevas.FixerCouleurPolice(apparence.crayonAxes.Couleur());
}

void TRenduPlan::GraduerAxeX(const TRepere& r)
{
    const int f = FModele.Fleche();
    const auto graduation = [&](double x) {
        const QPoint t = Pixel(x, r.y0);
        // The tick is centred on the axis: with f at 4 it covers rows -3 to +3 around it, as the
        // end row is left out. The label starts at +4, just below.
        FCanevas.DeplacerA(t.x(), t.y() - f + 1);
        FCanevas.TracerA(t.x(), t.y() + f);
        const QString& texte = Etiquette(x, r);
        FCanevas.EcrireTexte(t.x() - FCanevas.LargeurTexte(texte) / 2, t.y() + f, texte);
    };
    FCanevas.CommencerLot();
    // Both runs start one step away from the crossing, which gets no tick or label, and stop short
    // of the ends: -5 to 5 by 1 graduates 1 to 4, then -1 to -4. With the crossing at the minimum,
    // the second run is empty.
    Parcourir(r.x0 + r.pas, r.pas, FModele.Xmax(), true, ValeursMaxX(), graduation);
    Parcourir(r.x0 - r.pas, r.pas, FModele.Xmin(), false, ValeursMaxX(), graduation);
    FCanevas.TerminerLot();
}

void TRenduPlan::DessinerAxeY(const TApparencePlan& apparence, const TRepere& r)
{
    const int f = FModele.Fleche();
    FCanevas.AffecterCrayon(apparence.crayonAxes);
    const QPoint a = Pixel(r.x0, FModele.Ymin());
    const QPoint e = Pixel(r.x0, FModele.Ymax());
    FCanevas.DeplacerA(a.x(), a.y());
    FCanevas.TracerA(e.x(), e.y());
    FCanevas.TracerA(e.x() - f - 1, e.y() + f + 1);
    FCanevas.DeplacerA(e.x(), e.y());
    // Both strokes go down from the tip, since rows grow downward while ordinates grow upward.
    FCanevas.TracerA(e.x() + f + 1, e.y() + f + 1);
    FCanevas.FixerCouleurPolice(apparence.crayonAxes.Couleur());
}

void TRenduPlan::GraduerAxeY(const TRepere& r)
{
    const int f = FModele.Fleche();
    const int hauteurTexte = FCanevas.HauteurTexte();
    const auto graduation = [&](double y) {
        const QPoint t = Pixel(r.x0, y);
        // Drawn from right to left: with f at 4, columns +3 to -3 around the axis. The label ends
        // at column -5, leaving one column free before the tick.
        FCanevas.DeplacerA(t.x() + f - 1, t.y());
        FCanevas.TracerA(t.x() - f, t.y());
        const QString& texte = Etiquette(y, r);
        FCanevas.EcrireTexte(t.x() - FCanevas.LargeurTexte(texte) - f, t.y() - hauteurTexte / 2,
                             texte);
    };
    FCanevas.CommencerLot();
    Parcourir(r.y0 + r.pas, r.pas, FModele.Ymax(), true, ValeursMaxY(), graduation);
    Parcourir(r.y0 - r.pas, r.pas, FModele.Ymin(), false, ValeursMaxY(), graduation);
    FCanevas.TerminerLot();
}

void TRenduPlan::Cercle(const TCrayon& crayon, double x, double y, double r)
{
    const QPoint centre = Pixel(x, y);
    // The absolute value lets a negative radius or scale draw the same circle.
    const double rayon = std::fabs(r * FModele.PixelsPourX());
    // Halves go to the even neighbour; a radius that is not a number draws a single pixel.
    const int ri = rayon > RayonMax ? int(RayonMax) : rayon >= 0 ? int(std::nearbyint(rayon)) : 0;
    FCanevas.AffecterCrayon(crayon);
    // The odd side leaves the same number of pixels around the centre: a radius of 3 at column 10
    // spans columns 7 to 13.
    FCanevas.Ellipse(QRect(centre.x() - ri, centre.y() - ri, 2 * ri + 1, 2 * ri + 1));
}

void TRenduPlan::DeplacerVers(double x, double y)
{
    const QPoint p = Pixel(x, y);
    // The model keeps the pen position as well, because TracerVers starts from there and not from
    // the canvas position.
    FModele.FixerPosCrayon(qint16(p.x()), qint16(p.y()));
    FCanevas.DeplacerA(p.x(), p.y());
}

void TRenduPlan::TracerVers(const TCrayon& crayon, double x, double y)
{
    // Grid, axes and ticks move the canvas position, so it is set again from the one kept in the
    // model.
    FCanevas.DeplacerA(FModele.PosCrayonX(), FModele.PosCrayonY());
    const QPoint p = Pixel(x, y);
    FModele.FixerPosCrayon(qint16(p.x()), qint16(p.y()));
    FCanevas.AffecterCrayon(crayon);
    FCanevas.TracerA(p.x(), p.y());
    // TracerA leaves out the end pixel; it is added here, so a line to the pen's own position
    // still shows one pixel.
    FCanevas.FixerPixel(p.x(), p.y(), FCanevas.CouleurCrayon());
}
