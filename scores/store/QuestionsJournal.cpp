// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuestionsJournal.h"

#include "JeuxInstructions.h"

#include <cstdint>
#include <cstring>

// The whole line's bits are one vector of four words, which the compiler turns into the
// instructions it is built for: SSE2 pairs, or one AVX2 register in the copy made for processors
// that have it. Every function here is inlined into those two, so no such vector ever crosses a
// call and the warning about how one would is beside the point.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {
using TMot = std::uint64_t;
using TLigne = TMot __attribute__((vector_size(32)));
constexpr int BitsMot = 64;
constexpr std::size_t NbMots = sizeof(TLigne) / sizeof(TMot);
static_assert(NbMots * BitsMot == std::size_t(TSortesJournal::TailleMax));

#define CARTILO_EN_LIGNE [[gnu::always_inline]] inline

// Word by word: the masks were just stored a word at a time, and a load of the four at once would
// wait for those stores to reach the cache.
CARTILO_EN_LIGNE TLigne Charger(const TSortesJournal& sortes, TSortesJournal::TSorte sorte)
{
    return TLigne{sortes.Mot(sorte, 0), sortes.Mot(sorte, 1), sortes.Mot(sorte, 2),
                  sortes.Mot(sorte, 3)};
}

// The words one place on: word 0 empty.
CARTILO_EN_LIGNE TLigne MotsSuivants(const TLigne& ligne)
{
    return __builtin_shufflevector(ligne, TLigne{}, 4, 0, 1, 2);
}

// Each byte's bit on the byte `n` (1 to 63) after it.
CARTILO_EN_LIGNE TLigne Avancer(const TLigne& ligne, int n = 1)
{
    return (ligne << n) | (MotsSuivants(ligne) >> (BitsMot - n));
}

// The sum of the two as numbers of 256 bits, bit 0 the lowest: a bit added at the start of a run
// of set bits clears it and sets the bit just past it.
CARTILO_EN_LIGNE TLigne Ajouter(const TLigne& a, const TLigne& b)
{
    TLigne somme = a + b;
    TLigne retenues = __builtin_convertvector(somme < a, TLigne);
    // A carry goes into the next word, and on past each word that it fills.
#pragma GCC unroll 3
    for (std::size_t fois = 1; fois < NbMots; ++fois) {
        const TLigne entrantes = MotsSuivants(retenues);
        somme -= entrantes;
        retenues = __builtin_convertvector(somme == 0, TLigne) & entrantes;
    }
    return somme;
}

// Bit i set when an odd number of bits 0 to i are.
CARTILO_EN_LIGNE TLigne ParitesCumulees(const TLigne& bits)
{
    TLigne ligne = bits;
#pragma GCC unroll 6
    for (int decalage = 1; decalage < BitsMot; decalage *= 2)
        ligne ^= ligne << decalage;
    // Each word then takes the parity of those before it.
    const TLigne precedent = MotsSuivants(ligne >> (BitsMot - 1));
    const TLigne avant =
        precedent ^ MotsSuivants(precedent) ^ MotsSuivants(MotsSuivants(precedent));
    return ligne ^ (TLigne{} - avant);
}

// The bits of word `m` that stand before bit `fin` of the line.
CARTILO_EN_LIGNE TMot Avant(qsizetype fin, std::size_t m)
{
    const qsizetype dans = fin - qsizetype(m) * BitsMot;
    if (dans <= 0)
        return 0;
    return dans >= BitsMot ? ~TMot(0) : (TMot(1) << dans) - 1;
}

// The bytes from `debut` to just before `fin`.
CARTILO_EN_LIGNE TLigne Entre(qsizetype debut, qsizetype fin)
{
    const auto mot = [debut, fin](std::size_t m) { return Avant(fin, m) & ~Avant(debut, m); };
    return TLigne{mot(0), mot(1), mot(2), mot(3)};
}

