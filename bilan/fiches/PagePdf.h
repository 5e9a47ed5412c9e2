// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the printed pages share: A4 pages of a vector PDF laid out in millimetres, their fonts,
// and the writing of a PDF into a file that is replaced only once complete.

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <functional>

class QIODevice;

namespace PagePdf {
inline constexpr double MmParPouce = 25.4;
// The PDF's own units: fine enough that nothing placed on the page is rounded visibly.
inline constexpr int ResolutionPdf = 1200;
inline constexpr double Marge = 15.0;

// A font of the pages, in points: no ligatures, so that «fiche» stays five letters for a reader
// of the PDF's text.
QFont Police(double points, bool gras = false, bool italique = false);
double LargeurPageMm();
double HauteurPageMm();

// Sets up an A4 PDF without margins in ResolutionPdf units, with its title, and a painter on it
// that keeps pictures without loss.
void PreparerPdf(QPdfWriter& pdf, const QString& titre);

// Writes the PDF that `ecrire` makes into `chemin`, replacing it only once complete; false, with
// a French reason, when it cannot.
bool EcrireDansFichier(const QString& chemin,
                       const std::function<bool(QIODevice&, QString*)>& ecrire, QString* raison);
} // namespace PagePdf

// A page being drawn, in millimetres from its top-left corner.
class TPagePdf
{
public:
    explicit TPagePdf(QPainter& peintre) : FPeintre(peintre) {}

    static double Unites(double mm) { return mm * PagePdf::ResolutionPdf / PagePdf::MmParPouce; }

    // Writes a line of text whose top is at `haut` mm, from `gauche` mm; returns its width in mm.
    double Ecrire(double gauche, double haut, const QString& texte, const QFont& police,
                  Qt::Alignment alignement = Qt::AlignLeft, double largeur = 0)
    {
        FPeintre.setFont(police);
        FPeintre.setPen(Qt::black);
        const QFontMetricsF mesure(police, FPeintre.device());
        const double largeurTexte = mesure.horizontalAdvance(texte);
        double x = Unites(gauche);
        if (alignement & Qt::AlignRight)
            x += Unites(largeur) - largeurTexte;
        FPeintre.drawText(QPointF(x, Unites(haut) + mesure.ascent()), texte);
        return largeurTexte * PagePdf::MmParPouce / PagePdf::ResolutionPdf;
    }

    // Writes `texte` wrapped at `largeur` mm; returns the height it took, in mm.
    double Paragraphe(double gauche, double haut, double largeur, const QString& texte,
                      const QFont& police)
    {
        FPeintre.setFont(police);
        FPeintre.setPen(Qt::black);
        const QRectF cadre(Unites(gauche), Unites(haut), Unites(largeur),
                           Unites(PagePdf::Marge * 2));
        QRectF pris;
        FPeintre.drawText(cadre, int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap), texte,
                          &pris);
        return pris.height() * PagePdf::MmParPouce / PagePdf::ResolutionPdf;
    }

    // The width of a line of text, in mm.
    double Largeur(const QString& texte, const QFont& police) const
    {
        const QFontMetricsF mesure(police, FPeintre.device());
        return mesure.horizontalAdvance(texte) * PagePdf::MmParPouce / PagePdf::ResolutionPdf;
    }

    void Trait(double x1, double y1, double x2, double y2)
    {
        FPeintre.drawLine(QPointF(Unites(x1), Unites(y1)), QPointF(Unites(x2), Unites(y2)));
    }

    QPainter& Peintre() { return FPeintre; }

    void Image(double gauche, double haut, double largeur, double hauteur, const QImage& image)
    {
        FPeintre.drawImage(QRectF(Unites(gauche), Unites(haut), Unites(largeur), Unites(hauteur)),
                           image);
    }

private:
    QPainter& FPeintre;
};
