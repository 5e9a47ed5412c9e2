// SPDX-License-Identifier: GPL-3.0-or-later
#include "Canevas.h"

#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {
// Labels differ per step and range; past this many the cache starts afresh.
constexpr int TextesEnCacheMax = 4096;

// x * a + y * b per channel, a + b = 255, rounded as the platform's raster drawing does.
quint32 InterpolerPixel(quint32 x, uint a, quint32 y, uint b)
{
    quint32 t = (x & 0xff00ff) * a + (y & 0xff00ff) * b;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a + ((y >> 8) & 0xff00ff) * b;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080);
    x &= 0xff00ff00;
    return x | t;
}

// The smallest rectangle of a coverage mask that holds all its non-zero pixels.
QRect Encre(const QImage& masque)
{
    QRect encre;
    for (int y = 0; y < masque.height(); ++y) {
        const uchar* ligne = masque.constScanLine(y);
        for (int x = 0; x < masque.width(); ++x) {
            if (ligne[x] != 0)
                encre |= QRect(x, y, 1, 1);
        }
    }
    return encre;
}
} // namespace

int PixelDuPointeur(qreal position, qreal ratio)
{
    // Far beyond any screen, and kept within int.
    constexpr qreal limite = 1 << 20;
    if (!(ratio > 0))
        ratio = 1;
    const qreal appareil = std::floor(std::clamp(position, -limite, limite) * ratio + 0.5);
    int pixel = int(std::floor((appareil + 0.5) / ratio));
    // The division may land a hair on the wrong side of an edge.
    if (PremierAppareil(pixel, ratio) > appareil)
        --pixel;
    else if (PremierAppareil(pixel + 1, ratio) <= appareil)
        ++pixel;
    return pixel;
}

TCanevas::TCanevas(QImage& image)
    : FImage(image), FCrayon(TCrayon().Stylo()), FMetriques(FPolice, &image)
{
}

TCanevas::~TCanevas()
{
    while (Actif())
        Terminer();
}

void TCanevas::Commencer()
{
    if (FSessions++ > 0)
        return;
    if (FImage.isNull())
        return; // a control 0 pixels wide or high: nothing to draw on
    const qreal ratio = FImage.devicePixelRatio();
    FRatio = FImage.format() == QImage::Format_ARGB32_Premultiplied && ratio >= 1 ? ratio : 0;
    FOctets = FImage.bits();
    FOctetsParLigne = FImage.bytesPerLine();
    const QSize taille = FImage.deviceIndependentSize().toSize();
    FLargeur = taille.width();
    FHauteur = taille.height();
    FPeintre.emplace(&FImage);
    FPlume = TPlume::Aucune;
    FPinceauAJour = false;
}

void TCanevas::Terminer()
{
    if (FSessions == 0 || --FSessions > 0)
        return;
    TerminerLot();
    Acquitter();
    FPeintre.reset();
    FOctets = nullptr;
    FRatio = 0;
}

QPainter& TCanevas::Peintre()
{
    Acquitter();
    PreparerPlume(TPlume::Crayon);
    // Whoever gets the painter may change its pen or brush: set them again before the next
    // primitive.
    FPlume = TPlume::Aucune;
    FPinceauAJour = false;
    return *FPeintre;
}

void TCanevas::PreterPeintre()
{
    if (Pret())
        FPeintre->save();
}

void TCanevas::ReprendrePeintre()
{
    if (!Pret())
        return;
    TerminerLot();
    FPeintre->restore();
    FPlume = TPlume::Aucune;
    FPinceauAJour = false;
}

void TCanevas::AffecterCrayon(const TCrayon& crayon)
{
    FCrayon = crayon.Stylo();
    FPlume = TPlume::Aucune;
}

void TCanevas::FixerCouleurCrayon(const QColor& couleur)
{
    FCrayon.setColor(couleur);
    FPlume = TPlume::Aucune;
}

void TCanevas::FixerCouleurPinceau(const QColor& couleur)
{
    FCouleurPinceau = couleur;
    FPinceauAJour = false;
}

void TCanevas::FixerPinceauPlein(bool plein)
{
    FPinceauPlein = plein;
    FPinceauAJour = false;
}

void TCanevas::AffecterPolice(const QFont& police, const QColor& couleur)
{
    FCouleurPolice = couleur;
    FPlume = TPlume::Aucune;
    if (police == FPolice)
        return;
    FPolice = police;
    FMetriques = QFontMetrics(FPolice, &FImage);
    FTextes.clear();
}

void TCanevas::FixerCouleurPolice(const QColor& couleur)
{
    FCouleurPolice = couleur;
    FPlume = TPlume::Aucune;
}

