// SPDX-License-Identifier: GPL-3.0-or-later
#include "Crayon.h"

#include <algorithm>

// Alters a pen's colour, width and style in place and emits Change only when a value really
// differs, so setting the same one again notifies nobody.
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

void TCrayon::Assigner(const QPen& stylo)
{
    // Every attribute is copied, then one notification says whether any changed.
    bool change = Remplacer(FCouleur, stylo.color());
    // The call stands before || so that it runs even when the colour already changed; the other
    // way round, the width would be skipped.
    change = Remplacer(FLargeur, stylo.width()) || change;
    change = Remplacer(FStyle, stylo.style()) || change;
    if (change)
        Q_EMIT Change();
}

QPen TCrayon::Stylo() const
{
    return QPen(FCouleur, std::max(FLargeur, 1), FStyle, Qt::FlatCap, Qt::MiterJoin);
}
