// SPDX-License-Identifier: GPL-3.0-or-later
#include "FicheExercices.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <exercise/rules/Niveaux.h>
#include <exercise/rules/NombresLocaux.h>
#include <random>
#include <utility>

namespace {
// Builds a worksheet for one level, aimed at a pupil's errors where possible, and words its
// questions, answers and footer. ComposerFiche crosses the level's values into a grid of points,
// chooses the kinds of error to aim at, shares the questions out between them, draws distinct
// points and fills up from the whole grid. It then shuffles, letters the result and writes the
// sentence. The draws all take numbers from one generator in a fixed order, so adding, removing or
// moving a call to `hasard` changes the sheet a seed gives.
constexpr int BitsDeMantisse = 53;
// Shifting out the low 11 bits leaves 53, which a double holds exactly, so no rounding can carry a
// drawn number up to 1.
constexpr int BitsEnTrop = 64 - BitsDeMantisse;
// A quarter of the questions, at least, come from the whole level, so a sheet is never all
// alike.
constexpr int PartLibre = 4;
// Counting mistakes show on points away from the axes.
constexpr double DistanceCompte = 2.0;
// Counting from 1 shows most on the first graduations.
constexpr double ProcheOrigine = 3.0;
// Coordinates this far apart are hard to mistake for each other: (1, 3) qualifies, (1, 2) does
// not.
constexpr double EcartUneCoordonnee = 2.0;

using TPoint = std::pair<double, double>;

// Rounding down works for negatives too: -2.5 gives -3, which differs, so it counts as a half.
bool EstDemi(double v)
{
    return v != std::floor(v);
}

// What the sheet says it practises, after «Cette fiche fait travailler ».
QString CeQuiEstTravaille(TGenreErreur genre)
{
    switch (genre) {
    case TGenreErreur::InversionCoordonnees:
        return QStringLiteral("l'ordre des coordonnées (d'abord l'abscisse, puis l'ordonnée)");
    case TGenreErreur::SigneAbscisse:
        return QStringLiteral("le signe de l'abscisse");
    case TGenreErreur::SigneOrdonnee:
        return QStringLiteral("le signe de l'ordonnée");
    case TGenreErreur::DeuxSignes:
        return QStringLiteral("les signes des deux coordonnées");
    case TGenreErreur::Axe:
        return QStringLiteral("les points placés sur les axes");
    case TGenreErreur::DemiUnite:
        return QStringLiteral("les demi-unités");
    case TGenreErreur::UneUnite:
        return QStringLiteral("le compte des graduations");
    case TGenreErreur::Origine:
        return QStringLiteral("le compte des graduations à partir de 0");
    case TGenreErreur::UneCoordonnee:
        return QStringLiteral("la lecture des deux coordonnées de chaque point");
    default:
        return {};
    }
}

// The same values serve both axes, so n values give n × n points, the origin included when 0 is
// among them. Draws pick by position in this list, so its order is part of what a seed reproduces.
QList<TPoint> PointsDuNiveau(int niveau)
{
    const QList<double> valeurs = ValeursDuNiveau(niveau);
    QList<TPoint> points;
    points.reserve(valeurs.size() * valeurs.size());
    for (const double x : valeurs)
        for (const double y : valeurs)
            points.append({x, y});
    return points;
}

// One point of `candidats` not taken yet, or nothing.
std::optional<TPoint> Tirer(const QList<TPoint>& candidats, const QSet<QString>& pris,
                            const std::function<double()>& hasard)
{
    // Points are compared by their written text, the same key that ComposerFiche puts in `pris`.
    QList<TPoint> libres;
    for (const TPoint& p : candidats)
        if (!pris.contains(TexteCouple(p.first, p.second)))
            libres.append(p);
    // Nothing is asked of `hasard` here, so an exhausted list leaves the sequence of draws where
    // it was.
    if (libres.isEmpty())
        return std::nullopt;
    // With 5 free points, 0.99 gives 4.95 and so rank 4, the last. The bound keeps the rank inside
    // the list even if `hasard` were to return 1.
    const auto rang = std::min(qsizetype(hasard() * double(libres.size())), libres.size() - 1);
    return libres.at(rang);
}

// The pupil's commonest kinds that have points at this level, commonest first.
QList<TGenreErreur> GenresAViser(const TEleve& eleve, int niveau)
{
    // No sorting happens here: commonest first holds only because `erreurs` is read in its own
    // order. A kind without points at this level is passed over and does not use up a place.
    QList<TGenreErreur> vises;
    for (const auto& [genre, nombre] : eleve.erreurs)
        if (nombre > 0 && vises.size() < GenresVisesMax && GenrePossibleAuNiveau(genre, niveau))
            vises.append(genre);
    return vises;
}

// How many questions each kind gets: most of them, the commonest kind twice the share of the
// next.
QList<int> Repartition(int questions, qsizetype genres)
{
    if (genres == 0)
        return {};
    // The division drops the remainder: 8 questions leave 2 free and 6 aimed.
    const int visees = questions - questions / PartLibre;
    if (genres == 1)
        return {visees};
    // Two thirds, rounded up: 6 aimed questions split 4 and 2, 7 split 5 and 2. Only two shares
    // are ever returned, so raising GenresVisesMax means extending this too, since ComposerFiche
    // reads one share per kind.
    const int premier = (2 * visees + 2) / 3;
    return {premier, visees - premier};
}

// Reads the kinds and level already set in `fiche`, so it must run after they are filled in.
// Without any kind aimed at, the first reason that holds is the one given, from no pupil at all
// down to errors that this level cannot practise.
QString Phrase(const TFiche& fiche, const TEleve* eleve)
{
    if (!fiche.vises.isEmpty()) {
        QStringList parties;
        for (const TGenreErreur genre : fiche.vises)
            parties << CeQuiEstTravaille(genre);
        return QStringLiteral("Cette fiche fait travailler %1.")
            .arg(parties.join(QStringLiteral(" et ")));
    }
    const QString niveau = QStringLiteral("Cette fiche fait travailler les points du niveau %1")
                               .arg(fiche.demande.niveau);
    if (!eleve)
        return niveau + QLatin1Char('.');
    if (eleve->fichierJournal.isEmpty())
        return niveau + QStringLiteral(" : l'élève n'a pas encore de journal.");
    if (eleve->seances.isEmpty())
        return niveau + QStringLiteral(" : le journal ne compte aucune mission sur la période.");
    if (eleve->erreurs.isEmpty())
        return niveau + QStringLiteral(" : le journal ne montre pas d'erreur.");
    return niveau + QStringLiteral(" : les erreurs du journal ne se travaillent pas à ce niveau.");
}
} // namespace

