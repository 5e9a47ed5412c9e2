// SPDX-License-Identifier: GPL-3.0-or-later
#include "CartesEleves.h"

#include "FormatBilan.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <array>

namespace {
// The painter's unit is a tenth of a millimetre, so that font sizes are whole pixels of it.
constexpr qreal parMillimetre = 10;
constexpr qreal largeurPage = 210 * parMillimetre;
constexpr qreal hauteurPage = 297 * parMillimetre;
constexpr qreal marge = 10 * parMillimetre;
constexpr int colonnesCartes = 2;
// Ten places over two columns give five rows. cartesParPage must stay a multiple of
// colonnesCartes: with 11, this would still be 5 and the eleventh card would fall below the grid.
constexpr int rangeesCartes = cartesParPage / colonnesCartes;
// Width (2100 - 200) / 2 = 950 units, or 95 mm; the height below comes to (2970 - 200) / 5 = 554
// units, or 55.4 mm. Cards touch, so one cut serves two neighbours.
constexpr qreal largeurCarte = (largeurPage - 2 * marge) / colonnesCartes;
constexpr qreal hauteurCarte = (hauteurPage - 2 * marge) / rangeesCartes;
constexpr qreal interieur = 5 * parMillimetre;
constexpr int resolutionPdf = 300;

// Font heights.
constexpr qreal taillePetite = 3.2 * parMillimetre;
constexpr qreal tailleNom = 5.5 * parMillimetre;
constexpr qreal tailleCode = 10 * parMillimetre;
constexpr qreal tailleTitre = 6 * parMillimetre;
constexpr qreal tailleListe = 4 * parMillimetre;
constexpr qreal hauteurRangeeListe = 7 * parMillimetre;
constexpr qreal traitFin = 0.3 * parMillimetre;

QFont police(qreal taille, bool gras = false, bool fixe = false)
{
    QFont f(fixe ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("DejaVu Sans"));
    if (fixe)
        f.setStyleHint(QFont::Monospace);
    // A pixel size, not a point size: the painter's scale turns each pixel into a tenth of a
    // millimetre, whatever the device's resolution. setPixelSize takes an integer, so 38.4 becomes
    // 38.
    f.setPixelSize(qRound(taille));
    f.setBold(gras);
    return f;
}

// Text cut with an ellipsis so that it stays within `zone`.
void texteDans(QPainter& p, const QRectF& zone, const QString& texte, int alignement)
{
    // Measured with the font the painter holds now, so the caller sets the font before calling;
    // setting it afterwards would cut the text at the wrong place.
    const QString coupe = QFontMetricsF(p.font()).elidedText(texte, Qt::ElideRight, zone.width());
    p.drawText(zone, alignement | Qt::TextSingleLine, coupe);
}

void dessinerCarte(QPainter& p, const QRectF& carte, const TCarteEleve& eleve)
{
    QPen pointilles(Qt::gray, traitFin, Qt::DashLine);
    p.setPen(pointilles);
    p.setBrush(Qt::NoBrush);
    p.drawRect(carte);
    p.setPen(Qt::black);
    // The dashed frame is the cutting line; everything written stays 5 mm inside it.
    const QRectF dedans = carte.adjusted(interieur, interieur, -interieur, -interieur);
    qreal y = dedans.top();
    p.setFont(police(taillePetite));
    texteDans(p, QRectF(dedans.left(), y, dedans.width(), taillePetite * 1.6),
              QStringLiteral("Cartilo — carte de code"), Qt::AlignLeft | Qt::AlignTop);
    y += taillePetite * 2.2;
    p.setFont(police(tailleNom, true));
    for (const QString& ligne : {eleve.prenom, eleve.nom}) {
        texteDans(p, QRectF(dedans.left(), y, dedans.width(), tailleNom * 1.5), ligne,
                  Qt::AlignLeft | Qt::AlignTop);
        y += tailleNom * 1.6;
    }
    p.setFont(police(taillePetite * 1.2));
    texteDans(p, QRectF(dedans.left(), y, dedans.width(), taillePetite * 2),
              QStringLiteral("Classe : ") + eleve.classe, Qt::AlignLeft | Qt::AlignTop);
    const qreal hauteurCode = tailleCode * 1.4;
    const QRectF zoneCode(dedans.left(), dedans.bottom() - hauteurCode, dedans.width(),
                          hauteurCode);
    p.setFont(police(taillePetite * 1.2));
    // Label and code share one zone, the label at its left and the code at its right, both resting
    // on the bottom edge in spite of their different sizes.
    texteDans(p, zoneCode, QStringLiteral("Ton code :"), Qt::AlignLeft | Qt::AlignBottom);
    p.setFont(police(tailleCode, true, true));
    texteDans(p, zoneCode, eleve.code, Qt::AlignRight | Qt::AlignBottom);
}

void dessinerPagesCartes(QPagedPaintDevice& appareil, QPainter& p, const QList<TCarteEleve>& cartes)
{
    for (int i = 0; i < cartes.size(); ++i) {
        // The painter starts on a first page already open, hence i > 0. Breaking before the
        // eleventh card rather than after the tenth leaves no blank page when the count is an
        // exact multiple of ten.
        if (i > 0 && i % cartesParPage == 0)
            appareil.newPage();
        // Cards fill a row before the next one: i = 13 gives place 3, so column 1 and row 1, with
        // the card's corner at x = 100 + 950 and y = 100 + 554.
        const int place = i % cartesParPage;
        const int colonne = place % colonnesCartes;
        const int rangee = place / colonnesCartes;
        const QRectF carte(marge + colonne * largeurCarte, marge + rangee * hauteurCarte,
                           largeurCarte, hauteurCarte);
        dessinerCarte(p, carte, cartes[i]);
    }
}

// The list sheet: a title, a header row, then one row per pupil, as many pages as needed.
void dessinerListe(QPagedPaintDevice& appareil, QPainter& p, const QList<TCarteEleve>& cartes)
{
    // The four widths add up to 190 mm, the page less its two margins, which is also the length of
    // the line drawn under a row. A wider column has to be taken from another.
    const std::array<qreal, 4> largeurs = {62 * parMillimetre, 56 * parMillimetre,
                                           36 * parMillimetre, 36 * parMillimetre};
    const QStringList titres = {QStringLiteral("Nom"), QStringLiteral("Prénom"),
                                QStringLiteral("Classe"), QStringLiteral("Code")};
    // Starts at the foot of the page so that the first pupil fails the room test below and opens
    // the list's first page, title and header included.
    qreal y = hauteurPage;
    // Draws one row at the shared y, then moves y down past it. The fields index `largeurs`, so a
    // row has at most four.
    auto rangee = [&](const QStringList& champs, bool gras) {
        p.setFont(police(tailleListe, gras, false));
        qreal x = marge;
        for (int c = 0; c < champs.size(); ++c) {
            // The code in the type of the cards, easy to read out.
            if (c == champs.size() - 1 && !gras)
                p.setFont(police(tailleListe, true, true));
            texteDans(
                p,
                QRectF(x + parMillimetre, y, largeurs[c] - 2 * parMillimetre, hauteurRangeeListe),
                champs[c], Qt::AlignLeft | Qt::AlignVCenter);
            x += largeurs[c];
        }
        // The grey pen is for the line alone. Text is drawn with the pen as well, so black is put
        // back for the next row.
        p.setPen(QPen(Qt::gray, traitFin));
        p.drawLine(QPointF(marge, y + hauteurRangeeListe),
                   QPointF(largeurPage - marge, y + hauteurRangeeListe));
        p.setPen(Qt::black);
        y += hauteurRangeeListe;
    };
    auto nouvellePage = [&] {
        // With cards, the current page holds the last of them and a new one is needed. Without
        // any, the first page is still blank and the list takes it.
        if (!cartes.isEmpty())
            appareil.newPage();
        // y is reset before the title, since the header row below is placed by it and the pupils'
        // rows go on from there.
        y = marge;
        p.setFont(police(tailleTitre, true));
        texteDans(p, QRectF(marge, y, largeurPage - 2 * marge, tailleTitre * 1.6),
                  QStringLiteral("Cartilo — liste des codes de la classe"),
                  Qt::AlignLeft | Qt::AlignTop);
        y += tailleTitre * 2.2;
        rangee(titres, true);
    };
    // The loop would not run for an empty list, so this prints the title and the header alone
    // instead of an empty document.
    if (cartes.isEmpty())
        nouvellePage();
    for (const TCarteEleve& eleve : cartes) {
        // A row must end by 2870. The title and the header bring y to 100 + 132 + 70 = 302, so 36
        // rows fit (y = 2822) and the thirty-seventh, ending at 2892, goes to a new page.
        if (y + hauteurRangeeListe > hauteurPage - marge)
            nouvellePage();
        rangee({eleve.nom, eleve.prenom, eleve.classe, eleve.code}, false);
    }
}
} // namespace

