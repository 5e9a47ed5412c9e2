// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CopieImage.h"
#include "Crayon.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRawFont>
#include <QRegion>
#include <cmath>
#include <optional>
#include <vector>

// The first device column (or row) of widget column (or row) v at `ratio`: the edge, rounded half
// up as the platform rounds the edges of a filled rectangle.
inline int PremierAppareil(int v, qreal ratio)
{
    return int(std::floor(v * ratio + 0.5));
}
// The widget column (or row) whose device pixels hold the one a pointer reports at `position`
// (widget units: the device pixel divided by the ratio), so that every device pixel of a widget
// pixel answers for it. Rounding the position would give half of them to the neighbour at 2.
int PixelDuPointeur(qreal position, qreal ratio);

// The drawing surface of the plane's back buffer. Like a classic canvas it keeps a pen, a brush,
// a font and a current position between calls, and its primitives follow fixed pixel rules, in
// the widget's own pixel units whatever the device pixel ratio of the image:
// - a rectangle fill leaves out the right and bottom edges;
// - a line draws its start pixel and not its end pixel;
// - a text is placed by its top-left corner and never paints a background.
class TCanevas
{
public:
    explicit TCanevas(QImage& image);
    TCanevas(const TCanevas&) = delete;
    TCanevas& operator=(const TCanevas&) = delete;
    ~TCanevas();

    // Drawing happens between Commencer and Terminer, which nest. The image must not be
    // replaced meanwhile.
    void Commencer();
    void Terminer();
    bool Actif() const { return FSessions > 0; }
    // A session on an image that can be drawn on.
    bool Pret() const { return FPeintre.has_value(); }
    // The painter of the running session, with the canvas pen and brush, after any pending fill.
    QPainter& Peintre();
    // Around code of others that may use the painter: its transform, clipping, opacity and
    // hints are put back afterwards.
    void PreterPeintre();
    void ReprendrePeintre();

    void AffecterCrayon(const TCrayon& crayon);
    void FixerCouleurCrayon(const QColor& couleur);
    QColor CouleurCrayon() const { return FCrayon.color(); }
    void FixerCouleurPinceau(const QColor& couleur);
    void FixerPinceauPlein(bool plein);
    void AffecterPolice(const QFont& police, const QColor& couleur);
    void FixerCouleurPolice(const QColor& couleur);

    void DeplacerA(int x, int y) { FPosition = QPoint(x, y); }
    void TracerA(int x, int y);
    void FixerPixel(int x, int y, const QColor& couleur);
    // The same with a premultiplied pixel value worked out once for many points.
    void FixerPixel(int x, int y, quint32 pixel)
    {
        if (FRatio == 1) {
            if (unsigned(x) < unsigned(FLargeur) && unsigned(y) < unsigned(FHauteur))
                reinterpret_cast<quint32*>(FOctets + y * FOctetsParLigne)[x] = pixel;
            return;
        }
        FixerPixelPeint(x, y, pixel);
    }
    // The same pixel at every crossing of the columns and rows, set row by row.
    void FixerPoints(const std::vector<int>& colonnes, const std::vector<int>& lignes,
                     quint32 pixel);
    // Fills later with the brush colour of now: opaque pictures laid first are not filled under.
    void DiffererRemplissage(const QRect& zone);
    // Outline with the pen, inside with the brush, in the box whose right and bottom edges are
    // left out.
    void Ellipse(const QRect& boite);
    // Copies pixels of a picture unscaled (one picture pixel per widget pixel), replacing them.
    void CopierImage(const QImage& image, const QRect& source, const QPoint& cible);
    // The same for several copies in turn. An opaque picture goes in together with the pending
    // fill of what it leaves uncovered, in one pass down the rows.
    void CopierImages(const QImage& image, const std::vector<TCopieImage>& copies);
    int LargeurTexte(const QString& texte);
    int HauteurTexte() const { return FMetriques.height(); }
    void EcrireTexte(int x, int y, const QString& texte);
    // Texts written between these two calls are drawn at once at the end, in one glyph run: the
    // caller makes sure nothing drawn meanwhile would look different under them.
    void CommencerLot();
    void TerminerLot();
    // Does the pending fill now.
    void Acquitter();

private:
    struct TTexte
    {
        QGlyphRun glyphes; // positions from the text's top-left corner
        bool uneSeulePolice = false;
        int largeur = 0;
        // Coverage of the glyphs, made at first use, and its corner from the text's corner.
        QImage masque;
        QPoint coinMasque;
    };
    enum class TPlume
    {
        Aucune,
        Crayon,
        Police
    };

    // A copy clipped to the surface: the target rectangle and the picture pixel of its corner.
    struct TPlacement
    {
        QRect arrivee;
        QPoint origine;
    };

    bool EcritureDirecte(const QPen& stylo) const;
    std::optional<TPlacement> Placer(const QImage& image, const QRect& source,
                                     const QPoint& cible) const;
    bool CopieEnUnePasse(const QImage& image) const;
    void RemplirEtCopierLigne(int y, const QImage& image, const QRect& remplissage);
    void FixerPixelPeint(int x, int y, quint32 pixel);
    void RemplirDirect(int x1, int y1, int x2, int y2, quint32 pixel);
    // The first device column (or row) of a widget column (or row): the edge, rounded half up
    // as the platform rounds the edges of a filled rectangle, so that the direct writes and the
    // painter's fills and pictures cover the same device pixels at any ratio.
    int Appareil(int v) const { return PremierAppareil(v, FRatio); }
    void TracerFin(QPoint debut, QPoint fin, quint32 pixel);
    void TracerOblique(QPoint debut, QPoint fin, quint32 pixel);
    void PreparerPlume(TPlume plume);
    TTexte& Texte(const QString& texte);
    const QImage& Masque(TTexte& texte);
    void PoserMasque(int x, int y, TTexte& texte);

    QImage& FImage;
    std::optional<QPainter> FPeintre;
    int FSessions = 0;
    uchar* FOctets = nullptr;
    qsizetype FOctetsParLigne = 0;
    // Size in widget pixels.
    int FLargeur = 0;
    int FHauteur = 0;
    // Device pixels per widget pixel when pixels are written straight into memory (a device
    // pixel ratio of 1 or more), else 0.
    qreal FRatio = 0;

    QPen FCrayon;
    QColor FCouleurPinceau = Qt::white;
    bool FPinceauPlein = true;
    QFont FPolice;
    QColor FCouleurPolice = Qt::black;
    QFontMetrics FMetriques;
    QPoint FPosition;
    TPlume FPlume = TPlume::Aucune;
    bool FPinceauAJour = false;

    // The columns of the points within the surface, from left to right.
    std::vector<int> FColonnesVisibles;
    // The copies of one pass, and those that cross the row being done.
    std::vector<TPlacement> FPlacements;
    std::vector<const TPlacement*> FSurLaLigne;
    std::vector<quint32> FLigneFond;
    QRegion FRemplissage;
    QColor FCouleurRemplissage;
    QHash<QString, TTexte> FTextes;
    bool FLotOuvert = false;
    QRawFont FLotPolice;
    QList<quint32> FLotGlyphes;
    QList<QPointF> FLotPositions;
};
