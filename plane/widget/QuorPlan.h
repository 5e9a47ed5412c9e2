// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Canevas.h"
#include "CopieImage.h"
#include "Crayon.h"
#include "PlanRendu.h"

#include <QColor>
#include <QImage>
#include <QPen>
#include <QRect>
#include <QWidget>
#include <functional>
#include <plane/model/PlanReglages.h>

// The coordinate-plane control: a rectangle of the plane, Xmin..Xmax by Ymin..Ymax, shown on the
// widget's pixels with grid, axes, arrows and graduated labels, on which its owner draws in world
// coordinates.
//
// Every paint composes the whole picture in the back buffer Tampon, then copies it to the screen
// at once:
//  1. Tampon is filled with Color;
//  2. OnPerpareRepere(this) is emitted: the owner lays its backdrop, under the grid and axes;
//  3. grid, axes, ticks and labels are drawn;
//  4. OnPaint(this) is emitted: the owner draws its marks with Cercle, DeplacerVers and TracerVers
//     (pen Crayon) or with the painter Canevas();
//  5. Tampon is copied to the screen.
// Drawing outside steps 2 and 4 is covered by the next paint. To show changed marks, call
// Rafraichir() and draw them again in OnPaint.
//
// Inside either signal the owner draws with PoserImage or PoserImages (the fastest ways to lay an
// opaque picture), with the painter Canevas(), or with the world operations; it must not open a
// QPainter of its own on Tampon(), which the control is painting on. Whatever the owner changes
// on that painter (transform, clipping, pen) is undone when its handler returns; the world
// operations always draw with Crayon and a hollow brush in OnPaint (a solid Color brush in
// OnPerpareRepere).
// Coordinates are the widget's pixels whatever the screen's device pixel ratio.
//
// Mouse: OnMouseDown, OnMouseMove, OnMouseUp give the widget pixel (x, y); PixelVersPoint turns
// it into a world point. OnClick follows a left press and release over the control.
//
// A bound that would not keep Xmin < Xmax and Ymin < Ymax is refused with a message in a box
// titled "QuorPlan"; DefinirFonctionMessage replaces that box (tests, embedding).
//
// The geometry and the property rules are a model of their own (TPlanReglages), which the
// control owns and forwards to; the model knows nothing of the widget.
class TQuorPlan : public QWidget
{
    Q_OBJECT
    // In the order a form applies them.
    Q_PROPERTY(QColor GrilleCouleur READ GrilleCouleur WRITE setGrilleCouleur)
    Q_PROPERTY(QPen Crayon READ CrayonStylo WRITE setCrayon)
    Q_PROPERTY(QColor CrayonCouleur READ CrayonCouleur WRITE setCrayonCouleur)
    Q_PROPERTY(QPen CrayonAxes READ CrayonAxesStylo WRITE setCrayonAxes)
    Q_PROPERTY(QColor CrayonAxesCouleur READ CrayonAxesCouleur WRITE setCrayonAxesCouleur)
    Q_PROPERTY(TPlanModele::TOptionAxes Axes READ Axes WRITE setAxes)
    Q_PROPERTY(TPlanModele::TOptionGradu AxesGradu READ AxesGradu WRITE setAxesGradu)
    Q_PROPERTY(TPlanModele::TOptionGrille GrilleStyle READ GrilleStyle WRITE setGrilleStyle)
    Q_PROPERTY(TPlanModele::TOptionRepere Repere READ Repere WRITE setRepere)
    Q_PROPERTY(bool OpCoord READ OpCoord WRITE setOpCoord)
    Q_PROPERTY(double Xmin READ Xmin WRITE setXmin)
    Q_PROPERTY(double Xmax READ Xmax WRITE setXmax)
    Q_PROPERTY(double Ymin READ Ymin WRITE setYmin)
    Q_PROPERTY(double Ymax READ Ymax WRITE setYmax)
    Q_PROPERTY(double PasGradu READ PasGradu WRITE setPasGradu)
    Q_PROPERTY(double PixelsPourX READ PixelsPourX WRITE setPixelsPourX)
    Q_PROPERTY(double PixelsPourY READ PixelsPourY WRITE setPixelsPourY)
    Q_PROPERTY(qint16 Fleche READ Fleche WRITE setFleche)
    Q_PROPERTY(bool PosPointAuto READ PosPointAuto WRITE setPosPointAuto)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)