bool DessinerCartes(QPagedPaintDevice& appareil, const QList<TCarteEleve>& cartes)
{
    QPainter p;
    if (!p.begin(&appareil))
        return false;
    const QRectF page = appareil.pageLayout().paintRectPixels(appareil.logicalDpiX());
    // An inch is 254 units: at 300 dpi a unit is 300 / 254 = 1.18 pixels, and the page's 2100
    // units cover about 2480.
    const qreal pixelsParUnite = appareil.logicalDpiX() / (25.4 * parMillimetre);
    // The layout's own margins are zero: the page's millimetres map onto its pixels.
    p.translate(-page.left(), -page.top());
    // After the translation, whose offset is in device pixels; scaling first would scale that
    // offset too.
    p.scale(pixelsParUnite, pixelsParUnite);
    // Cards before the list: dessinerListe counts on them having used the current page when it
    // decides whether to open another.
    dessinerPagesCartes(appareil, p, cartes);
    dessinerListe(appareil, p, cartes);
    return p.end();
}

bool EcrireCartesPdf(const QString& chemin, const QList<TCarteEleve>& cartes)
{
    QPdfWriter pdf(chemin);
    pdf.setResolution(resolutionPdf);
    // No layout margins, because the drawing leaves its own 10 mm on every side.
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    pdf.setTitle(QStringLiteral("Cartes des codes"));
    pdf.setCreator(QStringLiteral("cartilo-bilan"));
    return DessinerCartes(pdf, cartes);
}

QList<TCarteEleve> TrierCartes(QList<TCarteEleve> cartes)
{
    // `cartes` is the function's own copy, so the caller's list keeps its order. The sort is
    // stable: pupils equal in class, surname and first name stay in the order received.
    std::stable_sort(cartes.begin(), cartes.end(), [](const TCarteEleve& a, const TCarteEleve& b) {
        if (const int c = ComparerNoms(a.classe, b.classe))
            return c < 0;
        if (const int c = ComparerNoms(a.nom, b.nom))
            return c < 0;
        return ComparerNoms(a.prenom, b.prenom) < 0;
    });
    return cartes;
}
