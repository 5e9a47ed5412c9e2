// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One row per Cartilo theme over the pupils shown: how many have a result, their mean and how
// many are below the pass mark.

#include "Classe.h"

#include <QAbstractTableModel>
#include <QList>
#include <array>
#include <optional>

struct TSyntheseTheme
{
    int eleves = 0;
    std::optional<double> moyenne;
    int sousLaBarre = 0;
};

using TSynthese = std::array<TSyntheseTheme, NombreThemesCartilo>;

TSynthese CalculerSynthese(const QList<const TEleve*>& eleves);

class TModeleSynthese : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Colonne
    {
        ColonneTheme,
        ColonneEleves,
        ColonneMoyenne,
        ColonneSousLaBarre,
        NombreColonnes
    };

    explicit TModeleSynthese(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void definir(const TSynthese& synthese);
    const TSynthese& synthese() const { return m_synthese; }

private:
    TSynthese m_synthese{};
};
