// SPDX-License-Identifier: GPL-3.0-or-later
#include "MarquesCarte.h"

#include <QFontMetrics>
#include <QPainter>
#include <exercise/rules/CurseurClavier.h>
#include <exercise/rules/Exercice.h>
#include <exercise/rules/NombresLocaux.h>
#include <plane/widget/QuorPlan.h>
#include <utility>

namespace {

// The marks of the answers, in world units and pixels.
const QColor CouleurMarque(255, 0, 255);
const QColor CouleurAnneau(255, 255, 255);
constexpr double RayonCible = 0.2;
constexpr double BrasCroix = 0.3;
constexpr double BrasCroixLong = 0.35;
constexpr int CrayonEpais = 2;
constexpr int CrayonFin = 1;

// The keyboard cursor: an aiming reticle whose arms leave its centre free, so the click's cross
// drawn on the same point stays visible; a white halo keeps it seen on sea, land and clouds.
const QColor CouleurCurseur(255, 128, 0);
const QColor CouleurHalo(255, 255, 255);
constexpr double BrasCurseurDebut = 0.15;
constexpr double BrasCurseurFin = 0.55;
constexpr int CrayonCurseur = 3;
constexpr int CrayonHalo = 7;
// The frame that shows the map has the keyboard focus, inside its edge.
constexpr int CadreFocus = 3;

// The label of the right point after a coached skip, in pixels.
constexpr int PoliceEtiquetteSolution = 16;
constexpr int MargeEtiquette = 4;
constexpr int EcartEtiquette = 10;

} // namespace

void TMarquesCarte::DessinerCurseur(const TCurseurClavier& curseur) const
{
    QPainter* canevas = m_plan.Canevas();
    if (canevas && m_plan.hasFocus()) {
        canevas->setPen(QPen(CouleurHalo, CadreFocus));
        canevas->setBrush(Qt::NoBrush);
        const int marge = CadreFocus / 2;
        canevas->drawRect(m_plan.rect().adjusted(marge, marge, -marge - 1, -marge - 1));
    }
    TCrayon& crayon = *m_plan.Crayon();
    const QPen avant = crayon.Stylo();
    const double x = curseur.X();
    const double y = curseur.Y();
    for (const auto& [couleur, largeur] :
         {std::pair{CouleurHalo, CrayonHalo}, std::pair{CouleurCurseur, CrayonCurseur}}) {
        crayon.setCouleur(couleur);
        crayon.setLargeur(largeur);
        for (const int sens : {-1, 1}) {
            m_plan.DeplacerVers(x + sens * BrasCurseurDebut, y);
            m_plan.TracerVers(x + sens * BrasCurseurFin, y);
            m_plan.DeplacerVers(x, y + sens * BrasCurseurDebut);
            m_plan.TracerVers(x, y + sens * BrasCurseurFin);
        }
    }
    // The marks that follow are drawn with the pen as the form set it.
    crayon.Assigner(avant);
}

void TMarquesCarte::DessinerMarques() const
{
    if (m_exercice.MarqueVisible()) {
        if (m_exercice.ModeLecture()) {
            DessinerCible(m_exercice.CibleX(), m_exercice.CibleY());
        } else {
            const double x = m_exercice.ClicX();
            const double y = m_exercice.ClicY();
            m_plan.Crayon()->setCouleur(CouleurMarque);
            m_plan.DeplacerVers(x - BrasCroix, y);
            m_plan.TracerVers(x + BrasCroix, y);
            m_plan.DeplacerVers(x, y - BrasCroix);
            m_plan.TracerVers(x, y + BrasCroix);
        }
    }
    if (m_exercice.SolutionVisible())
        DessinerSolution();
}

