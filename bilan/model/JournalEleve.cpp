// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalEleve.h"

#include "FormatBilan.h"

#include <QByteArrayView>
#include <algorithm>
#include <array>
#include <scores/store/FichierJournal.h>
#include <scores/store/RaisonsFichier.h>
#include <vector>

namespace {
constexpr int NombreGenres = NombreGenresSeance;

// Every kind's code, gathered by length: a code read from a journal is compared with the few of
// its length alone, in place, since the overview compares every error of every journal of the
// folder.
class TCodesDesGenres
{
public:
    TCodesDesGenres()
    {
        for (int i = 0; i < NombreGenres; ++i) {
            const QByteArray code = CodeGenreErreur(TGenreErreur(i)).toLatin1();
            if (std::size_t(code.size()) >= m_parLongueur.size())
                m_parLongueur.resize(std::size_t(code.size()) + 1);
            m_parLongueur[std::size_t(code.size())].push_back({code, TGenreErreur(i)});
        }
    }

    // A kind a later version may add is counted with the others this one cannot name.
    TGenreErreur genre(QByteArrayView code) const
    {
        if (std::size_t(code.size()) >= m_parLongueur.size())
            return TGenreErreur::Autre;
        for (const TCode& connu : m_parLongueur[std::size_t(code.size())]) {
            // From the end: most codes of a length differ in their last letter (signe_x, signe_y).
            qsizetype i = code.size();
            while (i > 0 && code[i - 1] == connu.code[i - 1])
                --i;
            if (i == 0)
                return connu.genre;
        }
        return TGenreErreur::Autre;
    }

private:
    struct TCode
    {
        QByteArray code;
        TGenreErreur genre;
    };
    // At each length, the codes of that length.
    std::vector<std::vector<TCode>> m_parLongueur;
};

void compterCode(QByteArrayView code, TComptesErreurs& comptes)
{
    static const TCodesDesGenres codes;
    ++comptes[std::size_t(codes.genre(code))];
}

void compterErreurs(const TSeanceJournal& seance, TComptesErreurs& comptes)
{
    for (const QByteArrayView erreurs : seance.erreurs) {
        const char* debut = erreurs.data();
        const char* const fin = erreurs.data() + erreurs.size();
        for (const char* c = debut; c != fin; ++c)
            if (*c == '|') {
                compterCode(QByteArrayView(debut, c), comptes);
                debut = c + 1;
            }
        if (debut != fin)
            compterCode(QByteArrayView(debut, fin), comptes);
    }
}

void oublierLesPlusAnciennes(TEleve& eleve)
{
    const qsizetype enTrop = eleve.seances.size() - SeancesGardees;
    if (enTrop <= 0)
        return;
    eleve.seances.remove(0, enTrop);
    eleve.seancesOmises += enTrop;
}

// Equal dates: the later line of the journal is the later run.
bool auMoinsAussiRecente(const QDateTime& quand, const QDateTime& reference)
{
    return !reference.isValid() || reference <= quand;
}

void ajouterSeance(const TSeanceJournal& lue, TComptesJournal& comptes, TEleve& eleve)
{
    TSeance seance{lue.horodatage, -1, lue.score, lue.essais[NbQuestionsJournal - 1] > 0};
    compterErreurs(lue, seance.erreurs);
    for (const int essais : lue.essais)
        seance.reponses += essais;
    CumulerErreurs(seance, comptes, eleve);
    if (lue.programme != QByteArrayView(ProgrammeJournal))
        return;
    seance.theme = IndexThemeCartilo(lue.theme);
    if (seance.theme < 0)
        return;
    eleve.seances.append(seance);
    // Dropping the oldest half at a time keeps each run's cost constant.
    if (eleve.seances.size() == 2 * SeancesGardees)
        oublierLesPlusAnciennes(eleve);
    CumulerTheme(seance, eleve);
}
} // namespace

void CumulerTheme(const TSeance& seance, TEleve& eleve)
{
    TCelluleTheme& cellule = eleve.themes[std::size_t(seance.theme)];
    if (auMoinsAussiRecente(seance.horodatage, cellule.derniereSeance)) {
        cellule.derniereSeance = seance.horodatage;
        cellule.dernierAbandonne = !seance.terminee;
    }
    if (!seance.terminee)
        return;
    // Of equal bests, the most recent one's date.
    if (seance.score > cellule.meilleur ||
        (seance.score == cellule.meilleur &&
         auMoinsAussiRecente(seance.horodatage, cellule.dateMeilleur))) {
        cellule.meilleur = seance.score;
        cellule.dateMeilleur = seance.horodatage;
    }
    if (auMoinsAussiRecente(seance.horodatage, cellule.dateDernierTermine)) {
        cellule.dateDernierTermine = seance.horodatage;
        cellule.dernierTermine = seance.score;
    }
}

void CumulerErreurs(const TSeance& seance, TComptesJournal& comptes, TEleve& eleve)
{
    for (std::size_t i = 0; i < comptes.size(); ++i)
        comptes[i] += seance.erreurs[i];
    eleve.reponses += seance.reponses;
}

void RangerErreurs(const TComptesJournal& comptes, TEleve& eleve)
{
    eleve.erreurs.clear();
    for (int i = 0; i < NombreGenres; ++i)
        if (comptes[std::size_t(i)] > 0)
            eleve.erreurs.append({TGenreErreur(i), comptes[std::size_t(i)]});
    // Most frequent first; equal counts in the kinds' own order.
    std::stable_sort(eleve.erreurs.begin(), eleve.erreurs.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
}

TLectureJournal LireJournalEleve(const QString& chemin, TEleve& eleve)
{
    TComptesJournal comptes{};
    TLectureJournal journal =
        ParcourirJournal(chemin, [&eleve, &comptes](const TSeanceJournal& seance) {
            ajouterSeance(seance, comptes, eleve);
        });
    oublierLesPlusAnciennes(eleve);
    RangerErreurs(comptes, eleve);
    return journal;
}

QStringList RaisonsJournal(const TLectureJournal& journal)
{
    if (journal.etat == TLectureJournal::TEtat::Illisible)
        return {RaisonJournalIllisible(journal.raison)};
    if (journal.nbAbimees == 0)
        return {};
    QList<std::pair<int, QString>> premieres;
    for (qsizetype i = 0; i < std::min(journal.abimees.size(), LignesJournalNommees); ++i)
        premieres.append({journal.abimees[i].numero, journal.abimees[i].raison});
    return {RaisonLignesJournalIllisibles(journal.nbAbimees, premieres)};
}

QString RemarqueHistorique(const TEleve& eleve)
{
    if (eleve.seancesOmises == 0)
        return {};
    const QLocale locale = LocaleBilan();
    const QString montrees = locale.toString(eleve.seances.size());
    if (eleve.seancesOmises == 1)
        return QStringLiteral("La séance la plus ancienne n'est pas sur le graphique : il montre "
                              "les %1 dernières.")
            .arg(montrees);
    return QStringLiteral("Les %1 séances les plus anciennes ne sont pas sur le graphique : il "
                          "montre les %2 dernières.")
        .arg(locale.toString(eleve.seancesOmises), montrees);
}
