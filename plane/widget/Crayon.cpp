// SPDX-License-Identifier: GPL-3.0-or-later
#include "Crayon.h"

#include <algorithm>

TCrayon::TCrayon(QObject* parent) : QObject(parent) {}

template <typename T> bool TCrayon::Remplacer(T& champ, const T& valeur)
{
    if (champ == valeur)
        return false;
    champ = valeur;
    return true;
}

void TCrayon::setCouleur(const QColor& couleur)
{
    if (Remplacer(FCouleur, couleur))
        Q_EMIT Change();
}

void TCrayon::setLargeur(int largeur)
{
    if (Remplacer(FLargeur, largeur))
        Q_EMIT Change();
}

void TCrayon::setStyle(Qt::PenStyle style)
{
    if (Remplacer(FStyle, style))
        Q_EMIT Change();
}

void TCrayon::setMode(QPainter::CompositionMode mode)
{
    if (Remplacer(FMode, mode))
        Q_EMIT Change();
}

void TCrayon::Assigner(const QPen& stylo)
{
    const bool change = Remplacer(FCouleur, stylo.color()) | Remplacer(FLargeur, stylo.width()) |
                        Remplacer(FStyle, stylo.style());
    if (change)
        Q_EMIT Change();
}

void TCrayon::Assigner(const TCrayon& autre)
{
    const bool change = Remplacer(FCouleur, autre.FCouleur) | Remplacer(FLargeur, autre.FLargeur) |
                        Remplacer(FStyle, autre.FStyle) | Remplacer(FMode, autre.FMode);
    if (change)
        Q_EMIT Change();
}

QPen TCrayon::Stylo() const
{
    return QPen(FCouleur, std::max(FLargeur, 1), FStyle, Qt::FlatCap, Qt::MiterJoin);
}