// The target as reading mode marks it: a thick fuchsia ring with a thin white one inside, and a
// cross.
void TMarquesCarte::DessinerCible(double x, double y) const
{
    TCrayon& crayon = *m_plan.Crayon();
    crayon.setCouleur(CouleurMarque);
    crayon.setLargeur(CrayonEpais);
    m_plan.Cercle(x, y, RayonCible);
    crayon.setLargeur(CrayonFin);
    crayon.setCouleur(CouleurAnneau);
    m_plan.Cercle(x, y, RayonCible);
    crayon.setCouleur(CouleurMarque);
    crayon.setLargeur(CrayonEpais);
    m_plan.DeplacerVers(x - BrasCroix, y);
    m_plan.TracerVers(x + BrasCroixLong, y);
    m_plan.DeplacerVers(x, y - BrasCroix);
    m_plan.TracerVers(x, y + BrasCroixLong);
    crayon.setLargeur(CrayonFin);
}

// A coached skip: the right point with its ring, and its coordinates in a label beside it, kept
// inside the map.
void TMarquesCarte::DessinerSolution() const
{
    const double x = m_exercice.CibleX();
    const double y = m_exercice.CibleY();
    if (!m_exercice.ModeLecture()) {
        const QPen avant = m_plan.Crayon()->Stylo();
        DessinerCible(x, y);
        m_plan.Crayon()->Assigner(avant);
    }
    QPainter* canevas = m_plan.Canevas();
    if (!canevas)
        return;
    canevas->setFont(PoliceSolution());
    const QRect etiquette = EtiquetteSolution();
    canevas->setPen(QPen(CouleurMarque, CrayonEpais));
    canevas->setBrush(CouleurAnneau);
    canevas->drawRect(etiquette);
    canevas->setPen(Qt::black);
    canevas->drawText(etiquette, Qt::AlignCenter, TexteCouple(x, y));
}

QFont TMarquesCarte::PoliceSolution() const
{
    QFont police = m_plan.font();
    police.setPixelSize(PoliceEtiquetteSolution);
    police.setBold(true);
    return police;
}

// Where the label of the right point goes on the map: above and to the right of the point,
// moved to its left or below it at the map's right or top edge.
QRect TMarquesCarte::EtiquetteSolution() const
{
    const QString texte = TexteCouple(m_exercice.CibleX(), m_exercice.CibleY());
    const QSize taille = QFontMetrics(PoliceSolution()).boundingRect(texte).size() +
                         QSize(2 * MargeEtiquette, 2 * MargeEtiquette);
    qint16 px = 0;
    qint16 py = 0;
    m_plan.PointVersPixel(m_exercice.CibleX(), m_exercice.CibleY(), px, py);
    const QPoint point(px, py);
    QRect etiquette(point + QPoint(EcartEtiquette, -EcartEtiquette - taille.height()), taille);
    if (etiquette.right() >= m_plan.width())
        etiquette.moveRight(point.x() - EcartEtiquette);
    if (etiquette.top() < 0)
        etiquette.moveTop(point.y() + EcartEtiquette);
    return etiquette;
}

QList<QRect> TMarquesCarte::Places() const
{
    if (!m_exercice.MarqueVisible())
        return {};
    const TQuorPlan& plan = m_plan;
    const auto autourDe = [&plan](double x, double y) {
        qint16 gauche = 0, haut = 0, droite = 0, bas = 0;
        plan.PointVersPixel(x - BrasCroixLong, y + BrasCroixLong, gauche, haut);
        plan.PointVersPixel(x + BrasCroixLong, y - BrasCroixLong, droite, bas);
        const QRect place = QRect(QPoint(gauche, haut), QPoint(droite, bas)).normalized();
        const QRect vue = place.intersected(plan.rect());
        return vue.isEmpty() ? QRect() : QRect(plan.mapToGlobal(vue.topLeft()), vue.size());
    };
    QList<QRect> places{autourDe(m_exercice.CibleX(), m_exercice.CibleY())};
    if (!m_exercice.ModeLecture())
        places << autourDe(m_exercice.ClicX(), m_exercice.ClicY());
    if (m_exercice.SolutionVisible()) {
        const QRect etiquette = EtiquetteSolution().intersected(plan.rect());
        places << QRect(plan.mapToGlobal(etiquette.topLeft()), etiquette.size());
    }
    places.removeAll(QRect());
    return places;
}