public:
    // Shows a range error: text and caption ("QuorPlan").
    using TFonctionMessage = std::function<void(const QString& texte, const QString& titre)>;

    explicit TQuorPlan(QWidget* parent = nullptr);
    ~TQuorPlan() override;

    static QString TitreMessage() { return QStringLiteral("QuorPlan"); }
    // Replaces the modal information box of range errors; an empty function restores it.
    void DefinirFonctionMessage(TFonctionMessage fonction);

    TPlanModele::TOptionRepere Repere() const { return FModele.Repere(); }
    TPlanModele::TOptionAxes Axes() const { return FModele.Axes(); }
    TPlanModele::TOptionGradu AxesGradu() const { return FModele.AxesGradu(); }
    TPlanModele::TOptionGrille GrilleStyle() const { return FModele.GrilleStyle(); }
    bool OpCoord() const { return FModele.OpCoord(); }
    double Xmin() const { return FModele.Xmin(); }
    double Xmax() const { return FModele.Xmax(); }
    double Ymin() const { return FModele.Ymin(); }
    double Ymax() const { return FModele.Ymax(); }
    qint16 Fleche() const { return FModele.Fleche(); }
    double PasGradu() const { return FModele.PasGradu(); }
    double PixelsPourX() const { return FModele.PixelsPourX(); }
    double PixelsPourY() const { return FModele.PixelsPourY(); }
    bool PosPointAuto() const { return FModele.PosPointAuto(); }
    qint16 PosCrayonX() const { return FModele.PosCrayonX(); }
    qint16 PosCrayonY() const { return FModele.PosCrayonY(); }

    void setAxes(TPlanModele::TOptionAxes valeur) { Appliquer(Modele().setAxes(valeur)); }
    void setAxesGradu(TPlanModele::TOptionGradu valeur)
    {
        Appliquer(Modele().setAxesGradu(valeur));
    }
    void setGrilleStyle(TPlanModele::TOptionGrille valeur)
    {
        Appliquer(Modele().setGrilleStyle(valeur));
    }
    void setRepere(TPlanModele::TOptionRepere valeur) { Appliquer(Modele().setRepere(valeur)); }
    void setOpCoord(bool valeur) { FModele.setOpCoord(valeur); }
    void setXmin(double valeur) { Appliquer(Modele().setXmin(valeur)); }
    void setXmax(double valeur) { Appliquer(Modele().setXmax(valeur)); }
    void setYmin(double valeur) { Appliquer(Modele().setYmin(valeur)); }
    void setYmax(double valeur) { Appliquer(Modele().setYmax(valeur)); }
    void setPasGradu(double valeur) { Appliquer(Modele().setPasGradu(valeur)); }
    void setPixelsPourX(double valeur) { Appliquer(Modele().setPixelsPourX(valeur)); }
    void setPixelsPourY(double valeur) { Appliquer(Modele().setPixelsPourY(valeur)); }
    void setFleche(qint16 valeur) { Appliquer(Modele().setFleche(valeur)); }
    void setPosPointAuto(bool valeur) { FModele.setPosPointAuto(valeur); }

    // World point to pixel, clamped; pixel to world point (the row is not added back).
    void PointVersPixel(double x, double y, qint16& px, qint16& py) const
    {
        FModele.PointVersPixel(x, y, px, py);
    }
    void PixelVersPoint(qint16 px, qint16 py, double& x, double& y) const
    {
        FModele.PixelVersPoint(px, py, x, y);
    }
    double PasGraduAuto() const { return FModele.PasGraduAuto(); }
    // The geometry and rules as they stand, for reading.
    const TPlanReglages& ModeleLu() const { return FModele; }

    QColor GrilleCouleur() const { return FGrilleCouleur; }
    void setGrilleCouleur(const QColor& couleur);
    // Background colour; follows the palette's window colour until set.
    QColor Color() const;
    void setColor(const QColor& couleur);

    // The owned pens, the same objects for the control's life; change them in place. A change
    // of CrayonAxes repaints, a change of Crayon does not.
    TCrayon* Crayon() const { return FCrayon; }
    TCrayon* CrayonAxes() const { return FCrayonAxes; }
    QPen CrayonStylo() const { return FCrayon->Stylo(); }
    QPen CrayonAxesStylo() const { return FCrayonAxes->Stylo(); }
    void setCrayon(const QPen& stylo) { FCrayon->Assigner(stylo); }
    void setCrayonAxes(const QPen& stylo) { FCrayonAxes->Assigner(stylo); }
    QColor CrayonCouleur() const { return FCrayon->Couleur(); }
    void setCrayonCouleur(const QColor& couleur) { FCrayon->setCouleur(couleur); }
    QColor CrayonAxesCouleur() const { return FCrayonAxes->Couleur(); }
    void setCrayonAxesCouleur(const QColor& couleur) { FCrayonAxes->setCouleur(couleur); }

    // The back buffer: ARGB32_Premultiplied, Width x Height widget pixels at the screen's device
    // pixel ratio.
    QImage& Tampon();
    const QImage& TamponLu() const { return FTampon; }
    QRect RectTampon() const { return FRectTampon; }
    // The painter on Tampon while a paint runs (nullptr otherwise), in widget pixels.
    QPainter* Canevas();
    // Copies the source rectangle of an opaque or translucent picture to Tampon at the target
    // point, unscaled and clipped; pixels are replaced when the picture is opaque.
    void PoserImage(const QImage& image, const QRect& source, const QPoint& cible);
    // The same for several copies of one picture, in the order given; faster than one call each
    // for an opaque RGB32 picture, whose copies and the background around them go in together.
    void PoserImages(const QImage& image, const std::vector<TCopieImage>& copies);

    void Cercle(double x, double y, double r);
    void DeplacerVers(double x, double y);
    void TracerVers(double x, double y);

    // Composes Tampon exactly as a paint does (picture, then OnPaint), without the screen copy.
    void ComposerTampon();

