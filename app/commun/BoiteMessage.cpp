// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoiteMessage.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace {
// Room for the icon and the buttons of a window manager's title bar beside a box's title.
constexpr int PlaceBarreDeTitre = 120;
} // namespace

void ElargirPourLeTitre(QMessageBox& boite)
{
    auto* grille = qobject_cast<QGridLayout*>(boite.layout());
    if (!grille)
        return;
    QFont gras = boite.font();
    gras.setBold(true);
    const int largeur =
        QFontMetrics(gras).horizontalAdvance(boite.windowTitle()) + PlaceBarreDeTitre;
    grille->addItem(new QSpacerItem(largeur, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                    grille->rowCount(), 0, 1, grille->columnCount());
}