// The last bytes of runs of more than ChiffresNombreMax set bits.
CARTILO_EN_LIGNE TLigne FinsDeSuitesTropLongues(const TLigne& ligne)
{
    constexpr int Deux = 2;
    constexpr int Quatre = 4;
    constexpr int Trop = ChiffresNombreMax + 1;
    static_assert(Trop > Quatre && Trop <= 2 * Quatre);
    const TLigne parDeux = ligne & Avancer(ligne);
    const TLigne parQuatre = parDeux & Avancer(parDeux, Deux);
    return parQuatre & Avancer(parQuatre, Trop - Quatre);
}

CARTILO_EN_LIGNE bool Verifier(const TSortesJournal& sortes, qsizetype debut, qsizetype fin)
{
    using S = TSortesJournal;
    // The last byte's bit would have nowhere to go on.
    if (fin >= S::TailleMax)
        return false;
    const TLigne pointsVirgules = Charger(sortes, S::PointVirgule);
    // The ';' before a byte tell its field: of a question's four fields, the target is the one
    // after a number of the form 4n + 2 (the caller's first one is the seventh field).
    const TLigne impairs = ParitesCumulees(pointsVirgules);
    const TLigne deuxiemes = ParitesCumulees(pointsVirgules & ~impairs);
    const TLigne dedans = Entre(debut, fin) & ~pointsVirgules;
    const TLigne cibles = dedans & deuxiemes & ~impairs;
    const TLigne essaisEtPassees = dedans & ~(deuxiemes ^ impairs);
    const TLigne erreurs = dedans & ~deuxiemes & impairs;

    const TLigne chiffres = Charger(sortes, S::Chiffre);
    const TLigne moins = Charger(sortes, S::Moins) & dedans;
    const TLigne points = Charger(sortes, S::Point) & dedans;
    const TLigne espaces = Charger(sortes, S::Espace) & dedans;
    const TLigne barres = Charger(sortes, S::Barre) & dedans;
    const TLigne apresPointVirgule = Avancer(pointsVirgules);
    TLigne fautes = (cibles & ~(chiffres | moins | points | espaces)) |
                    (essaisEtPassees & ~chiffres) |
                    (erreurs & ~(Charger(sortes, S::CaractereDeCode) | barres));
    // No code of a kind of error is empty: no '|' just after a ';' or another '|', none just
    // before a ';'.
    const TLigne apresBarre = Avancer(barres);
    fautes |= (barres & (apresBarre | apresPointVirgule)) | (pointsVirgules & apresBarre);

    // One space in each target: from its start, the first byte that is not a non-space.
    const TLigne debutsCibles = cibles & apresPointVirgule;
    const TLigne nonEspaces = cibles & ~espaces;
    fautes |= (Ajouter(nonEspaces, debutsCibles) & ~nonEspaces) ^ espaces;

    // Each of its two numbers: a '-' first or none, digits, then a '.' and digits or none.
    const TLigne debutsNombres = debutsCibles | Avancer(espaces);
    const TLigne premiersChiffres = (debutsNombres & ~moins) | Avancer(debutsNombres & moins);
    fautes |= (moins & ~debutsNombres) | (premiersChiffres & ~chiffres);
    const TLigne apresPoint = Avancer(points);
    fautes |= (points & ~Avancer(chiffres)) | (apresPoint & ~chiffres);
    // Past the digits after a '.', no other '.'.
    const TLigne chiffresCibles = chiffres & cibles;
    fautes |= Ajouter(chiffresCibles, apresPoint) & ~chiffresCibles & points;
    fautes |= FinsDeSuitesTropLongues(chiffresCibles);
    TMot toutes = 0;
    for (std::size_t m = 0; m < NbMots; ++m)
        toutes |= fautes[m];
    return toutes == 0;
}

#if defined(CARTILO_X86_64)
CARTILO_AVX2 bool VerifierAvx2(const TSortesJournal& sortes, qsizetype debut, qsizetype fin)
{
    return Verifier(sortes, debut, fin);
}
#endif
} // namespace

bool QuestionsBienFormees(const TSortesJournal& sortes, qsizetype debut, qsizetype fin)
{
#if defined(CARTILO_X86_64)
    if (sortes.Jeu() != TSortesJournal::TJeu::Portable)
        return VerifierAvx2(sortes, debut, fin);
#endif
    return Verifier(sortes, debut, fin);
}