void TCanevas::PreparerPlume(TPlume plume)
{
    if (!FPinceauAJour) {
        FPeintre->setBrush(FPinceauPlein ? QBrush(FCouleurPinceau) : QBrush(Qt::NoBrush));
        FPinceauAJour = true;
    }
    if (FPlume == plume)
        return;
    if (plume == TPlume::Police) {
        FPeintre->setPen(FCouleurPolice);
        FPeintre->setFont(FPolice);
    } else {
        FPeintre->setPen(FCrayon);
    }
    FPeintre->setCompositionMode(QPainter::CompositionMode_SourceOver);
    FPlume = plume;
}

bool TCanevas::EcritureDirecte(const QPen& stylo) const
{
    return FRatio > 0 && stylo.width() <= 1 && stylo.style() == Qt::SolidLine &&
           stylo.color().alpha() == 255;
}

void TCanevas::RemplirDirect(int x1, int y1, int x2, int y2, quint32 pixel)
{
    // Inclusive corners in widget pixels, clipped, then the block of device pixels they cover.
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, FLargeur - 1);
    y2 = std::min(y2, FHauteur - 1);
    if (x1 > x2)
        return;
    const int finX = Appareil(x2 + 1);
    for (int y = Appareil(y1); y < Appareil(y2 + 1); ++y) {
        auto* ligne = reinterpret_cast<quint32*>(FOctets + qsizetype(y) * FOctetsParLigne);
        std::fill(ligne + Appareil(x1), ligne + finX, pixel);
    }
}

void TCanevas::TracerA(int x, int y)
{
    const QPoint debut = FPosition;
    FPosition = QPoint(x, y);
    if (!Pret())
        return;
    Acquitter();
    if (EcritureDirecte(FCrayon)) {
        TracerFin(debut, FPosition, qPremultiply(FCrayon.color().rgba()));
        return;
    }
    PreparerPlume(TPlume::Crayon);
    // Qt fills a wide straight line from its top or left end on: one that runs up or left is
    // moved one pixel back, so that it too keeps its start pixel and leaves out its end pixel.
    const bool large = FCrayon.width() > 1;
    const QPoint recul(large && debut.y() == FPosition.y() && FPosition.x() < debut.x(),
                       large && debut.x() == FPosition.x() && FPosition.y() < debut.y());
    FPeintre->drawLine(debut + recul, FPosition + recul);
}

void TCanevas::TracerFin(QPoint debut, QPoint fin, quint32 pixel)
{
    // A thin straight line is a one-pixel-wide rectangle from its start up to its end pixel.
    if (debut.y() == fin.y() && debut.x() < fin.x())
        RemplirDirect(debut.x(), fin.y(), fin.x() - 1, fin.y(), pixel);
    else if (debut.y() == fin.y() && debut.x() > fin.x())
        RemplirDirect(fin.x() + 1, fin.y(), debut.x(), fin.y(), pixel);
    else if (debut.x() == fin.x() && debut.y() < fin.y())
        RemplirDirect(fin.x(), debut.y(), fin.x(), fin.y() - 1, pixel);
    else if (debut.x() == fin.x() && debut.y() > fin.y())
        RemplirDirect(fin.x(), fin.y() + 1, fin.x(), debut.y(), pixel);
    else if (debut != fin)
        TracerOblique(debut, fin, pixel);
}

void TCanevas::TracerOblique(QPoint debut, QPoint fin, quint32 pixel)
{
    // Bresenham, start pixel in, end pixel out, each pixel clipped on its own: the platform's
    // clipping would draw the end pixel of a line that starts outside the image.
    const int dx = std::abs(fin.x() - debut.x());
    const int dy = -std::abs(fin.y() - debut.y());
    const int sx = debut.x() < fin.x() ? 1 : -1;
    const int sy = debut.y() < fin.y() ? 1 : -1;
    int erreur = dx + dy;
    int x = debut.x();
    int y = debut.y();
    while (x != fin.x() || y != fin.y()) {
        FixerPixel(x, y, pixel);
        const int double_erreur = 2 * erreur;
        if (double_erreur >= dy) {
            erreur += dy;
            x += sx;
        }
        if (double_erreur <= dx) {
            erreur += dx;
            y += sy;
        }
    }
}

void TCanevas::FixerPixel(int x, int y, const QColor& couleur)
{
    FixerPixel(x, y, qPremultiply(couleur.rgba()));
}

