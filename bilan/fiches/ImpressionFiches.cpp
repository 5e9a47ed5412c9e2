// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImpressionFiches.h"

#include "PagePdf.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <exercise/rules/Niveaux.h>
#include <plane/model/PlanReglages.h>
#include <plane/widget/Canevas.h>
#include <plane/widget/Crayon.h>
#include <plane/widget/PlanRendu.h>

namespace {
using namespace PagePdf;
// Grid coordinates count one unit as one centimetre on paper, while page positions are in
// millimetres; this factor joins the two.
constexpr double MmParCm = 10.0;

// The grid's look on paper, in centimetres where it scales.
constexpr double TaillePoliceGraduationsCm = 0.3;
constexpr double FlecheCm = 0.12;
// This width and the next one are in pixels of the grid picture, so unlike the centimetre values
// above they do not grow with its resolution.
constexpr int LargeurAxes = 2;
constexpr int LargeurMarque = 4;
// Half the side of a mark's cross, in grid units. The letter's offset in PoserQuadrillage is
// derived from it too, so changing it moves both.
constexpr double BrasMarque = 0.15;
const QColor GrilleGrise(0xA0, 0xA0, 0xA0);

// Text sizes in points.
constexpr double PoliceTitre = 15;
constexpr double PoliceEntete = 11;
constexpr double PoliceConsigne = 11;
constexpr double PoliceQuestion = 12;
constexpr double PoliceGraine = 8;
constexpr double PoliceLettre = 11;

// Vertical room in millimetres.
constexpr double HauteurTitre = 10;
constexpr double HauteurEntete = 10;
constexpr double HauteurLigne = 7;
constexpr double EcartQuadrillage = 4;
constexpr double LargeurChamp = 45;
constexpr int ColonnesQuestions = 2;
constexpr double EcartColonnes = 5;
constexpr double HauteurQuestion = 8;

const QString Famille = QStringLiteral("DejaVu Sans");

// The cache of empty grids lives as long as the page object, so EcrireFichesPdf uses one TPage for
// the whole document.
class TPage : public TPagePdf
{
public:
    using TPagePdf::TPagePdf;

    // The grid's picture; an empty grid, the same on every marking sheet of a level, is drawn
    // once and goes into the file once.
    QImage Quadrillage(const TFiche& fiche, bool corrige)
    {
        // Crosses differ from sheet to sheet, so a picture that carries them is drawn anew each
        // time and never cached.
        if (corrige || fiche.demande.lecture)
            return ImageQuadrillage(fiche, corrige, PixelsParCmQuadrillage);
        // The level is enough as a key because an unmarked grid depends on the sheet only through
        // CadreDuNiveau, and the resolution here is constant. If the drawing came to depend on
        // anything else in the sheet, the key would have to include it.
        auto vide = FGrillesVides.find(fiche.demande.niveau);
        if (vide == FGrillesVides.end())
            vide = FGrillesVides.insert(fiche.demande.niveau,
                                        ImageQuadrillage(fiche, false, PixelsParCmQuadrillage));
        return *vide;
    }

private:
    QHash<int, QImage> FGrillesVides;
};

// On entry haut is the top of the header in millimetres; on return it is where the next block
// starts. The blocks of a page are stacked by passing it along.
void EcrireEntete(TPage& page, const TFiche& fiche, const QString& titre, double& haut)
{
    const double largeur = LargeurPageMm() - 2 * Marge;
    page.Ecrire(Marge, haut, titre, Police(PoliceTitre, true));
    // The seed in the top right corner, so that the sheet can be printed again.
    page.Ecrire(Marge, haut, TexteGraine(fiche), Police(PoliceGraine), Qt::AlignRight, largeur);
    haut += HauteurTitre;
    // Without a name the date is left out as well, which leaves its line blank.
    const bool nommee = !fiche.nom.isEmpty();
    const std::pair<QString, QString> champs[] = {
        {QStringLiteral("Nom"), fiche.nom},
        {QStringLiteral("Prénom"), fiche.prenom},
        {QStringLiteral("Classe"), fiche.classe},
        {QStringLiteral("Date"),
         nommee ? fiche.date.toString(QStringLiteral("dd/MM/yyyy")) : QString()}};
    // The four fields start 45 mm apart, at 0, 45, 90 and 135 mm from the margin. Each rule runs
    // from the end of its label to 42 mm after the field's start, leaving a 3 mm gap before the
    // next label.
    double gauche = Marge;
    for (const auto& [libelle, valeur] : champs) {
        const double apres = gauche + page.Ecrire(gauche, haut, libelle + QStringLiteral(" : "),
                                                  Police(PoliceEntete, true));
        page.Ecrire(apres, haut, valeur, Police(PoliceEntete));
        page.Trait(apres, haut + HauteurLigne - 1, gauche + LargeurChamp - 3,
                   haut + HauteurLigne - 1);
        gauche += LargeurChamp;
    }
    haut += HauteurEntete;
}

// The grid, centred across the page, at true scale; the points' letters as text beside them.
void PoserQuadrillage(TPage& page, const TFiche& fiche, bool corrige, double& haut)
{
    // The frame must be the one ImageQuadrillage draws with, or the scale would be wrong and the
    // letters would miss their crosses. An unsigned level gives a square of 80 mm, a signed one
    // 140 mm.
    const TCadreQuadrillage cadre = CadreDuNiveau(fiche.demande.niveau);
    const QImage image = page.Quadrillage(fiche, corrige);
    const double largeur = (cadre.xmax - cadre.xmin) * MmParCm;
    const double hauteur = (cadre.ymax - cadre.ymin) * MmParCm;
    const double gauche = (LargeurPageMm() - largeur) / 2;
    page.Image(gauche, haut, largeur, hauteur, image);
    // The same condition decides in ImageQuadrillage whether crosses are drawn; the two must
    // change together.
    if (corrige || fiche.demande.lecture) {
        const QFont police = Police(PoliceLettre, true);
        // The page's y runs downwards, hence ymax - y. The letter starts at the cross's right edge
        // and three arms above its centre: on an unsigned level, point (2, 3) puts it 28.5 mm from
        // the picture's left and 38.5 mm from its top.
        for (const TQuestionFiche& q : fiche.questions)
            page.Ecrire(gauche + (q.x - cadre.xmin + BrasMarque) * MmParCm,
                        haut + (cadre.ymax - q.y - 2 * BrasMarque - BrasMarque) * MmParCm,
                        QString(q.lettre), police);
    }
    haut += hauteur + EcartQuadrillage;
}

// In two columns when the lines fit, else in one.
void EcrireLignes(TPage& page, const QStringList& lignes, double haut)
{
    const QFont police = Police(PoliceQuestion);
    const double largeurUtile = LargeurPageMm() - 2 * Marge;
    double plusLongue = 0;
    for (const QString& ligne : lignes)
        plusLongue = std::max(plusLongue, page.Largeur(ligne, police));
    // The longest line decides for the whole list, and must leave 5 mm free within half the usable
    // width.
    const int colonnes =
        plusLongue < largeurUtile / ColonnesQuestions - EcartColonnes ? ColonnesQuestions : 1;
    const double largeurColonne = largeurUtile / colonnes;
    // Rounded up, so the first column takes the extra line: five lines in two columns give 3 and
    // 2, and line index 3 opens the second column. An empty list gives 0, but then the loop that
    // divides by it does not run.
    const auto parColonne = (lignes.size() + colonnes - 1) / colonnes;
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        // Down the first column, then the next.
        const qsizetype colonne = i / parColonne;
        const qsizetype rang = i % parColonne;
        page.Ecrire(Marge + double(colonne) * largeurColonne, haut + double(rang) * HauteurQuestion,
                    lignes.at(i), police);
    }
}

