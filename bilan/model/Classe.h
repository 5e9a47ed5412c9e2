// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the class overview knows of each pupil: the identity and score lines of the score file,
// and what the run journal beside it adds (best result, last run, history, kinds of error).

#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <exercise/rules/GenreErreur.h>
#include <exercise/rules/ThemesCartilo.h>
#include <optional>
#include <scores/store/Enregistrements.h>
#include <scores/store/Horodatage.h>
#include <utility>

// The theme's position in ThemesCartilo() of a score line, or -1 for a line that is not one of
// Cartilo's eight.
int IndexThemeCartilo(QByteArrayView theme, QByteArrayView programme);

// One Cartilo theme of one pupil.
struct TCelluleTheme
{
    // From the score line.
    bool aLigne = false;
    int nbEssais = 0;
    int dernier = 0;
    // From the journal: the best finished run and its date, -1 and an invalid date when it holds
    // none; the date of the last run, finished or not.
    int meilleur = -1;
    THorodatage derniereSeance;
    THorodatage dateMeilleur;
    // The journal's last run of this theme stopped before its fifth question: the score line's
    // last result is that run's. The most recent finished run then stands in for it, if any.
    bool dernierAbandonne = false;
    int dernierTermine = -1;
    THorodatage dateDernierTermine;

    bool pratique() const { return aLigne || meilleur >= 0; }
    // Forgets what the journal gave, keeping the score line's fields.
    void oublierJournal()
    {
        const TCelluleTheme vide;
        meilleur = vide.meilleur;
        derniereSeance = vide.derniereSeance;
        dateMeilleur = vide.dateMeilleur;
        dernierAbandonne = vide.dernierAbandonne;
        dernierTermine = vide.dernierTermine;
        dateDernierTermine = vide.dateDernierTermine;
    }
    // The result the means and the theme rows count: an abandoned run is left out.
    std::optional<int> resultatRetenu() const;
};

// Every kind of error a run can record, Ecriture included.
inline constexpr int NombreGenresSeance = int(TGenreErreur::Ecriture) + 1;
using TComptesErreurs = std::array<quint16, NombreGenresSeance>;

// One recorded run of the journal: the history chart, and what a period sums again. A class
// keeps hundreds of thousands: its fields take no more bytes than their values need.
struct TSeance
{
    THorodatage horodatage;
    // Position in ThemesCartilo().
    qint16 theme = -1;
    // 0 to 100.
    quint8 score = 0;
    // Whether the fifth question was reached and answered.
    bool terminee = false;
    // The run's wrong answers of each kind, and its answers right and wrong: at most five
    // questions of 9999 answers.
    TComptesErreurs erreurs{};
    quint16 reponses = 0;
};
// Moved in memory as bytes: a pupil's history grows without moving each run.
Q_DECLARE_TYPEINFO(TSeance, Q_RELOCATABLE_TYPE);

struct TEleve
{
    // The code in upper case: the same pupil whatever the case of the file name.
    QString cle;
    // The code as the score file spells it.
    QString code;
    QString fichierScores;
    // Empty without a journal.
    QString fichierJournal;

    QString nom;
    QString prenom;
    QString classe;

    // Every line of the score file, other programs' too, in file order.
    QList<TLigneScore> lignes;
    std::array<TCelluleTheme, NombreThemesCartilo> themes;

    // The journal's most recent runs of Cartilo's themes, at most SeancesGardees, in file order.
    QList<TSeance> seances;
    // The older runs left out of `seances` (the themes' cells count them all).
    qint64 seancesOmises = 0;
    // How often each kind of error was made, most frequent first; a code the journal holds but
    // this version does not know counts as Autre.
    QList<std::pair<TGenreErreur, int>> erreurs;
    // The answers the journal's runs record, right and wrong.
    int reponses = 0;

    // The mean of the last results of the themes practised, or nothing.
    std::optional<double> moyenne() const;
};

// A file of the folder that could not be read, or only in part, and why (in French).
struct TFichierIllisible
{
    QString fichier;
    QString raison;

    bool operator==(const TFichierIllisible& autre) const
    {
        return fichier == autre.fichier && raison == autre.raison;
    }
};
