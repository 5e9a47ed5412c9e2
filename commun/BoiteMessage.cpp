// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoiteMessage.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGridLayout>
#include <QScreen>
#include <QShowEvent>
#include <QSpacerItem>

namespace {

// Room for the icon and the buttons of a window manager's title bar beside a box's title.
constexpr int PlaceBarreDeTitre = 120;
// Space left between a box and a place it keeps in view.
constexpr int MargeAutourDesMarques = 8;

// Order is priority: ConstruireBoite takes the first entry of each list that the message offers
// and stops. A box with OK and Cancel gets OK as default and Cancel for Escape; with OK alone no
// Escape button is set here, and Qt uses the only button.
constexpr QMessageBox::StandardButton BoutonsParDefaut[] = {QMessageBox::Ok, QMessageBox::Yes};
constexpr QMessageBox::StandardButton BoutonsEchap[] = {QMessageBox::Cancel, QMessageBox::No};

// A short text such as "Bien" would otherwise leave the window manager cutting the title
// "Réussi" short.
void ElargirPourLeTitre(QMessageBox& boite)
{
    // Relies on the box being laid out in a grid. With another layout nothing is added, and the
    // box only loses its minimum width.
    auto* grille = qobject_cast<QGridLayout*>(boite.layout());
    if (!grille)
        return;
    QFont gras = boite.font();
    gras.setBold(true);
    const int largeur =
        QFontMetrics(gras).horizontalAdvance(boite.windowTitle()) + PlaceBarreDeTitre;
    // An item of no height, in a new row under the existing ones and across all columns, makes the
    // whole box at least this wide without adding content.
    grille->addItem(new QSpacerItem(largeur, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                    grille->rowCount(), 0, 1, grille->columnCount());
}

// The box moves itself once its size is known, just before it reaches the screen.
class TBoite : public QMessageBox
{
public:
    TBoite(const TMessage& message, QWidget* proprietaire)
        : QMessageBox(message.icone, message.titre, message.texte, QMessageBox::NoButton,
                      proprietaire),
          m_aLaisserVoir(message.aLaisserVoir)
    {
    }

protected:
    void showEvent(QShowEvent* evenement) override
    {
        // The base class goes first so that the size read below is the final one.
        QMessageBox::showEvent(evenement);
        if (m_aLaisserVoir.isEmpty() || !screen())
            return;
        const QRect ecran = screen()->availableGeometry();
        // An estimate of the frame: 4 pixels at left, right and bottom, 36 at the top. A 300 x 150
        // box is thus placed as a 308 x 190 frame.
        const QMargins marges(BordDeCadre, HauteurBarreDeTitre + BordDeCadre, BordDeCadre,
                              BordDeCadre);
        QRect cadre(QPoint(), size().grownBy(marges));
        cadre.moveCenter(ecran.center());
        const QRect place = PlacerBoite(cadre, m_aLaisserVoir, ecran);
        // setGeometry takes the area inside the frame, so the margins added above come off again.
        setGeometry(place.marginsRemoved(marges));
    }

private:
    QList<QRect> m_aLaisserVoir;
};

qint64 Surface(const QRect& rectangle)
{
    // Rectangles that do not meet intersect in an empty one, which must count as 0. The cast comes
    // before the product so that it is computed in 64 bits.
    return rectangle.isEmpty() ? 0 : qint64(rectangle.width()) * rectangle.height();
}

qint64 SurfaceCouverte(const QRect& cadre, const QList<QRect>& places)
{
    qint64 surface = 0;
    // Places that overlap each other are counted once each, so the result is a sum to compare
    // candidates with, not the exact area hidden.
    for (const QRect& place : places)
        surface += Surface(cadre.intersected(place));
    return surface;
}

} // namespace

QString TexteBoutonFrancais(QMessageBox::StandardButton bouton)
{
    switch (bouton) {
    case QMessageBox::Ok:
        return TexteBouton::Ok;
    case QMessageBox::Cancel:
        return TexteBouton::Annuler;
    case QMessageBox::Yes:
        return TexteBouton::Oui;
    case QMessageBox::No:
        return TexteBouton::Non;
    case QMessageBox::Close:
        return TexteBouton::Fermer;
    default:
        // Empty tells ConstruireBoite to leave the text Qt gave the button.
        return {};
    }
}

std::unique_ptr<QMessageBox> ConstruireBoite(QWidget* proprietaire, const TMessage& message)
{
    auto boite = std::make_unique<TBoite>(message, proprietaire);
    boite->setTextFormat(Qt::PlainText);
    // The buttons exist only from here on, so the texts, the default button and the Escape button
    // must be set afterwards.
    boite->setStandardButtons(message.boutons);
    for (QAbstractButton* bouton : boite->buttons()) {
        const QString texte = TexteBoutonFrancais(boite->standardButton(bouton));
        if (!texte.isEmpty())
            bouton->setText(texte);
    }
    for (const QMessageBox::StandardButton bouton : BoutonsParDefaut)
        if (message.boutons.testFlag(bouton)) {
            boite->setDefaultButton(bouton);
            break;
        }
    for (const QMessageBox::StandardButton bouton : BoutonsEchap)
        if (message.boutons.testFlag(bouton)) {
            boite->setEscapeButton(bouton);
            break;
        }
    ElargirPourLeTitre(*boite);
    return boite;
}

QMessageBox::StandardButton AfficherMessage(QWidget* proprietaire, const TMessage& message)
{
    const std::unique_ptr<QMessageBox> boite = ConstruireBoite(proprietaire, message);
    return static_cast<QMessageBox::StandardButton>(boite->exec());
}

TMessage Avertissement(const QString& texte)
{
    return {texte, QStringLiteral("Avertissement"), QMessageBox::Warning, QMessageBox::Ok};
}

// Tries every pairing of the candidate abscissas and ordinates, diagonal moves included, and keeps
// the one with the least cover, then the shortest move. The number of pairings grows with the
// square of the number of places.
QRect PlacerBoite(const QRect& centree, const QList<QRect>& aLaisserVoir, const QRect& ecran)
{
    if (SurfaceCouverte(centree, aLaisserVoir) == 0)
        return centree;
    QList<int> abscisses{centree.x()};
    QList<int> ordonnees{centree.y()};
    for (const QRect& place : aLaisserVoir) {
        // QRect::right() is the last pixel inside, hence the + 1. For a frame 200 wide at x = 400
        // and a place spanning 450 to 549, the candidates are 558 and 242; at 242 the frame ends
        // at 441 and leaves 8 pixels free.
        abscisses << place.right() + 1 + MargeAutourDesMarques
                  << place.left() - MargeAutourDesMarques - centree.width();
        ordonnees << place.bottom() + 1 + MargeAutourDesMarques
                  << place.top() - MargeAutourDesMarques - centree.height();
    }
    // The centred frame is the one to beat, with a move of 0: another frame replaces it only by
    // covering strictly less. It is also the answer when no candidate fits on the screen.
    QRect meilleure = centree;
    qint64 meilleureCouverture = SurfaceCouverte(centree, aLaisserVoir);
    qint64 meilleurDeplacement = 0;
    for (const int x : abscisses) {
        for (const int y : ordonnees) {
            const QRect cadre(QPoint(x, y), centree.size());
            if (!ecran.contains(cadre))
                continue;
            const qint64 couverture = SurfaceCouverte(cadre, aLaisserVoir);
            const qint64 dx = x - centree.x();
            const qint64 dy = y - centree.y();
            const qint64 deplacement = dx * dx + dy * dy;
            // Squared distances order like distances, so no root is needed. At equal cover and
            // distance the earlier candidate stays.
            if (couverture < meilleureCouverture ||
                (couverture == meilleureCouverture && deplacement < meilleurDeplacement)) {
                meilleure = cadre;
                meilleureCouverture = couverture;
                meilleurDeplacement = deplacement;
            }
        }
    }
    return meilleure;
}
