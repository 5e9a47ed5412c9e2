// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalEleve.h"

#include "FormatBilan.h"

#include <QByteArrayView>
#include <algorithm>
#include <array>
#include <cstring>
#include <scores/store/FichierJournal.h>
#include <scores/store/RaisonsFichier.h>
#include <vector>

namespace {
constexpr int NombreGenres = NombreGenresSeance;
constexpr std::size_t OctetsMot = sizeof(quint64);

quint64 Mot(const char* octets)
{
    quint64 mot = 0;
    std::memcpy(&mot, octets, sizeof mot);
    return mot;
}

// The first '|' from `c`, or `fin`. Codes are a few bytes long: a plain loop beats a call to a
// general search, or a search a word at a time.
const char* FinDuCode(const char* c, const char* const fin)
{
    while (c != fin && *c != '|')
        ++c;
    return c;
}

// Every kind's code in a small open-addressing table hashed on its length and first and last
// letters, built once: a code read from a journal costs a multiplication, a shift and one
// comparison of the 16 bytes that end with it, the same whatever its length, since the overview
// classifies every error of every journal of the folder. The multiplier is chosen so that no two
// codes share a slot; a later code that would collide is still found, one slot further.
class TCodesDesGenres
{
public:
    TCodesDesGenres()
    {
        static_assert(NombreGenres < NombreCases, "the table keeps a free slot");
        std::array<QByteArray, NombreGenres> codes;
        for (int i = 0; i < NombreGenres; ++i)
            codes[std::size_t(i)] = CodeGenreErreur(TGenreErreur(i)).toLatin1();
        m_multiplicateur = multiplicateurSansCollision(codes);
        for (int i = 0; i < NombreGenres; ++i) {
            const QByteArray& code = codes[std::size_t(i)];
            if (code.size() <= LongueurEnPlace)
                placer(code, TGenreErreur(i));
            else
                m_codesLongs.append({code, TGenreErreur(i)});
        }
    }

    // The kind of a code of a journal's field of errors, which has OctetsAvantErreurs bytes of
    // its line before it. A kind a later version may add is counted with the others this one
    // cannot name.
    TGenreErreur genre(QByteArrayView code) const
    {
        if (code.isEmpty())
            return TGenreErreur::Autre;
        if (code.size() > LongueurEnPlace)
            return genreLong(code);
        const char* const fin = code.data() + code.size();
        const quint64 bas = Mot(fin - LongueurEnPlace);
        const quint64 haut = Mot(fin - OctetsMot);
        for (std::size_t i = caseDe(code);; i = (i + 1) % NombreCases) {
            const TCase& connu = m_cases[i];
            if (connu.longueur == 0)
                return TGenreErreur::Autre;
            const quint64 ecarts =
                ((bas ^ connu.bas) & connu.masqueBas) | ((haut ^ connu.haut) & connu.masqueHaut);
            if (connu.longueur == code.size() && ecarts == 0)
                return TGenreErreur(connu.genre);
        }
    }

private:
    static constexpr int BitsCases = 6;
    static constexpr std::size_t NombreCases = std::size_t(1) << BitsCases;
    // Knuth's multiplicative hashing constant: the first multiplier tried.
    static constexpr quint32 MultiplicateurDOr = 0x9E3779B1U;
    static constexpr int EssaisMultiplicateur = 1000;

    // Today's longest code has 14 bytes; a longer one is looked for in a list.
    static constexpr qsizetype LongueurEnPlace = 2 * qsizetype(OctetsMot);
    static_assert(LongueurEnPlace <= OctetsAvantErreurs, "the bytes read are the line's");

    // The code's bytes in the slot itself, as the last of 16 bytes, and the bits of those bytes:
    // a look-up reads no other memory, and compares the same two words whatever the length.
    struct TCase
    {
        quint64 bas = 0;
        quint64 haut = 0;
        quint64 masqueBas = 0;
        quint64 masqueHaut = 0;
        // 0 for a free slot.
        quint8 longueur = 0;
        quint8 genre = 0;
    };

    static quint32 cle(QByteArrayView code)
    {
        constexpr int BitsOctet = 8;
        return quint32(code.size()) | quint32(uchar(code.front())) << BitsOctet |
               quint32(uchar(code.back())) << (2 * BitsOctet);
    }

    static std::size_t caseAvec(QByteArrayView code, quint32 multiplicateur)
    {
        constexpr int BitsMot = 32;
        return std::size_t(quint32(cle(code) * multiplicateur) >> (BitsMot - BitsCases));
    }

    std::size_t caseDe(QByteArrayView code) const { return caseAvec(code, m_multiplicateur); }

    static quint32 multiplicateurSansCollision(const std::array<QByteArray, NombreGenres>& codes)
    {
        quint32 multiplicateur = MultiplicateurDOr;
        for (int essai = 0; essai < EssaisMultiplicateur; ++essai, multiplicateur += 2) {
            std::array<bool, NombreCases> prises{};
            bool collision = false;
            for (const QByteArray& code : codes) {
                bool& prise = prises[caseAvec(code, multiplicateur)];
                collision |= prise;
                prise = true;
            }
            if (!collision)
                return multiplicateur;
        }
        return MultiplicateurDOr;
    }

