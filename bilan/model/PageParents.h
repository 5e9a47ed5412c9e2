// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the page for a pupil's parents says, without drawing it: the period of the journal's runs,
// for each theme practised the last and best result with a plain French sentence, what the pupil
// still gets wrong, and what to practise at home.

#include "Classe.h"
#include "Periode.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

struct TLigneParents
{
    int theme = -1;
    // -1 when the score file has no line of the theme.
    int dernier = -1;
    // -1 when the journal has no run of the theme.
    int meilleur = -1;
    // «réussit à placer les points à coordonnées entières positives».
    QString phrase;
};

struct TPageParents
{
    QString nom;
    QString prenom;
    QString classe;
    // «du 14/12/2026 au 22/12/2026», or a sentence saying the journal holds no run; after the
    // period's name («ce mois-ci, du 01/12/2026 au 22/12/2026») when one is chosen.
    QString periode;
    QList<TLigneParents> themes;
    // «Ce qui reste à travailler : confond encore l'abscisse et l'ordonnée.», or empty.
    QString aTravailler;
    // Ideas for home, one per line.
    QStringList aLaMaison;
};

// At most this many kinds of error are named to the parents.
inline constexpr int GenresPourLesParents = 2;

// `eleve` is seen over `periode`, named before the dates of its runs.
TPageParents ComposerPageParents(const TEleve& eleve, TPeriode periode = TPeriode::Tout);

// «placer les points à coordonnées entières positives»: what a theme trains.
QString CompetenceDuTheme(int theme);