void TCanevas::FixerPixelPeint(int x, int y, quint32 pixel)
{
    if (!Pret())
        return;
    if (FRatio > 1) {
        RemplirDirect(x, y, x, y, pixel);
        return;
    }
    Acquitter();
    FPeintre->setCompositionMode(QPainter::CompositionMode_Source);
    FPeintre->fillRect(QRect(x, y, 1, 1), QColor::fromRgba(qUnpremultiply(pixel)));
    FPlume = TPlume::Aucune;
}

void TCanevas::FixerPoints(const std::vector<int>& colonnes, const std::vector<int>& lignes,
                           quint32 pixel)
{
    if (FRatio != 1) {
        for (const int y : lignes)
            for (const int x : colonnes)
                FixerPixel(x, y, pixel);
        return;
    }
    FColonnesVisibles.clear();
    std::copy_if(colonnes.begin(), colonnes.end(), std::back_inserter(FColonnesVisibles),
                 [this](int x) { return unsigned(x) < unsigned(FLargeur); });
    std::sort(FColonnesVisibles.begin(), FColonnesVisibles.end());
    for (const int y : lignes) {
        if (unsigned(y) >= unsigned(FHauteur))
            continue;
        auto* ligne = reinterpret_cast<quint32*>(FOctets + y * FOctetsParLigne);
        for (const int x : FColonnesVisibles)
            ligne[x] = pixel;
    }
}

void TCanevas::DiffererRemplissage(const QRect& zone)
{
    Acquitter();
    FRemplissage = QRegion(zone);
    FCouleurRemplissage = FCouleurPinceau;
}

void TCanevas::Acquitter()
{
    if (!Pret())
        return;
    if (FRemplissage.isEmpty())
        return;
    FPeintre->setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (const QRect& zone : FRemplissage)
        FPeintre->fillRect(zone, FCouleurRemplissage);
    FRemplissage = QRegion();
    FPlume = TPlume::Aucune;
}

void TCanevas::Ellipse(const QRect& boite)
{
    if (!Pret())
        return;
    Acquitter();
    if (boite.width() <= 1 && boite.height() <= 1) {
        // A one-pixel box: the outline is that pixel.
        FixerPixel(boite.left(), boite.top(), FCrayon.color());
        return;
    }
    PreparerPlume(TPlume::Crayon);
    if (FCrayon.width() <= 1 && FRatio == 1) {
        // Qt's outline covers one pixel more than the box's width and height.
        FPeintre->drawEllipse(boite.adjusted(0, 0, -1, -1));
        return;
    }
    if (FCrayon.width() <= 1) {
        // On a finer screen the outline is drawn at its resolution, through the centres of the
        // box's edge pixels, so that it covers them and nothing outside.
        FPeintre->drawEllipse(QRectF(boite).adjusted(0.5, 0.5, -0.5, -0.5));
        return;
    }
    // A wide outline is centred on the thin one, through the pixel centres: an odd width then
    // has as many pixels inside as outside, and an even one the extra pixel outside, on every
    // side alike.
    const QRectF cercle =
        FCrayon.width() % 2 == 0 ? QRectF(boite) : QRectF(boite).adjusted(0.5, 0.5, -0.5, -0.5);
    FPeintre->drawEllipse(cercle);
}

std::optional<TCanevas::TPlacement> TCanevas::Placer(const QImage& image, const QRect& source,
                                                     const QPoint& cible) const
{
    const QRect depart = source.intersected(image.rect());
    const QPoint coinCible = cible + (depart.topLeft() - source.topLeft());
    const QRect surface(QPoint(0, 0), FImage.deviceIndependentSize().toSize());
    const QRect arrivee = QRect(coinCible, depart.size()).intersected(surface);
    if (arrivee.isEmpty())
        return std::nullopt;
    return TPlacement{arrivee, depart.topLeft() + (arrivee.topLeft() - coinCible)};
}

void TCanevas::CopierImage(const QImage& image, const QRect& source, const QPoint& cible)
{
    if (!Pret())
        return;
    const std::optional<TPlacement> placement = Placer(image, source, cible);
    if (!placement)
        return;
    const QRect& arrivee = placement->arrivee;
    const QPoint& origine = placement->origine;
    if (image.hasAlphaChannel())
        Acquitter();
    if (FRatio == 1 && image.format() == QImage::Format_RGB32) {
        // Opaque RGB32 pixels are already premultiplied ARGB32 pixels.
        for (int ligne = 0; ligne < arrivee.height(); ++ligne) {
            const uchar* de = image.constScanLine(origine.y() + ligne) + qsizetype(origine.x()) * 4;
            uchar* vers = FOctets + qsizetype(arrivee.top() + ligne) * FOctetsParLigne +
                          qsizetype(arrivee.left()) * 4;
            std::memcpy(vers, de, size_t(arrivee.width()) * 4);
        }
    } else {
        FPeintre->setCompositionMode(image.hasAlphaChannel() ? QPainter::CompositionMode_SourceOver
                                                             : QPainter::CompositionMode_Source);
        FPeintre->drawImage(QRectF(arrivee), image, QRectF(QRect(origine, arrivee.size())));
        FPlume = TPlume::Aucune;
    }
    if (!image.hasAlphaChannel())
        FRemplissage -= arrivee;
}

