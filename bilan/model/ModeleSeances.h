// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A pupil's runs of Cartilo, one row each, the most recent first: the date, the theme's mode and
// level, the score, the wrong answers and whether the run was finished. Drawn from the runs the
// pupil is seen over (the period's, when the window has one).

#include "Classe.h"

#include <QAbstractTableModel>
#include <QList>

// The wrong answers of a run, of every kind.
int NombreErreurs(const TSeance& seance);

// The runs from the most recent to the oldest; of runs at the same minute, the later line of the
// journal first.
QList<TSeance> SeancesRecentesDabord(const QList<TSeance>& seances);

class TModeleSeances : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Colonne
    {
        ColonneDate,
        ColonneTheme,
        ColonneNiveau,
        ColonneScore,
        ColonneErreurs,
        ColonneEtat,
        NombreColonnes
    };

    explicit TModeleSeances(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void definir(const TEleve& eleve);
    const QList<TSeance>& seances() const { return m_seances; }

private:
    QVariant texte(const TSeance& seance, int colonne) const;

    QList<TSeance> m_seances;
};
