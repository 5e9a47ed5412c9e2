// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exercice.h"

#include "Conseils.h"
#include "Niveaux.h"
#include "NombresLocaux.h"
#include "ThemesCartilo.h"

#include <QRegularExpression>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace {

// Hit: the target's pixel lies in the half-open square [-5, 5) around the click.
constexpr int ToleranceReussite = 5;
// Near miss: the same with [-30, 30).
constexpr int TolerancePresque = 30;
// Points a wrong answer takes from what the current question is still worth, never from the score
// directly.
constexpr int PenalitePresque = 2;
constexpr int PenaliteLoin = 4;
constexpr int PenaliteForme = 1;
constexpr int PenaliteMauvaisCouple = 4;

const QLatin1Char CaractereOption('/');
// The title of the application's own error report.
const QLatin1String TitreApplication("Cartilo");

const QString TitreReussi = QStringLiteral("Réussi");
const QString TitreErreur = QStringLiteral("Erreur...");

// A signed decimal number whose absolute value fits in 16 bits. The pattern keeps out the spaces
// around the number that QString::toInt would take.
std::optional<int> LireEntier16(const QString& texte)
{
    // Static, so the pattern is compiled once; anchoring makes the whole text match, and "2a" is
    // refused.
    static const QRegularExpression entier(
        QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+")));
    if (!entier.match(texte).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int valeur = texte.toInt(&ok, 10);
    // The range is symmetric: -32768 is refused, so the absolute value taken by LireNiveau still
    // fits in 16 bits.
    constexpr int limite = std::numeric_limits<qint16>::max();
    if (!ok || valeur < -limite || valeur > limite)
        return std::nullopt;
    return valeur;
}

// The lower edge is included and the upper one is not: centre 100 with half-side 5 accepts 95 to
// 104. The parameters are int, so pixels near the 16-bit limits do not overflow when the half-side
// is added.
bool DansCarre(int centre, int valeur, int demiCote)
{
    return centre - demiCote <= valeur && valeur < centre + demiCote;
}

std::mt19937_64::result_type GraineHorloge()
{
    const auto maintenant = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::mt19937_64::result_type>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(maintenant).count());
}

} // namespace

// Leaves the default generator unseeded; without a call to Preparer() its draws would be the same
// for each new object.
TExercice::TExercice(TDetenteurScore& score, TConversionCarte& carte, TAffichageExercice& affichage,
                     TGenerateurAleatoire hasard)
    : m_score(score), m_carte(carte), m_affichage(affichage), m_hasard(std::move(hasard))
{
    RemettreAZero();
}

void TExercice::Preparer()
{
    RemettreAZero();
    if (!m_hasard)
        m_moteur.seed(GraineHorloge());
}

// Coaching and the supplied generator are left alone, so they survive a new Preparer().
void TExercice::RemettreAZero()
{
    // One before the first index, because QuestionSuivante increments before it does anything
    // else.
    m_numQuestion = -1;
    m_nbQuestions = NbQuestionsRun;
    m_pointsParQuestion = TotalVise / m_nbQuestions;
    // Rounds the share up when the division is not exact, so that a perfect run can reach the
    // total. 100 / 5 gives 20 and the loop does not run; with 3 questions, 33 would become 34.
    while (m_pointsParQuestion * m_nbQuestions < TotalVise)
        ++m_pointsParQuestion;
    m_pointsQuestion = m_pointsParQuestion;
    m_niveau = PasDeNiveau;
    m_modeLecture = false;
    m_cibleX = 0.0;
    m_cibleY = 0.0;
    m_clicX = 0.0;
    m_clicY = 0.0;
    m_marqueVisible = false;
    m_fermetureAccordee = false;
    m_solutionVisible = false;
    m_questions.clear();
}

double TExercice::Hasard()
{
    if (m_hasard)
        return m_hasard();
    // 53 random bits scaled into [0, 1); never 1.
    return std::ldexp(double(m_moteur() >> 11), -53);
}

// "/-2" selects level 2 in reading mode and returns true; "/2" selects the same level in marking
// mode and returns false. A text without the slash is ignored silently.
bool TExercice::LireOptions(const QString& premierArgument)
{
    if (!premierArgument.startsWith(CaractereOption))
        return false;
    LireNiveau(premierArgument.mid(1));
    // Still PasDeNiveau when LireNiveau refused the text; the theme then waits for Commencer.
    if (m_niveau == PasDeNiveau)
        return false;
    m_score.SetTheme(Identifiant());
    return m_modeLecture;
}