bool TCanevas::CopieEnUnePasse(const QImage& image) const
{
    // Pixels written straight into memory, from an opaque picture, over a pending fill that is
    // one opaque rectangle or nothing.
    return FRatio == 1 && image.format() == QImage::Format_RGB32 && FRemplissage.rectCount() <= 1 &&
           (FRemplissage.isEmpty() || FCouleurRemplissage.alpha() == 255);
}

void TCanevas::CopierImages(const QImage& image, const std::vector<TCopieImage>& copies)
{
    if (!Pret())
        return;
    if (!CopieEnUnePasse(image)) {
        for (const TCopieImage& copie : copies)
            CopierImage(image, copie.source, copie.cible);
        return;
    }
    FPlacements.clear();
    for (const TCopieImage& copie : copies) {
        if (const std::optional<TPlacement> placement = Placer(image, copie.source, copie.cible))
            FPlacements.push_back(*placement);
    }
    const QRect surface(QPoint(0, 0), FImage.deviceIndependentSize().toSize());
    const QRect remplissage = FRemplissage.boundingRect().intersected(surface);
    QRect lignes = remplissage;
    for (const TPlacement& placement : FPlacements)
        lignes |= placement.arrivee;
    // One row of the background, copied into the gaps: the library's copy is faster than a
    // loop of stores.
    FLigneFond.assign(std::size_t(std::max(FLargeur, 0)), qPremultiply(FCouleurRemplissage.rgba()));
    for (int y = lignes.top(); y <= lignes.bottom(); ++y)
        RemplirEtCopierLigne(y, image, remplissage);
    // The whole fill is done: what the copies did not cover has been filled row by row.
    FRemplissage = QRegion();
}

void TCanevas::RemplirEtCopierLigne(int y, const QImage& image, const QRect& remplissage)
{
    FSurLaLigne.clear();
    for (const TPlacement& placement : FPlacements) {
        if (y >= placement.arrivee.top() && y <= placement.arrivee.bottom())
            FSurLaLigne.push_back(&placement);
    }
    auto* ligne = reinterpret_cast<quint32*>(FOctets + y * FOctetsParLigne);
    if (y >= remplissage.top() && y <= remplissage.bottom()) {
        // The gaps between the copies, from left to right.
        std::vector<const TPlacement*>& parGauche = FSurLaLigne;
        std::sort(parGauche.begin(), parGauche.end(), [](const TPlacement* a, const TPlacement* b) {
            return a->arrivee.left() < b->arrivee.left();
        });
        const auto remplir = [this, ligne](int debut, int fin) {
            if (fin > debut)
                std::memcpy(ligne + debut, FLigneFond.data() + debut, size_t(fin - debut) * 4);
        };
        int x = remplissage.left();
        const int fin = remplissage.right() + 1;
        for (const TPlacement* placement : parGauche) {
            remplir(x, std::min(placement->arrivee.left(), fin));
            x = std::max(x, placement->arrivee.right() + 1);
        }
        remplir(x, fin);
        // Back in the order given, for copies that overlap.
        std::sort(parGauche.begin(), parGauche.end());
    }
    for (const TPlacement* placement : FSurLaLigne) {
        const QRect& arrivee = placement->arrivee;
        const uchar* de = image.constScanLine(placement->origine.y() + y - arrivee.top()) +
                          qsizetype(placement->origine.x()) * 4;
        std::memcpy(ligne + arrivee.left(), de, size_t(arrivee.width()) * 4);
    }
}

TCanevas::TTexte& TCanevas::Texte(const QString& texte)
{
    auto trouve = FTextes.find(texte);
    if (trouve != FTextes.end())
        return *trouve;
    if (FTextes.size() >= TextesEnCacheMax)
        FTextes.clear();
    TTexte nouveau;
    QTextLayout mise(texte, FPolice, &FImage);
    mise.beginLayout();
    mise.createLine();
    mise.endLayout();
    const QList<QGlyphRun> suites = mise.glyphRuns();
    nouveau.uneSeulePolice = suites.size() == 1;
    if (nouveau.uneSeulePolice)
        nouveau.glyphes = suites.first();
    nouveau.largeur = FMetriques.horizontalAdvance(texte);
    return *FTextes.insert(texte, nouveau);
}

