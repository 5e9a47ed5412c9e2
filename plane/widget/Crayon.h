// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QObject>
#include <QPen>

// A pen owned by the plane. Its owner changes its attributes in place; each change that alters
// an attribute is reported through Change(), which the plane watches for its axes pen.
class TCrayon : public QObject
{
    Q_OBJECT

public:
    explicit TCrayon(QObject* parent = nullptr);

    QColor Couleur() const { return FCouleur; }
    void setCouleur(const QColor& couleur);
    // Width in pixels; 0 draws like 1, as a thin pen always covers one pixel.
    int Largeur() const { return FLargeur; }
    void setLargeur(int largeur);
    Qt::PenStyle Style() const { return FStyle; }
    void setStyle(Qt::PenStyle style);

    // Copies colour, width and style of a Qt pen (one change notification at most).
    void Assigner(const QPen& stylo);
    // The Qt pen this pen draws with: flat caps, so a line leaves out its end pixel.
    QPen Stylo() const;

Q_SIGNALS:
    void Change();

private:
    template <typename T> bool Remplacer(T& champ, const T& valeur);

    QColor FCouleur = Qt::black;
    int FLargeur = 1;
    Qt::PenStyle FStyle = Qt::SolidLine;
};
