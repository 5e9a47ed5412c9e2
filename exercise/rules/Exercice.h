// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Collaborateurs.h"

#include <QString>
#include <QtGlobal>
#include <optional>
#include <random>

// The rules of one exercise run: level and mode, the questions and their targets, the judging
// of clicks and typed answers, penalties, skips, the score and the closing rule. Shows nothing
// itself: every message goes through TAffichageExercice, the score lives in TDetenteurScore.
//
// How the window drives it:
//   creation      Preparer(); then LireOptions(first argument, or "" when there is none),
//                 whose result says whether the title panel reads "Torpilix";
//                 Niveau() == -1 means the level panel must be shown.
//   start button  Commencer(selected level entry or -1, "Lire depuis la carte" selected);
//                 then show the panel of ModeLecture() and call QuestionSuivante().
//   map release   while the coordinates panel is shown: if VerifierClic(x, y), QuestionSuivante().
//   send / Enter  if VerifierReponse(text), restore the answer box, then QuestionSuivante().
//   close query   the window closes exactly when Quitter() returns true.
//   paint         draws the marks from MarqueVisible(), ModeLecture(), ClicX/Y(), CibleX/Y().
//
// The collaborators are not owned and must outlive the object.
class TExercice
{
public:
    static constexpr int NbQuestionsRun = 5;
    static constexpr int TotalVise = 100;
    static constexpr int PasDeNiveau = -1;

    // Without a generator, a default one seeded from the time of day in Preparer() is used.
    TExercice(TDetenteurScore& score, TConversionCarte& carte, TAffichageExercice& affichage,
              TGenerateurAleatoire hasard = {});

    // Coaching (a teacher's setting, off by default): after a wrong try the message is followed
    // by a sentence on what went wrong, and a skipped question shows its right point
    // (SolutionVisible) while the skip message is open. Penalties and score do not change.
    // Kept by Preparer().
    void DefinirCoaching(bool actif) { m_coaching = actif; }
    bool Coaching() const { return m_coaching; }

    // Replaces the generator (tests that need chosen targets); an empty one restores the default.
    void DefinirHasard(TGenerateurAleatoire hasard) { m_hasard = std::move(hasard); }

    // Resets every field to its initial value and seeds the default generator.
    void Preparer();
    // Reads the level switch «/N» or «/-N» from the first command-line argument. Returns
    // whether the variant title must be shown. A switch that is not a 16-bit integer is
    // reported with a box titled "Cartilo" and leaves the level to the start button.
    bool LireOptions(const QString& premierArgument);
    // "CARTI", the level, and "Lu" in reading mode.
    QString Identifiant() const;
    // positionNiveau: selected entry of the level list (0..3) or -1; both choices are read only
    // when the command line gave no level.
    void Commencer(int positionNiveau, bool lectureChoisie);
    // Next question, or the end of the run (then Fermer()).
    void QuestionSuivante();
    // "( x ; y )" with the decimal separator of the default QLocale.
    QString TexteCoordonnees() const;
    // Judges a mouse release at pixel (x, y) of the map; true when the run moves on.
    bool VerifierClic(qint16 x, qint16 y);
    // Judges the typed answer; true when the run moves on.
    bool VerifierReponse(const QString& texte);
    // The closing rule; true when the window may close.
    bool Quitter();

    int NumQuestion() const { return m_numQuestion; }
    int NbQuestions() const { return m_nbQuestions; }
    int PointsParQuestion() const { return m_pointsParQuestion; }
    int PointsQuestion() const { return m_pointsQuestion; }
    int Niveau() const { return m_niveau; }
    bool ModeLecture() const { return m_modeLecture; }
    double CibleX() const { return m_cibleX; }
    double CibleY() const { return m_cibleY; }
    double ClicX() const { return m_clicX; }
    double ClicY() const { return m_clicY; }
    bool MarqueVisible() const { return m_marqueVisible; }
    // True only while the skip message of a coached run is open.
    bool SolutionVisible() const { return m_solutionVisible; }
    // The level, the mode and the questions reached so far, with their tries and kinds of error.
    TBilanPartie Bilan() const;
    // The kind of the last wrong answer of the current question, if it has one.
    std::optional<TGenreErreur> DerniereErreur() const;

private:
    void RemettreAZero();
    double Hasard();
    double TirerCoordonnee();
    void LireNiveau(const QString& texte);
    void Reussir(const QString& texte);
    bool PasserQuestion();
    bool PenaliserClic(const QString& avis, int penalite);
    bool PenaliserReponse(const QString& erreur, int penalite, const QString& conseil);
    QString Conseil(const QString& message, const QString& conseil) const;
    bool AutoriserFermeture();
    // Counts one more answer to the current question, wrong when `erreur` is given.
    void NoterEssai(std::optional<TGenreErreur> erreur = std::nullopt);

    TDetenteurScore& m_score;
    TConversionCarte& m_carte;
    TAffichageExercice& m_affichage;
    TGenerateurAleatoire m_hasard;
    std::mt19937_64 m_moteur;

    int m_numQuestion = -1;
    int m_nbQuestions = NbQuestionsRun;
    int m_pointsParQuestion = 0;
    int m_pointsQuestion = 0;
    int m_niveau = PasDeNiveau;
    bool m_modeLecture = false;
    double m_cibleX = 0.0;
    double m_cibleY = 0.0;
    double m_clicX = 0.0;
    double m_clicY = 0.0;
    bool m_marqueVisible = false;
    bool m_fermetureAccordee = false;
    bool m_coaching = false;
    bool m_solutionVisible = false;
    QList<TBilanQuestion> m_questions;
};

// The text of the final "Info score" box: the verdict and the score, then what could not be
// recorded, if anything.
QString TexteInfoScore(int note, const TIssueEnregistrement& issue = {});
