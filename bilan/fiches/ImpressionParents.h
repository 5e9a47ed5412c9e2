// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The page for a pupil's parents on paper: one A4 page per pupil with the name and class, the
// period, per theme the last and best result with a plain sentence, the chart of the journal's
// scores with the pass mark, and what to practise at home. A vector PDF: every text stays text.

#include <QDate>
#include <QList>
#include <QString>
#include <bilan/model/Classe.h>
#include <bilan/model/Periode.h>

class QIODevice;

// `eleves` are seen over `periode`, whose name is printed on the page.
bool EcrirePagesParentsPdf(QIODevice& sortie, const QList<const TEleve*>& eleves, const QDate& date,
                           QString* raison = nullptr, TPeriode periode = TPeriode::Tout);
// The same into a file, replaced only once it is complete.
bool EcrirePagesParentsPdf(const QString& chemin, const QList<const TEleve*>& eleves,
                           const QDate& date, QString* raison = nullptr,
                           TPeriode periode = TPeriode::Tout);