std::function<double()> GenerateurDeFiche(quint32 graine)
{
    // The engine is shared because std::function may be copied: copies then continue one sequence
    // instead of each replaying it.
    auto moteur = std::make_shared<std::mt19937_64>(graine);
    // Scaled by hand because the standard fixes the engine's output but not that of its
    // real-number distributions. The largest result is 1 - 2^-53, still below 1.
    return [moteur] { return std::ldexp(double((*moteur)() >> BitsEnTrop), -BitsDeMantisse); };
}

bool PointPourGenre(TGenreErreur genre, double x, double y)
{
    switch (genre) {
    case TGenreErreur::InversionCoordonnees:
        // With x equal to y, swapping the coordinates gives the same point and the mistake would
        // not show.
        return x != y && x != 0.0 && y != 0.0;
    case TGenreErreur::SigneAbscisse:
        // The other coordinate must not be 0, so (-2, 0) is left out and stays with the axis kind.
        return x < 0.0 && y != 0.0;
    case TGenreErreur::SigneOrdonnee:
        return y < 0.0 && x != 0.0;
    case TGenreErreur::DeuxSignes:
        return x < 0.0 && y < 0.0;
    case TGenreErreur::Axe:
        // Exactly one coordinate is 0, which leaves out the origin.
        return (x == 0.0) != (y == 0.0);
    case TGenreErreur::DemiUnite:
        return EstDemi(x) || EstDemi(y);
    case TGenreErreur::UneUnite:
        return std::fabs(x) >= DistanceCompte && std::fabs(y) >= DistanceCompte;
    case TGenreErreur::Origine:
        return x != 0.0 && y != 0.0 && std::fabs(x) <= ProcheOrigine &&
               std::fabs(y) <= ProcheOrigine;
    case TGenreErreur::UneCoordonnee:
        // The gap is taken with signs, so (-1, 1) qualifies with a gap of 2.
        return x != 0.0 && y != 0.0 && std::fabs(x - y) >= EcartUneCoordonnee;
    default:
        // A kind without a rule has no points at any level, so GenresAViser never picks it.
        return false;
    }
}