void TExercice::LireNiveau(const QString& texte)
{
    const std::optional<int> niveau = LireEntier16(texte);
    if (!niveau) {
        m_affichage.AfficherBoite(
            QStringLiteral("'%1' n'est pas une valeur entière correcte").arg(texte),
            TitreApplication, TBoutons::Ok);
        return;
    }
    // The sign carries the mode and the absolute value the level, so a valid switch can't leave
    // the level at PasDeNiveau.
    m_modeLecture = *niveau < 0;
    m_niveau = std::abs(*niveau);
}

QString TExercice::Identifiant() const
{
    return IdentifiantTheme(m_niveau, m_modeLecture);
}

void TExercice::Commencer(int positionNiveau, bool lectureChoisie)
{
    // A level from the command line wins over both choices of the panel. Otherwise entry 0 gives
    // level 1, and -1 (nothing selected) gives level 0, for which QuestionSuivante draws no
    // target.
    if (m_niveau == PasDeNiveau) {
        m_modeLecture = lectureChoisie;
        m_niveau = positionNiveau + 1;
        m_score.SetTheme(Identifiant());
    }
    // In reading mode the mark stays on for the whole run, since QuestionSuivante hides it only in
    // marking mode.
    if (m_modeLecture)
        m_marqueVisible = true;
}

// Uses up one random number per call; QuestionSuivante asks for x first, then y, an order that a
// scripted generator depends on.
double TExercice::TirerCoordonnee()
{
    return CoordonneeDuNiveau(m_niveau, Hasard());
}

void TExercice::QuestionSuivante()
{
    ++m_numQuestion;
    // Past the last question only closing is requested: no record is added, and Quitter sees an
    // index beyond the last, so it asks for no confirmation.
    if (m_numQuestion >= m_nbQuestions) {
        m_affichage.Fermer();
        return;
    }
    // For other levels the target keeps its previous value, the origin after a reset.
    if (m_niveau >= 1 && m_niveau <= 4) {
        m_cibleX = TirerCoordonnee();
        m_cibleY = TirerCoordonnee();
    }
    m_pointsQuestion = m_pointsParQuestion;
    TBilanQuestion question;
    question.cibleX = m_cibleX;
    question.cibleY = m_cibleY;
    // Must precede any answer: NoterEssai and PasserQuestion write into the last record, which has
    // to be the current question's.
    m_questions.append(question);
    if (m_modeLecture) {
        m_affichage.DessinerMarques();
        m_affichage.ActiverReponse();
    } else {
        m_affichage.AfficherCoordonnees(TexteCoordonnees());
        m_marqueVisible = false;
    }
}

QString TExercice::TexteCoordonnees() const
{
    return TexteCouple(m_cibleX, m_cibleY);
}

// Works in two units: the click is converted to world coordinates for the mark and the advice,
// while the target is converted to pixels for the judging, so the tolerance doesn't vary with the
// map's scale.
bool TExercice::VerifierClic(qint16 x, qint16 y)
{
    m_marqueVisible = true;
    m_carte.PixelVersPoint(x, y, m_clicX, m_clicY);
    m_affichage.DessinerMarques();

    qint16 px = 0;
    qint16 py = 0;
    m_carte.PointVersPixel(m_cibleX, m_cibleY, px, py);
    // A click at x = 100 succeeds with the target's pixel column between 95 and 104, provided the
    // row passes the same test.
    if (DansCarre(x, px, ToleranceReussite) && DansCarre(y, py, ToleranceReussite)) {
        NoterEssai();
        Reussir(px == x && py == y ? QStringLiteral("Très bien") : QStringLiteral("Bien"));
        return true;
    }
    // Recorded before the penalty, which may end the question. The cases below differ only in
    // message and cost.
    NoterEssai(ClasserClic(m_cibleX, m_cibleY, m_clicX, m_clicY, m_niveau));
    if (DansCarre(x, px, TolerancePresque) && DansCarre(y, py, TolerancePresque))
        return PenaliserClic(QStringLiteral("Un peu loin"), PenalitePresque);
    return PenaliserClic(QStringLiteral("Trop loin"), PenaliteLoin);
}

