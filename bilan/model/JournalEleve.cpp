// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalEleve.h"

#include "FichierJournal.h"

#include <QHash>
#include <algorithm>
#include <array>

namespace {
// The damaged lines named one by one in the reason; beyond, only their number.
constexpr int LignesAbimeesNommees = 3;

QString raisonLignesAbimees(const QList<TLigneAbimee>& abimees)
{
    if (abimees.size() == 1)
        return QStringLiteral("journal, ligne %1 illisible (%2) : ignorée")
            .arg(abimees.first().numero)
            .arg(abimees.first().raison);
    QStringList details;
    for (qsizetype i = 0; i < std::min<qsizetype>(abimees.size(), LignesAbimeesNommees); ++i)
        details << QStringLiteral("ligne %1 : %2").arg(abimees[i].numero).arg(abimees[i].raison);
    if (abimees.size() > LignesAbimeesNommees)
        details << QStringLiteral("…");
    return QStringLiteral("journal, %1 lignes illisibles ignorées (%2)")
        .arg(abimees.size())
        .arg(details.join(QStringLiteral(" ; ")));
}

constexpr int NombreGenres = int(TGenreErreur::Ecriture) + 1;
using TComptes = std::array<int, NombreGenres>;

// Every kind by its code, looked up once per error of every journal of the folder.
const QHash<QString, TGenreErreur>& genresParCode()
{
    static const QHash<QString, TGenreErreur> genres = [] {
        QHash<QString, TGenreErreur> table;
        for (int i = 0; i < NombreGenres; ++i)
            table.insert(CodeGenreErreur(TGenreErreur(i)), TGenreErreur(i));
        return table;
    }();
    return genres;
}

void compterErreurs(const TLigneJournal& ligne, TComptes& comptes)
{
    const QHash<QString, TGenreErreur>& genres = genresParCode();
    for (const TQuestionJournal& question : ligne.questions)
        for (const QString& code : question.erreurs) {
            // A kind a later version may add is not one the teacher can be told about yet.
            const auto genre = genres.constFind(code);
            if (genre != genres.constEnd())
                ++comptes[std::size_t(*genre)];
        }
}

void ajouterSeance(const TLigneJournal& ligne, TEleve& eleve)
{
    static const QString programmeCartilo = QString::fromLatin1(ProgrammeJournal);
    if (ligne.programme != programmeCartilo)
        return;
    const int theme = IndexThemeCartilo(QStringView(ligne.theme));
    if (theme < 0)
        return;
    eleve.seances.append({ligne.horodatage, theme, ligne.score});
    TCelluleTheme& cellule = eleve.themes[theme];
    cellule.meilleur = std::max(cellule.meilleur, ligne.score);
    if (!cellule.derniereSeance.isValid() || cellule.derniereSeance < ligne.horodatage)
        cellule.derniereSeance = ligne.horodatage;
}
} // namespace

QStringList AppliquerJournal(const TLectureJournal& journal, TEleve& eleve)
{
    if (journal.etat == TLectureJournal::TEtat::Illisible)
        return {QStringLiteral("journal illisible : %1").arg(journal.raison)};
    TComptes comptes{};
    eleve.seances.reserve(journal.lignes.size());
    for (const TLigneJournal& ligne : journal.lignes) {
        ajouterSeance(ligne, eleve);
        compterErreurs(ligne, comptes);
    }
    for (int i = 0; i < NombreGenres; ++i)
        if (comptes[std::size_t(i)] > 0)
            eleve.erreurs.append({TGenreErreur(i), comptes[std::size_t(i)]});
    // Most frequent first; equal counts in the kinds' own order.
    std::stable_sort(eleve.erreurs.begin(), eleve.erreurs.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (journal.abimees.isEmpty())
        return {};
    return {raisonLignesAbimees(journal.abimees)};
}
