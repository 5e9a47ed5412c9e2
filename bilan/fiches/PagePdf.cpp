// SPDX-License-Identifier: GPL-3.0-or-later
#include "PagePdf.h"

#include <QPageSize>
#include <QSaveFile>

namespace PagePdf {

// Holds the setup common to the printed PDFs: the font, the A4 size, the writer's settings and the
// replacement of a file through a temporary one.
QFont Police(double points, bool gras, bool italique)
{
    QFont police(QStringLiteral("DejaVu Sans"));
    police.setPointSizeF(points);
    police.setBold(gras);
    police.setItalic(italique);
    police.setStyleStrategy(QFont::PreferNoShaping);
    return police;
}

double LargeurPageMm()
{
    return QPageSize(QPageSize::A4).size(QPageSize::Millimeter).width();
}

double HauteurPageMm()
{
    return QPageSize(QPageSize::A4).size(QPageSize::Millimeter).height();
}

void PreparerPdf(QPdfWriter& pdf, const QString& titre)
{
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // Without margins, the page coordinates count from the corner of the paper.
    pdf.setPageMargins(QMarginsF());
    pdf.setResolution(ResolutionPdf);
    pdf.setTitle(titre);
    pdf.setCreator(QStringLiteral("Cartilo"));
}

bool EcrireDansFichier(const QString& chemin,
                       const std::function<bool(QIODevice&, QString*)>& ecrire, QString* raison)
{
    QSaveFile fichier(chemin);
    const auto echec = [raison](const QString& texte) {
        if (raison)
            *raison = texte;
        return false;
    };
    if (!fichier.open(QIODevice::WriteOnly))
        return echec(fichier.errorString());
    // `ecrire` has given its own reason. Leaving without commit() makes QSaveFile drop the
    // temporary file and keep what was at `chemin`.
    if (!ecrire(fichier, raison))
        return false;
    if (!fichier.commit())
        return echec(fichier.errorString());
    return true;
}

} // namespace PagePdf
