// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the class gets wrong, from the pupils' journals: for each pupil the count of wrong answers
// of each kind and its share of the pupil's answers, the pupil's commonest kind, and the groups
// of need (the pupils whose commonest kind is the same, made often enough to work on).

#include "Classe.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

// The kinds a wrong answer can have, in the classifier's order: every kind but AucuneErreur.
inline constexpr int NombreGenresErreur = int(TGenreErreur::Ecriture);
TGenreErreur GenreErreurNumero(int numero);
// A column heading: «Inversion», «Signe x»...
QString LibelleCourtGenre(TGenreErreur genre);

// A pupil's commonest kind needs this many wrong answers before the pupil joins its group.
inline constexpr int MinimumGroupeBesoin = 3;

struct TErreursEleve
{
    QString cle;
    QString nom;
    QString prenom;
    QString classe;
    QString code;
    int reponses = 0;
    // Indexed by GenreErreurNumero.
    std::array<int, NombreGenresErreur> comptes{};
    // The kind made most (the first in the classifier's order on a tie), when any.
    std::optional<TGenreErreur> plusFrequente;

    int compte(TGenreErreur genre) const;
    // The share of the pupil's answers, from 0 to 1; nothing without answers.
    std::optional<double> part(TGenreErreur genre) const;
    // The commonest kind when it is made at least MinimumGroupeBesoin times.
    std::optional<TGenreErreur> groupeBesoin() const;
};

TErreursEleve ErreursDeLEleve(const TEleve& eleve);
QList<TErreursEleve> ErreursDesEleves(const QList<const TEleve*>& eleves);

struct TGroupeBesoin
{
    TGenreErreur genre = TGenreErreur::Autre;
    // In the order given.
    QList<TErreursEleve> eleves;
};

// One group per kind that is some pupil's need, in the classifier's order.
QList<TGroupeBesoin> GroupesDeBesoin(const QList<TErreursEleve>& eleves);

// «4 · 20 %»; «—» for a kind never made.
QString TexteErreurs(int compte, std::optional<double> part);
// «20 %».
QString TextePart(double part);
// The mark beside the commonest kind, so that it shows without colour too.
QString MarquePlusFrequente();