void DessinerFiche(TPage& page, const TFiche& fiche)
{
    double haut = Marge;
    EcrireEntete(page, fiche, QStringLiteral("Fiche d'exercices — repérage dans le plan"), haut);
    page.Ecrire(
        Marge, haut,
        fiche.demande.lecture
            ? QStringLiteral("Lis les coordonnées de chaque point marqué sur le quadrillage.")
            : QStringLiteral("Place chaque point sur le quadrillage et écris sa lettre à côté."),
        Police(PoliceConsigne));
    haut += HauteurLigne;
    haut += page.Paragraphe(Marge, haut, LargeurPageMm() - 2 * Marge, fiche.phrase,
                            Police(PoliceConsigne, false, true));
    haut += EcartQuadrillage;
    PoserQuadrillage(page, fiche, false, haut);
    QStringList lignes;
    for (const TQuestionFiche& q : fiche.questions)
        lignes << TexteQuestion(fiche, q);
    EcrireLignes(page, lignes, haut);
}

// Same stacking as DessinerFiche without the instruction line; passing true to PoserQuadrillage
// shows the crosses even when the pupil had to place the points.
void DessinerCorrige(TPage& page, const TFiche& fiche)
{
    double haut = Marge;
    EcrireEntete(page, fiche, QStringLiteral("Corrigé"), haut);
    haut += page.Paragraphe(Marge, haut, LargeurPageMm() - 2 * Marge, fiche.phrase,
                            Police(PoliceConsigne, false, true));
    haut += EcartQuadrillage;
    PoserQuadrillage(page, fiche, true, haut);
    QStringList lignes;
    for (const TQuestionFiche& q : fiche.questions)
        lignes << TexteReponse(q);
    EcrireLignes(page, lignes, haut);
}

// Returns false so that a caller can store the reason and leave in one statement; raison may be
// null.
bool Echec(QString* raison, const QString& texte)
{
    if (raison)
        *raison = texte;
    return false;
}
} // namespace

// Bounds in grid units, the same on both axes, so the picture is square: 8 units a side without
// negative values, 14 with them.
TCadreQuadrillage CadreDuNiveau(int niveau)
{
    // Room for the labels left of and below the axes, and for the arrows beyond the last value.
    constexpr double avant = 0.7;
    constexpr double apres = 7.3;
    constexpr double signeAvant = -6.7;
    return NiveauSigne(niveau) ? TCadreQuadrillage{signeAvant, apres, signeAvant, apres}
                               : TCadreQuadrillage{-avant, apres, -avant, apres};
}