bool GenrePossibleAuNiveau(TGenreErreur genre, int niveau)
{
    const QList<TPoint> points = PointsDuNiveau(niveau);
    return std::any_of(points.begin(), points.end(), [genre](const TPoint& p) {
        return PointPourGenre(genre, p.first, p.second);
    });
}

TFiche ComposerFiche(const TDemandeFiche& demande, const TEleve* eleve,
                     const std::function<double()>& hasard, const QDate& date)
{
    TFiche fiche;
    fiche.demande = demande;
    // Kept within 1 to 12: a request for 0 gives 1 and for 30 gives 12. The steps below read this
    // bounded count, not the one in `demande`.
    fiche.demande.questions = std::clamp(demande.questions, 1, QuestionsParFicheMax);
    fiche.date = date;
    if (eleve) {
        fiche.nom = eleve->nom;
        fiche.prenom = eleve->prenom;
        fiche.classe = eleve->classe;
        fiche.vises = GenresAViser(*eleve, demande.niveau);
    }
    const QList<TPoint> niveau = PointsDuNiveau(demande.niveau);
    QSet<QString> pris;
    // `pris` is shared by all the draws, so a point that suits both kinds appears once. The letter
    // stays empty until the order is final.
    const auto ajouter = [&](const QList<TPoint>& candidats, std::optional<TGenreErreur> vise) {
        const auto point = Tirer(candidats, pris, hasard);
        if (!point)
            return false;
        pris.insert(TexteCouple(point->first, point->second));
        fiche.questions.append({QChar(), point->first, point->second, vise});
        return true;
    };
    const QList<int> parts = Repartition(fiche.demande.questions, fiche.vises.size());
    for (qsizetype i = 0; i < fiche.vises.size(); ++i) {
        const TGenreErreur genre = fiche.vises.at(i);
        QList<TPoint> candidats;
        std::copy_if(niveau.begin(), niveau.end(), std::back_inserter(candidats),
                     [genre](const TPoint& p) { return PointPourGenre(genre, p.first, p.second); });
        // The share is tested before drawing, so no number is spent once it is reached. If a kind
        // runs out of points first, the loop below makes up the difference.
        for (int n = 0; n < parts.at(i) && ajouter(candidats, genre); ++n) {
        }
    }
    // Stops early when the whole level is used up, so a sheet can hold fewer questions than asked.
    while (fiche.questions.size() < fiche.demande.questions && ajouter(niveau, std::nullopt)) {
    }
    // Shuffled, so the aimed points do not all come first.
    for (qsizetype i = fiche.questions.size() - 1; i > 0; --i) {
        // Each place from the last down swaps with one at or before it, itself included, which
        // gives every order the same chance.
        const auto j = std::min(qsizetype(hasard() * double(i + 1)), i);
        std::swap(fiche.questions[i], fiche.questions[j]);
    }
    // Lettered after the shuffle, so the letters run in sheet order; 12 questions end at L.
    for (qsizetype i = 0; i < fiche.questions.size(); ++i)
        fiche.questions[i].lettre = QChar(char16_t(u'A' + i));
    fiche.phrase = Phrase(fiche, eleve);
    return fiche;
}

quint32 GraineDeLaFiche(quint32 graine, int rang)
{
    // Unsigned addition wraps past the largest seed instead of overflowing. Rank 0 keeps the run's
    // own seed, and rank 2 of a run seeded 1234 has seed 1236, which can be used alone to draw
    // that sheet's points again.
    return graine + quint32(rang);
}

QString TexteQuestion(const TFiche& fiche, const TQuestionFiche& question)
{
    if (fiche.demande.lecture)
        return QStringLiteral("Écris les coordonnées du point %1 : ( … ; … )").arg(question.lettre);
    return QStringLiteral("Place le point %1 %2")
        .arg(question.lettre)
        .arg(TexteCouple(question.x, question.y));
}

QString TexteReponse(const TQuestionFiche& question)
{
    return QStringLiteral("%1 %2").arg(question.lettre).arg(TexteCouple(question.x, question.y));
}

QString TexteGraine(const TFiche& fiche)
{
    return QStringLiteral("Graine %1 · niveau %2 · %3")
        .arg(fiche.demande.graine)
        .arg(fiche.demande.niveau)
        .arg(fiche.demande.lecture ? QStringLiteral("lire") : QStringLiteral("marquer"));
}