bool TExercice::VerifierReponse(const QString& texte)
{
    // An empty answer costs nothing and isn't counted as a try. Other answers pass from form to
    // value: parentheses, semicolon, two numbers, then comparison with the target. The first check
    // that fails sets the message and the penalty.
    if (texte.isEmpty()) {
        m_affichage.AfficherBoite(QStringLiteral("Il faut répondre"), QStringLiteral("Hum..."),
                                  TBoutons::Ok);
        return false;
    }
    if (!texte.startsWith(QLatin1Char('(')) || !texte.endsWith(QLatin1Char(')'))) {
        NoterEssai(TGenreErreur::Ecriture);
        return PenaliserReponse(QStringLiteral("Il faut répondre par un couple de coordonnées"),
                                PenaliteForme, ConseilEcriture());
    }
    // "( 2 ; -3 )" becomes " 2 ; -3 ", then " 2 " and " -3 " around the first semicolon. A second
    // semicolon would stay in the right-hand part given to LireNombre.
    const QString couple = texte.mid(1, texte.size() - 2);
    const qsizetype pointVirgule = couple.indexOf(QLatin1Char(';'));
    if (pointVirgule < 0) {
        NoterEssai(TGenreErreur::Ecriture);
        return PenaliserReponse(QStringLiteral("Un couple comporte 2 nombres séparés par un ; !"),
                                PenaliteForme, ConseilEcriture());
    }
    const std::optional<double> x = LireNombre(couple.left(pointVirgule));
    // The second number is read only if the first one was valid.
    const std::optional<double> y = x ? LireNombre(couple.mid(pointVirgule + 1)) : std::nullopt;
    if (!x || !y) {
        NoterEssai(TGenreErreur::Ecriture);
        return PenaliserReponse(QStringLiteral("Un couple comporte 2 nombres !"), PenaliteForme,
                                ConseilEcriture());
    }
    // Exact comparison, without tolerance: a value close to the target is a wrong pair.
    if (*x == m_cibleX && *y == m_cibleY) {
        NoterEssai();
        m_affichage.AfficherBoite(QStringLiteral("Ce sont les bonnes coordonnées !"), TitreReussi,
                                  TBoutons::Ok);
        m_affichage.ViderReponse();
        m_score.SetNote(m_score.Note() + m_pointsQuestion);
        return true;
    }
    NoterEssai(ClasserCouple(m_cibleX, m_cibleY, *x, *y));
    return PenaliserReponse(QStringLiteral("Ce ne sont pas les bonnes coordonnées !"),
                            PenaliteMauvaisCouple, ConseilCouple(m_cibleX, m_cibleY, *x, *y));
}

void TExercice::Reussir(const QString& texte)
{
    m_affichage.AfficherBoite(texte, TitreReussi, TBoutons::Ok);
    // Adds what is left of the question's points: 16 after one click judged too far, since 20 - 4
    // = 16.
    m_score.SetNote(m_score.Note() + m_pointsQuestion);
}

// Marks the question as skipped and leaves the score unchanged. The result is always true, so that
// the penalty methods can return it directly and make the run move on.
bool TExercice::PasserQuestion()
{
    if (!m_questions.isEmpty())
        m_questions.last().passee = true;
    // Coached: the right point shows on the map for as long as the message is open.
    m_solutionVisible = m_coaching;
    if (m_solutionVisible)
        m_affichage.DessinerMarques();
    m_affichage.AfficherBoite(Conseil(QStringLiteral("Trop d'essais !\nPassons à la suite ..."),
                                      ConseilSolution(m_cibleX, m_cibleY, m_modeLecture)),
                              QStringLiteral("Tentatives"), TBoutons::Ok);
    // The flag is cleared before the second repaint request, otherwise the solution would be drawn
    // again.
    if (m_solutionVisible) {
        m_solutionVisible = false;
        m_affichage.DessinerMarques();
    }
    return true;
}

// The message of the rules, then the coaching sentence when coaching is on.
QString TExercice::Conseil(const QString& message, const QString& conseil) const
{
    return m_coaching ? AvecConseil(message, conseil) : message;
}

