// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErreursClasse.h"

#include "FormatBilan.h"

#include <iterator>

namespace {
constexpr double Pourcent = 100.0;

// Indexed by the kind's value less one, so the order must follow TGenreErreur. The assertion below
// checks the number of labels, not their order.
const char* const LibellesCourts[] = {"Inversion",  "Signe x", "Signe y", "Deux signes",
                                      "Axe",        "Demi",    "Unité",   "Origine",
                                      "Une coord.", "Autre",   "Écriture"};
static_assert(std::size(LibellesCourts) == std::size_t(NombreGenresErreur),
              "one short label per kind of wrong answer");

// The inverse of GenreErreurNumero: the kind of value 1 has number 0. AucuneErreur has no number,
// so callers set it aside first, as `compte` and ErreursDeLEleve do.
std::size_t numeroDuGenre(TGenreErreur genre)
{
    return std::size_t(genre) - 1;
}
} // namespace

TGenreErreur GenreErreurNumero(int numero)
{
    return TGenreErreur(numero + 1);
}

QString LibelleCourtGenre(TGenreErreur genre)
{
    return QString::fromUtf8(LibellesCourts[numeroDuGenre(genre)]);
}

int TErreursEleve::compte(TGenreErreur genre) const
{
    return genre == TGenreErreur::AucuneErreur ? 0 : comptes[numeroDuGenre(genre)];
}

std::optional<double> TErreursEleve::part(TGenreErreur genre) const
{
    if (reponses <= 0)
        return std::nullopt;
    // A share of all answers, right ones included: 4 wrong out of 20 gives 0.2.
    return double(compte(genre)) / reponses;
}

std::optional<TGenreErreur> TErreursEleve::groupeBesoin() const
{
    // Two wrong answers of the commonest kind leave the pupil in no group; the third brings the
    // pupil in.
    if (plusFrequente && compte(*plusFrequente) >= MinimumGroupeBesoin)
        return plusFrequente;
    return std::nullopt;
}

TErreursEleve ErreursDeLEleve(const TEleve& eleve)
{
    TErreursEleve ligne;
    ligne.cle = eleve.cle;
    ligne.nom = eleve.nom;
    ligne.prenom = eleve.prenom;
    ligne.classe = eleve.classe;
    ligne.code = eleve.code;
    ligne.reponses = eleve.reponses;
    // Starting from 0, a kind counted 0 times is never the commonest. In the tie test,
    // plusFrequente is checked before it is read because it is still empty at that point.
    int plus = 0;
    for (const auto& [genre, nombre] : eleve.erreurs) {
        if (genre == TGenreErreur::AucuneErreur)
            continue;
        // Set, not added: the list is expected to name each kind once, and a second entry would
        // replace the first count.
        ligne.comptes[numeroDuGenre(genre)] = nombre;
        // On a tie the kind first in the classifier's order, whatever the list's order.
        if (nombre > plus ||
            (nombre == plus && ligne.plusFrequente && genre < *ligne.plusFrequente)) {
            plus = nombre;
            ligne.plusFrequente = genre;
        }
    }
    return ligne;
}

QList<TErreursEleve> ErreursDesEleves(const QList<const TEleve*>& eleves)
{
    QList<TErreursEleve> lignes;
    lignes.reserve(eleves.size());
    for (const TEleve* eleve : eleves)
        lignes.append(ErreursDeLEleve(*eleve));
    return lignes;
}

QList<TGroupeBesoin> GroupesDeBesoin(const QList<TErreursEleve>& eleves)
{
    // One slot per kind, filled in a single pass, so each group keeps the pupils in the order
    // given. Walking the slots by number then puts the groups in the classifier's order.
    std::array<TGroupeBesoin, NombreGenresErreur> parGenre;
    for (const TErreursEleve& eleve : eleves)
        if (const auto genre = eleve.groupeBesoin())
            parGenre[numeroDuGenre(*genre)].eleves.append(eleve);
    QList<TGroupeBesoin> groupes;
    for (int numero = 0; numero < NombreGenresErreur; ++numero) {
        TGroupeBesoin& groupe = parGenre[std::size_t(numero)];
        if (groupe.eleves.isEmpty())
            continue;
        // Until here the slot holds the default kind; only its position told which kind it stood
        // for.
        groupe.genre = GenreErreurNumero(numero);
        groupes.append(std::move(groupe));
    }
    return groupes;
}

QString TextePart(double part)
{
    return LocaleBilan().toString(part * Pourcent, 'f', 0) + QStringLiteral(" %");
}

QString TexteErreurs(int compte, std::optional<double> part)
{
    if (compte <= 0)
        return QStringLiteral("—");
    // Without a share, the count stands alone: 4 with 0.2 reads «4 · 20 %», 4 without reads «4».
    return part ? QStringLiteral("%1 · %2").arg(compte).arg(TextePart(*part))
                : QString::number(compte);
}

QString MarquePlusFrequente()
{
    return QStringLiteral("★");
}