const QImage& TCanevas::Masque(TTexte& texte)
{
    if (!texte.masque.isNull())
        return texte.masque;
    // The ink may reach past the advance and the line: the box holds both, with a pixel to spare.
    const QRect boite = texte.glyphes.boundingRect()
                            .toAlignedRect()
                            .united(QRect(0, 0, texte.largeur, FMetriques.height()))
                            .adjusted(-2, -2, 2, 2);
    texte.masque = QImage(boite.size(), QImage::Format_Alpha8);
    texte.masque.setDotsPerMeterX(FImage.dotsPerMeterX());
    texte.masque.setDotsPerMeterY(FImage.dotsPerMeterY());
    texte.masque.fill(0);
    QPainter peintre(&texte.masque);
    peintre.setPen(Qt::black);
    peintre.drawGlyphRun(QPointF(-boite.left(), -boite.top()), texte.glyphes);
    peintre.end();
    // Only the inked part is blended at each paint.
    const QRect encre = Encre(texte.masque);
    texte.masque = texte.masque.copy(encre);
    texte.coinMasque = boite.topLeft() + encre.topLeft();
    return texte.masque;
}

void TCanevas::PoserMasque(int x, int y, TTexte& texte)
{
    // The blend of the platform's glyph drawing: colour and background weighed by coverage.
    const QImage& masque = Masque(texte);
    const quint32 couleur = qPremultiply(FCouleurPolice.rgba());
    const int gauche = x + texte.coinMasque.x();
    const int haut = y + texte.coinMasque.y();
    const int x1 = std::max(gauche, 0);
    const int x2 = std::min(gauche + masque.width(), FLargeur);
    const int y1 = std::max(haut, 0);
    const int y2 = std::min(haut + masque.height(), FHauteur);
    for (int ligne = y1; ligne < y2; ++ligne) {
        const uchar* couverture = masque.constScanLine(ligne - haut) - gauche;
        auto* pixels = reinterpret_cast<quint32*>(FOctets + ligne * FOctetsParLigne);
        for (int colonne = x1; colonne < x2; ++colonne) {
            const uint a = couverture[colonne];
            if (a == 255)
                pixels[colonne] = couleur;
            else if (a != 0)
                pixels[colonne] = InterpolerPixel(couleur, a, pixels[colonne], 255 - a);
        }
    }
}

int TCanevas::LargeurTexte(const QString& texte)
{
    return Texte(texte).largeur;
}

void TCanevas::EcrireTexte(int x, int y, const QString& texte)
{
    if (!Pret() || texte.isEmpty())
        return;
    TTexte& t = Texte(texte);
    if (FRatio == 1 && t.uneSeulePolice && FCouleurPolice.alpha() == 255) {
        Acquitter();
        PoserMasque(x, y, t);
        return;
    }
    if (!t.uneSeulePolice) {
        TerminerLot();
        Acquitter();
        PreparerPlume(TPlume::Police);
        FPeintre->drawText(QRect(x, y, t.largeur + 1, FMetriques.height() + 1),
                           Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, texte);
        return;
    }
    if (!FLotOuvert) {
        Acquitter();
        PreparerPlume(TPlume::Police);
        FPeintre->drawGlyphRun(QPointF(x, y), t.glyphes);
        return;
    }
    if (FLotPolice != t.glyphes.rawFont()) {
        TerminerLot();
        FLotOuvert = true;
        FLotPolice = t.glyphes.rawFont();
    }
    FLotGlyphes += t.glyphes.glyphIndexes();
    const QPointF coin(x, y);
    for (const QPointF& position : t.glyphes.positions())
        FLotPositions.append(position + coin);
}

void TCanevas::CommencerLot()
{
    TerminerLot();
    FLotOuvert = true;
}

void TCanevas::TerminerLot()
{
    if (!FLotOuvert)
        return;
    FLotOuvert = false;
    if (FLotGlyphes.isEmpty() || !Pret())
        return;
    {
        QGlyphRun lot;
        lot.setRawFont(FLotPolice);
        lot.setGlyphIndexes(FLotGlyphes);
        lot.setPositions(FLotPositions);
        Acquitter();
        PreparerPlume(TPlume::Police);
        FPeintre->drawGlyphRun(QPointF(0, 0), lot);
    }
    // Once the run has let go of them, the lists keep their room for the next labels.
    FLotGlyphes.clear();
    FLotPositions.clear();
}