QImage ImageQuadrillage(const TFiche& fiche, bool corrige, double pixelsParCm)
{
    const TCadreQuadrillage cadre = CadreDuNiveau(fiche.demande.niveau);
    // Rounded rather than truncated, since a difference such as 7.3 + 0.7 may fall just under the
    // whole number and lose a pixel.
    const int largeur = int(std::lround((cadre.xmax - cadre.xmin) * pixelsParCm));
    const int hauteur = int(std::lround((cadre.ymax - cadre.ymin) * pixelsParCm));
    TPlanReglages modele;
    modele.FixerTaille(largeur, hauteur);
    (void)modele.setRepere(TPlanModele::RepereQcq);
    modele.FixerBornes(cadre.xmin, cadre.xmax, cadre.ymin, cadre.ymax);
    (void)modele.setGrilleStyle(TPlanModele::GrilleTrame);
    (void)modele.setAxes(TPlanModele::AxeXY);
    (void)modele.setAxesGradu(TPlanModele::GraduXY);
    (void)modele.setPasGradu(1.0);
    (void)modele.setFleche(qint16(std::lround(FlecheCm * pixelsParCm)));

    // A new QImage holds uninitialised pixels, so the background is prepared over its full
    // rectangle before anything else is drawn.
    QImage image(largeur, hauteur, QImage::Format_RGB32);
    TCanevas canevas(image);
    TRenduPlan rendu(modele, canevas);
    TCrayon crayon;
    crayon.setLargeur(LargeurMarque);
    TCrayon crayonAxes;
    crayonAxes.setLargeur(LargeurAxes);
    QFont police(Famille);
    police.setPixelSize(int(std::lround(TaillePoliceGraduationsCm * pixelsParCm)));
    const TApparencePlan apparence{Qt::white, police, Qt::black, GrilleGrise, crayon, crayonAxes};
    canevas.Commencer();
    rendu.PreparerFond(apparence, QRect(0, 0, largeur, hauteur));
    rendu.DessinerRepere(apparence);
    if (corrige || fiche.demande.lecture)
        for (const TQuestionFiche& q : fiche.questions) {
            // Two diagonals make the cross: for point (2, 3), from (1.85, 2.85) to (2.15, 3.15),
            // then from (1.85, 3.15) to (2.15, 2.85).
            rendu.DeplacerVers(q.x - BrasMarque, q.y - BrasMarque);
            rendu.TracerVers(crayon, q.x + BrasMarque, q.y + BrasMarque);
            rendu.DeplacerVers(q.x - BrasMarque, q.y + BrasMarque);
            rendu.TracerVers(crayon, q.x + BrasMarque, q.y - BrasMarque);
        }
    // Drawing is closed before the picture is converted, as the canvas works on this very image.
    canevas.Terminer();
    // Black, white and greys only: a grey picture is a third of the size in the file.
    return image.convertToFormat(QImage::Format_Grayscale8);
}

// With two sheets the pages run sheet 1, key 1, sheet 2, key 2, or with corrigesALaFin sheet 1,
// sheet 2, key 1, key 2. An empty list is refused before the PDF writer is created.
bool EcrireFichesPdf(QIODevice& sortie, const QList<TFiche>& fiches, bool corrigesALaFin,
                     QString* raison)
{
    if (fiches.isEmpty())
        return Echec(raison, QStringLiteral("aucune fiche à écrire"));
    QPdfWriter pdf(&sortie);
    PreparerPdf(pdf, QStringLiteral("Fiches d'exercices"));
    QPainter peintre;
    if (!peintre.begin(&pdf))
        return Echec(raison, QStringLiteral("le PDF ne peut pas être commencé"));
    // The grid's thin lines stay sharp: no lossy compression of its picture.
    peintre.setRenderHint(QPainter::LosslessImageRendering);
    TPage page(peintre);
    bool premiere = true;
    // The writer already has its first page when painting begins, so asking for a new one there
    // would leave a blank page in front.
    const auto nouvellePage = [&] {
        if (!premiere)
            pdf.newPage();
        premiere = false;
    };
    for (const TFiche& fiche : fiches) {
        nouvellePage();
        DessinerFiche(page, fiche);
        if (!corrigesALaFin) {
            nouvellePage();
            DessinerCorrige(page, fiche);
        }
    }
    if (corrigesALaFin)
        for (const TFiche& fiche : fiches) {
            nouvellePage();
            DessinerCorrige(page, fiche);
        }
    // The document is completed when the painter ends, so success can be reported only after this.
    if (!peintre.end())
        return Echec(raison, QStringLiteral("le PDF n'a pas pu être terminé"));
    return true;
}

bool EcrireFichesPdf(const QString& chemin, const QList<TFiche>& fiches, bool corrigesALaFin,
                     QString* raison)
{
    return EcrireDansFichier(
        chemin,
        [&](QIODevice& sortie, QString* pourquoi) {
            return EcrireFichesPdf(sortie, fiches, corrigesALaFin, pourquoi);
        },
        raison);
}
