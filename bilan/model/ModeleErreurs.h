// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The class error table: one row per pupil shown (surname, first name, class, the answers of the
// journal), one column per kind of error with the count of wrong answers of that kind and its
// share of the pupil's answers. The pupil's commonest kind is marked with a star and in bold, so
// that it shows on a black and white printout too.

#include "ErreursClasse.h"

#include <QAbstractTableModel>
#include <QList>

class TModeleErreurs : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Colonne
    {
        ColonneNom,
        ColonnePrenom,
        ColonneClasse,
        ColonneReponses,
        PremiereColonneGenre,
        NombreColonnes = PremiereColonneGenre + NombreGenresErreur
    };

    enum Role
    {
        // The value a column sorts by: the name without accents, or a number.
        RoleTri = Qt::UserRole + 1,
        // Whether the cell's kind is the pupil's commonest.
        RolePlusFrequente,
    };

    explicit TModeleErreurs(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void definir(QList<TErreursEleve> lignes);
    const QList<TErreursEleve>& lignes() const { return m_lignes; }

    static int colonneDuGenre(TGenreErreur genre);
    // The kind of a column, or nothing.
    static std::optional<TGenreErreur> genreDeLaColonne(int colonne);

private:
    QVariant donneeGenre(const TErreursEleve& ligne, TGenreErreur genre, int role) const;

    QList<TErreursEleve> m_lignes;
};