    void placer(const QByteArray& code, TGenreErreur genre)
    {
        Q_ASSERT(!code.isEmpty());
        std::size_t i = caseDe(code);
        while (m_cases[i].longueur != 0)
            i = (i + 1) % NombreCases;
        std::array<char, LongueurEnPlace> octets{};
        std::array<char, LongueurEnPlace> masque{};
        const qsizetype debut = LongueurEnPlace - code.size();
        std::copy(code.begin(), code.end(), octets.begin() + debut);
        std::fill(masque.begin() + debut, masque.end(), char(0xFF));
        TCase& libre = m_cases[i];
        libre.bas = Mot(octets.data());
        libre.haut = Mot(octets.data() + OctetsMot);
        libre.masqueBas = Mot(masque.data());
        libre.masqueHaut = Mot(masque.data() + OctetsMot);
        libre.longueur = quint8(code.size());
        libre.genre = quint8(genre);
    }

    TGenreErreur genreLong(QByteArrayView code) const
    {
        for (const auto& [connu, genre] : m_codesLongs)
            if (connu == code)
                return genre;
        return TGenreErreur::Autre;
    }

    quint32 m_multiplicateur = MultiplicateurDOr;
    std::array<TCase, NombreCases> m_cases{};
    // Codes too long for a slot: none today.
    QList<std::pair<QByteArray, TGenreErreur>> m_codesLongs;
};

// Built on the first journal; each journal then passes it on to its runs.
const TCodesDesGenres& CodesDesGenres()
{
    static const TCodesDesGenres codes;
    return codes;
}

void compterCode(QByteArrayView code, const TCodesDesGenres& codes, TComptesErreurs& comptes)
{
    ++comptes[std::size_t(codes.genre(code))];
}

// A field too long for its '|' to be given, split byte by byte.
void compterChampLong(QByteArrayView erreurs, const TCodesDesGenres& codes,
                      TComptesErreurs& comptes)
{
    const char* const fin = erreurs.data() + erreurs.size();
    for (const char* debut = erreurs.data(); debut != fin;) {
        const char* const finCode = FinDuCode(debut, fin);
        compterCode(QByteArrayView(debut, finCode), codes, comptes);
        // A field that ends with '|' holds no code after it.
        debut = finCode == fin ? fin : finCode + 1;
    }
}

// Each code of each question's field counted by its kind. Each code ends at a '|' the reading
// found, or at the end of its field: no byte is looked at again to find it.
void compterErreurs(const TSeanceJournal& seance, const TCodesDesGenres& codes,
                    TComptesErreurs& comptes)
{
    for (std::size_t q = 0; q < NbQuestionsJournal; ++q) {
        const QByteArrayView erreurs = seance.erreurs[q];
        const qsizetype n = erreurs.size();
        if (n > BarresErreursMax) {
            compterChampLong(erreurs, codes, comptes);
            continue;
        }
        quint64 fins = seance.barres[q] | quint64(1) << n;
        for (qsizetype debut = 0; debut < n; fins &= fins - 1) {
            const auto fin = qsizetype(__builtin_ctzll(fins));
            compterCode(erreurs.sliced(debut, fin - debut), codes, comptes);
            debut = fin + 1;
        }
    }
}

bool estDeCartilo(QByteArrayView programme)
{
    constexpr std::size_t longueur = sizeof ProgrammeJournal - 1;
    return std::size_t(programme.size()) == longueur &&
           std::memcmp(programme.data(), ProgrammeJournal, longueur) == 0;
}

// The runs of one journal as they are read: appending to a plain vector costs a store, and the
// pupil's history is then made once, at its size.
using TSeancesLues = std::vector<TSeance>;

void oublierLesPlusAnciennes(TSeancesLues& seances, TEleve& eleve)
{
    const auto enTrop = qsizetype(seances.size()) - SeancesGardees;
    if (enTrop <= 0)
        return;
    seances.erase(seances.begin(), seances.begin() + enTrop);
    eleve.seancesOmises += enTrop;
}

void garderSeance(const TSeance& seance, TSeancesLues& seances, TEleve& eleve)
{
    seances.push_back(seance);
    // Dropping the oldest half at a time keeps each run's cost constant.
    if (qsizetype(seances.size()) == 2 * SeancesGardees)
        oublierLesPlusAnciennes(seances, eleve);
}

// Equal dates: the later line of the journal is the later run.
bool auMoinsAussiRecente(THorodatage quand, THorodatage reference)
{
    return !reference.EstValide() || reference <= quand;
}

void ajouterSeance(const TSeanceJournal& lue, const TCodesDesGenres& codes,
                   TComptesJournal& comptes, TSeancesLues& seances, TEleve& eleve)
{
    TSeance seance;
    seance.score = quint8(lue.score);
    seance.terminee = lue.essais[NbQuestionsJournal - 1] > 0;
    compterErreurs(lue, codes, seance.erreurs);
    int reponses = 0;
    for (const int essais : lue.essais)
        reponses += essais;
    seance.reponses = quint16(reponses);
    CumulerErreurs(seance, comptes, eleve);
    if (!estDeCartilo(lue.programme))
        return;
    const int theme = IndexThemeCartilo(lue.theme);
    if (theme < 0)
        return;
    seance.theme = qint16(theme);
    seance.horodatage = lue.horodatage;
    CumulerTheme(seance, eleve);
    garderSeance(seance, seances, eleve);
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
    // Room for a school year of runs at once.
    constexpr std::size_t SeancesPrevues = 256;
    TSeancesLues seances(eleve.seances.cbegin(), eleve.seances.cend());
    seances.reserve(std::max(SeancesPrevues, seances.size()));
    TComptesJournal comptes{};
    const TCodesDesGenres& codes = CodesDesGenres();
    TLectureJournal journal = ParcourirJournal(
        chemin, [&eleve, &comptes, &codes, &seances](const TSeanceJournal& seance) {
            ajouterSeance(seance, codes, comptes, seances, eleve);
        });
    oublierLesPlusAnciennes(seances, eleve);
    eleve.seances = QList<TSeance>(seances.cbegin(), seances.cend());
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