public Q_SLOTS:
    // Repaint requests; neither paints at once.
    void Changement(QObject* sender = nullptr);
    void Rafraichir();

Q_SIGNALS:
    void OnPerpareRepere(TQuorPlan* sender);
    void OnPaint(TQuorPlan* sender);
    void OnClick(TQuorPlan* sender);
    void OnDblClick(TQuorPlan* sender);
    void OnMouseDown(TQuorPlan* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                     int y);
    void OnMouseMove(TQuorPlan* sender, Qt::KeyboardModifiers shift, int x, int y);
    void OnMouseUp(TQuorPlan* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                   int y);

protected:
    // The model, once it holds the widget's current size: a hidden widget takes a new size at
    // once but hears of it only when shown, and the rules read the size it has now.
    TPlanReglages& Modele();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The model reads the widget's size as it is now.
    void DonnerTaille();
    // Shows a refused bound, then asks for the repaint a setting wants.
    void Appliquer(const TEffetReglage& effet);
    void Redimensionner();
    void AjusterTampon();
    void DessinerPlan();
    void AfficherTampon(QPainter& ecran);
    TApparencePlan Apparence() const;
    // The widget pixel under the pointer, on a screen of any device pixel ratio.
    QPoint PixelDuPointeur(const QMouseEvent& event) const;

    TPlanReglages FModele;
    TCrayon* FCrayon;
    TCrayon* FCrayonAxes;
    QColor FGrilleCouleur;
    QColor FColor;
    QImage FTampon;
    QRect FRectTampon;
    TCanevas FCanevas;
    TRenduPlan FRendu;
    TFonctionMessage FFonctionMessage;
    bool FClicEnCours = false;
};
