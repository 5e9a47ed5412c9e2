// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The printable class report as rich text for QTextDocument: the theme rows, then one row per
// pupil shown, then the unreadable files. Results below the pass mark carry their sign as well as
// their colour, which a black and white printer loses.

#include "Classe.h"
#include "SyntheseThemes.h"

#include <QDateTime>
#include <QList>
#include <QString>

class QPagedPaintDevice;

// The report's type size: thirteen columns on A4 landscape.
constexpr qreal PoliceBilanPoints = 8;

struct TContenuBilan
{
    QString dossier;
    // «Classe CM2 A, recherche « dup »», or empty when every pupil is shown.
    QString selection;
    QDateTime date;
    QList<const TEleve*> eleves;
    TSynthese synthese{};
    QList<TFichierIllisible> illisibles;
};

QString BilanHtml(const TContenuBilan& contenu);

// Lays the report out on the device's pages, a pupil's row never split across two, with the
// report's date and the page number at each page's foot. False when the device cannot be drawn on.
bool DessinerBilan(QPagedPaintDevice& appareil, const TContenuBilan& contenu);
