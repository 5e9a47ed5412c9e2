// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A printable worksheet's content, without drawing it: K points of a level to place (marking
// mode) or to read (reading mode), drawn by a generator seeded with the sheet's seed, so that the
// same seed gives the same sheet. For a named pupil the questions practise the pupil's commonest
// kinds of error from the journal, still within the level.

#include "Classe.h"

#include <QDate>
#include <QList>
#include <QString>
#include <exercise/rules/GenreErreur.h>
#include <functional>
#include <optional>

inline constexpr int QuestionsParFicheDefaut = 8;
inline constexpr int QuestionsParFicheMax = 12;
// At most this many kinds of error are practised on one sheet.
inline constexpr int GenresVisesMax = 2;

struct TDemandeFiche
{
    int niveau = 1;
    bool lecture = false;
    int questions = QuestionsParFicheDefaut;
    quint32 graine = 0;
};

struct TQuestionFiche
{
    QChar lettre;
    double x = 0.0;
    double y = 0.0;
    // The kind of error the point was chosen to practise, if any.
    std::optional<TGenreErreur> vise;
};

struct TFiche
{
    TDemandeFiche demande;
    // Empty for a sheet of the level alone, handed out to anyone.
    QString nom;
    QString prenom;
    QString classe;
    QDate date;
    QList<TQuestionFiche> questions;
    // The kinds practised, commonest first; empty for a sheet of the level alone.
    QList<TGenreErreur> vises;
    // One plain sentence saying what the sheet practises, and why when it is the level alone.
    QString phrase;
};

// Uniform numbers in [0, 1) from a 64-bit Mersenne Twister seeded with `graine`: the sheets'
// only source of chance.
std::function<double()> GenerateurDeFiche(quint32 graine);

// Whether a target practises the kind of error: for inversion x and y differ and neither is 0,
// negative coordinates for the signs, a half for demi, a point on an axis for axe...
bool PointPourGenre(TGenreErreur genre, double x, double y);
// Whether the level has points that practise the kind.
bool GenrePossibleAuNiveau(TGenreErreur genre, int niveau);

// The sheet of `demande` for `eleve` (or for anyone without a pupil), its points drawn by
// `hasard` (GenerateurDeFiche of the seed). The first of the pupil's commonest kinds that the
// level can practise get most of the questions; the rest come from the whole level.
TFiche ComposerFiche(const TDemandeFiche& demande, const TEleve* eleve,
                     const std::function<double()>& hasard, const QDate& date);

// The seed of the i-th sheet of a print run whose seed is `graine`.
quint32 GraineDeLaFiche(quint32 graine, int rang);

// «Place le point A ( 2,5 ; -3 )» or «Écris les coordonnées du point A : ( … ; … )».
QString TexteQuestion(const TFiche& fiche, const TQuestionFiche& question);
// The key's line: «A ( 2,5 ; -3 )».
QString TexteReponse(const TQuestionFiche& question);
// «Graine 1234 · niveau 3 · marquer»: enough to print the same sheet again.
QString TexteGraine(const TFiche& fiche);
