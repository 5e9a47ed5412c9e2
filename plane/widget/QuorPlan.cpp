// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuorPlan.h"

#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <cmath>

namespace {
const QColor GrisCreation(128, 128, 128);
// Turns dots per inch into dots per metre: 96 gives 3779.52, rounded to 3780.
constexpr double PoucesParMetre = 39.37;

QImage NouveauTampon(QSize taille, qreal ratio)
{
    // The size is in device pixels. The pixels are uninitialised until the caller fills them.
    QImage tampon(taille, QImage::Format_ARGB32_Premultiplied);
    tampon.setDevicePixelRatio(ratio);
    return tampon;
}

void MessageInformation(const QString& texte, const QString& titre)
{
    QMessageBox::information(nullptr, titre, texte, QMessageBox::Ok);
}
} // namespace

TQuorPlan::TQuorPlan(QWidget* parent)
    : QWidget(parent), FCrayon(new TCrayon(this)), FCrayonAxes(new TCrayon(this)),
      FGrilleCouleur(GrisCreation),
      FTampon(NouveauTampon(QSize(TPlanModele::TailleCreation, TPlanModele::TailleCreation), 1.0)),
      FRectTampon(0, 0, TPlanModele::TailleCreation, TPlanModele::TailleCreation),
      FCanevas(FTampon), FRendu(FModele, FCanevas), FFonctionMessage(MessageInformation)
{
    // Only the axes pen repaints the plane; a change of the drawing pen affects later marks alone.
    connect(FCrayonAxes, &TCrayon::Change, this, [this] { Changement(FCrayonAxes); });
    // Every paint covers the whole widget with Tampon: nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    resize(TPlanModele::TailleCreation, TPlanModele::TailleCreation);
    FTampon.fill(Qt::white);
}

TQuorPlan::~TQuorPlan() = default;

void TQuorPlan::DefinirFonctionMessage(TFonctionMessage fonction)
{
    // An empty function brings back the default box, so Appliquer can call the member without a
    // test.
    FFonctionMessage = fonction ? std::move(fonction) : TFonctionMessage(MessageInformation);
}

void TQuorPlan::DonnerTaille()
{
    FModele.FixerTaille(width(), height());
}

TPlanReglages& TQuorPlan::Modele()
{
    // The model gets the widget's current size at each access, before the caller reads or changes
    // a setting.
    DonnerTaille();
    return FModele;
}

void TQuorPlan::Appliquer(const TEffetReglage& effet)
{
    if (!effet.refus.isEmpty())
        FFonctionMessage(effet.refus, TitreMessage());
    if (effet.changement)
        Changement(this);
}

void TQuorPlan::setGrilleCouleur(const QColor& couleur)
{
    if (couleur == FGrilleCouleur)
        return;
    FGrilleCouleur = couleur;
    Changement(this);
}

QColor TQuorPlan::Color() const
{
    return FColor.isValid() ? FColor : palette().color(QPalette::Window);
}

void TQuorPlan::setColor(const QColor& couleur)
{
    // Equality alone is not enough: choosing the palette's present colour must still be stored, so
    // that the background stops following the palette. An invalid colour makes it follow the
    // palette again.
    if (couleur == Color() && FColor.isValid())
        return;
    FColor = couleur;
    Changement(this);
}

QImage& TQuorPlan::Tampon()
{
    // The owner may read or write any pixel: the background must be there first.
    FCanevas.Acquitter();
    return FTampon;
}

QPainter* TQuorPlan::Canevas()
{
    // The painter exists only during a session on a drawable image; outside one the caller gets
    // null.
    return FCanevas.Pret() ? &FCanevas.Peintre() : nullptr;
}

void TQuorPlan::PoserImage(const QImage& image, const QRect& source, const QPoint& cible)
{
    // Sessions nest: called from a paint handler this joins the running session, otherwise it
    // opens its own.
    FCanevas.Commencer();
    FCanevas.CopierImage(image, source, cible);
    FCanevas.Terminer();
}

void TQuorPlan::PoserImages(const QImage& image, const std::vector<TCopieImage>& copies)
{
    FCanevas.Commencer();
    FCanevas.CopierImages(image, copies);
    FCanevas.Terminer();
}

void TQuorPlan::Cercle(double x, double y, double r)
{
    FCanevas.Commencer();
    FRendu.Cercle(*FCrayon, x, y, r);
    FCanevas.Terminer();
}

void TQuorPlan::DeplacerVers(double x, double y)
{
    // No session is needed, as this only moves the pen positions.
    FRendu.DeplacerVers(x, y);
}

void TQuorPlan::TracerVers(double x, double y)
{
    FCanevas.Commencer();
    FRendu.TracerVers(*FCrayon, x, y);
    FCanevas.Terminer();
}