// Marking mode still takes the penalty at 0 points; the skip comes once below zero.
bool TExercice::PenaliserClic(const QString& avis, int penalite)
{
    m_affichage.AfficherAvis(
        Conseil(avis, ConseilClic(m_cibleX, m_cibleY, m_clicX, m_clicY, m_niveau)));
    // With clicks that are too far, 20 points go 16, 12, 8, 4, 0, -4 over six errors, and the
    // seventh skips the question. The notice is shown first in either case.
    if (m_pointsQuestion < 0)
        return PasserQuestion();
    m_pointsQuestion -= penalite;
    return false;
}

// Reading mode skips at the first error made with 0 points or fewer left.
bool TExercice::PenaliserReponse(const QString& erreur, int penalite, const QString& conseil)
{
    m_affichage.AfficherBoite(Conseil(erreur, conseil), TitreErreur, TBoutons::Ok);
    // With wrong pairs, 20 points reach 0 at the fifth error and the sixth skips, one error sooner
    // than in marking mode.
    if (m_pointsQuestion <= 0)
        return PasserQuestion();
    m_pointsQuestion -= penalite;
    return false;
}

// Decides between closing silently, asking first, and recording the score. Each path that allows
// closing ends in AutoriserFermeture, whose flag makes later calls return true at once.
bool TExercice::Quitter()
{
    // The window may be asked again after it was allowed to close; the score is recorded once.
    if (m_fermetureAccordee)
        return true;
    const int derniere = m_nbQuestions - 1;
    // On the last question or after it, a score of 0 closes without a record or a message.
    if (m_numQuestion >= derniere && m_score.Note() == 0)
        return AutoriserFermeture();
    if (m_numQuestion < derniere) {
        const TBoutonPresse reponse = m_affichage.AfficherBoite(
            QStringLiteral("L'exercice n'est pas terminé.\nEtes-vous sûr de vouloir quitter ?"),
            QStringLiteral("Quitter ?"), TBoutons::OuiNon);
        if (reponse != TBoutonPresse::Oui)
            return false;
        // Leaving before the second question records nothing, even when the first one was tried.
        if (m_numQuestion <= 0)
            return AutoriserFermeture();
    }
    // Recording comes before the box because its outcome is part of the text shown.
    const TIssueEnregistrement issue = m_score.EnregistrerScore(Bilan());
    m_affichage.AfficherBoite(TexteInfoScore(m_score.Note(), issue), QStringLiteral("Info score"),
                              TBoutons::Ok);
    return AutoriserFermeture();
}

bool TExercice::AutoriserFermeture()
{
    m_fermetureAccordee = true;
    return true;
}

// Without a kind the try counts as right: essais grows but erreurs does not. Two errors and then a
// success give 3 tries and 2 errors. Before the first question there is no record, and the call
// does nothing.
void TExercice::NoterEssai(std::optional<TGenreErreur> erreur)
{
    if (m_questions.isEmpty())
        return;
    TBilanQuestion& question = m_questions.last();
    ++question.essais;
    if (erreur)
        question.erreurs.append(*erreur);
}

TBilanPartie TExercice::Bilan() const
{
    TBilanPartie bilan;
    bilan.niveau = m_niveau;
    bilan.lecture = m_modeLecture;
    bilan.questions = m_questions;
    return bilan;
}

// Empty before the first question, and again after each new one until a wrong answer is noted.
std::optional<TGenreErreur> TExercice::DerniereErreur() const
{
    if (m_questions.isEmpty() || m_questions.last().erreurs.isEmpty())
        return std::nullopt;
    return m_questions.last().erreurs.last();
}

QString TexteInfoScore(int note, const TIssueEnregistrement& issue)
{
    const QString verdict =
        note >= NoteDeReussite ? QStringLiteral("Bravo !") : QStringLiteral("Echec !");
    // Both markers are replaced in a single call, and the % after the second stays as the percent
    // sign: a note of 80 reads "80%".
    QString texte =
        QStringLiteral("%1\nTon score est de %2%.\n").arg(verdict, QString::number(note));
    // Without the score line there is nothing for the journal to add to.
    if (!issue.scoreEnregistre)
        texte += QStringLiteral("Ton score n'a pas pu être enregistré dans ta fiche : "
                                "préviens ton enseignant.\n");
    else if (!issue.journalEcrit)
        texte += QStringLiteral("Le détail de cet exercice n'a pas pu être noté pour ton "
                                "enseignant.\n");
    return texte;
}
