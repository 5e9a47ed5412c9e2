// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pupils' code cards on A4: ten cut-out cards a page (two columns of five), each with the
// first name, the surname, the class and the code in large type, then the teacher's class list
// sheet (surname, first name, class, code). A card or a row of the sheet never splits across
// pages. The same drawing goes to a PDF file or to a printer.

#include <QList>
#include <QString>

class QPagedPaintDevice;

struct TCarteEleve
{
    QString nom;
    QString prenom;
    QString classe;
    QString code;
};

constexpr int cartesParPage = 10;

// Draws the cards, then the list, on `appareil` (a PDF writer or a printer set to A4 portrait
// by the caller, no margins); pupils in the order given. False when it cannot be painted on.
bool DessinerCartes(QPagedPaintDevice& appareil, const QList<TCarteEleve>& cartes);

// Writes the cards as an A4 PDF file; false when the file cannot be written.
bool EcrireCartesPdf(const QString& chemin, const QList<TCarteEleve>& cartes);

// The pupils in class, surname, first name order, as the cards and the list show them.
QList<TCarteEleve> TrierCartes(QList<TCarteEleve> cartes);