void TQuorPlan::Changement(QObject* sender)
{
    Q_UNUSED(sender)
    update();
}

void TQuorPlan::Rafraichir()
{
    update();
}

TApparencePlan TQuorPlan::Apparence() const
{
    return TApparencePlan{Color(),        font(),   palette().color(QPalette::WindowText),
                          FGrilleCouleur, *FCrayon, *FCrayonAxes};
}

void TQuorPlan::DessinerPlan()
{
    const TApparencePlan apparence = Apparence();
    FRendu.PreparerFond(apparence, FRectTampon);
    FCanevas.PreterPeintre();
    // What handlers draw here lies over the background and under the grid and axes.
    Q_EMIT OnPerpareRepere(this);
    FCanevas.ReprendrePeintre();
    FRendu.DessinerRepere(apparence);
}

void TQuorPlan::ComposerTampon()
{
    // The order matters: AjusterTampon may replace the image, which is forbidden once Commencer
    // has opened a session.
    DonnerTaille();
    AjusterTampon();
    FCanevas.Commencer();
    DessinerPlan();
    FCanevas.PreterPeintre();
    // Handlers draw here on top of the finished grid, axes and labels.
    Q_EMIT OnPaint(this);
    FCanevas.ReprendrePeintre();
    FCanevas.Terminer();
}

void TQuorPlan::AfficherTampon(QPainter& ecran)
{
    // Source mode replaces the screen pixels instead of blending, since nothing was erased beneath
    // them.
    ecran.setCompositionMode(QPainter::CompositionMode_Source);
    const qreal ratio = FTampon.devicePixelRatio();
    // The source rectangle is in device pixels: a 200 by 100 widget at ratio 2 reads 400 by 200.
    const QRect source(FRectTampon.topLeft() * ratio, FRectTampon.size() * ratio);
    ecran.drawImage(FRectTampon, FTampon, source);
}

void TQuorPlan::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    ComposerTampon();
    QPainter ecran(this);
    AfficherTampon(ecran);
}

void TQuorPlan::AjusterTampon()
{
    // A move to a screen of another pixel ratio brings no resize: catch it before a paint.
    const qreal ratio = devicePixelRatioF();
    // The product is rounded to whole pixels: 101 at ratio 1.5 gives 152.
    const QSize taille = FRectTampon.size() * ratio;
    if (FTampon.size() == taille && FTampon.devicePixelRatio() == ratio)
        return;
    // Assigning into the same member keeps the canvas's reference to it valid.
    FTampon = NouveauTampon(taille, ratio);
    // Text in Tampon takes the size it has in the widget.
    FTampon.setDotsPerMeterX(int(std::lround(logicalDpiX() * PoucesParMetre)));
    FTampon.setDotsPerMeterY(int(std::lround(logicalDpiY() * PoucesParMetre)));
    FTampon.fill(Color());
}

void TQuorPlan::Redimensionner()
{
    // The rectangle comes first because AjusterTampon sizes the image from it; Modele() then hands
    // the new size to the model before it recalculates.
    FRectTampon = QRect(0, 0, width(), height());
    AjusterTampon();
    Modele().Recalculer();
    Changement(this);
}

void TQuorPlan::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Redimensionner();
}

QPoint TQuorPlan::PixelDuPointeur(const QMouseEvent& event) const
{
    const qreal ratio = devicePixelRatioF();
    // The leading :: reaches the free function, which this method's name hides.
    return {::PixelDuPointeur(event.position().x(), ratio),
            ::PixelDuPointeur(event.position().y(), ratio)};
}

void TQuorPlan::mousePressEvent(QMouseEvent* event)
{
    // Pressing another button while the left one is held cancels the click.
    FClicEnCours = event->button() == Qt::LeftButton;
    const QPoint p = PixelDuPointeur(*event);
    Q_EMIT OnMouseDown(this, event->button(), event->modifiers(), p.x(), p.y());
}

void TQuorPlan::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = PixelDuPointeur(*event);
    Q_EMIT OnMouseMove(this, event->modifiers(), p.x(), p.y());
}

void TQuorPlan::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = PixelDuPointeur(*event);
    // A click is a left press and release over the control, reported before the release.
    if (event->button() == Qt::LeftButton && FClicEnCours && rect().contains(p))
        Q_EMIT OnClick(this);
    // Releasing any button ends the click under way.
    FClicEnCours = false;
    Q_EMIT OnMouseUp(this, event->button(), event->modifiers(), p.x(), p.y());
}

void TQuorPlan::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends this event in place of the second press, so it is passed on as one: handlers get
    // OnDblClick, then OnMouseDown, and the release can report another OnClick.
    Q_EMIT OnDblClick(this);
    mousePressEvent(event);
}
