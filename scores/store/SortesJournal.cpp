// SPDX-License-Identifier: GPL-3.0-or-later
#include "SortesJournal.h"

#include "JeuxInstructions.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(CARTILO_X86_64)
#include <immintrin.h>
#endif

namespace {
// Copies a short text into a zero-padded buffer, compares it in blocks of 16, 32 or 64 bytes, and
// keeps one bitmask per sort of byte. Calculer picks the block routine; each routine only
// compares, and RangerBloc combines the answers and stores the masks, so these do not depend on
// the block width. The object holds the last accepted text's bytes and masks, and
// ApresPointsVirgules reads them, so Calculer has to come first.
constexpr qsizetype TailleBloc = 16;
constexpr qsizetype TailleBlocAvx2 = 32;
constexpr qsizetype TailleBlocAvx512 = TSortesJournal::BlocMax;
constexpr qsizetype BitsMot = 64;

// Sixteen bytes, and sixteen answers (all bits set for yes) of a comparison of them.
using TBloc = unsigned char __attribute__((vector_size(TailleBloc)));
using TReponses = signed char __attribute__((vector_size(TailleBloc)));

// Bit i set when answer i is yes.
unsigned Oui(TReponses reponses)
{
#if defined(__SSE2__)
    __m128i valeur;
    std::memcpy(&valeur, &reponses, sizeof valeur);
    return unsigned(_mm_movemask_epi8(valeur));
#else
    // A yes is -1, whose lowest bit is 1: yes, no, yes in bytes 0 to 2 give 0b101.
    unsigned bits = 0;
    for (int i = 0; i < TailleBloc; ++i)
        bits |= unsigned(reponses[i] & 1) << i;
    return bits;
#endif
}

constexpr unsigned char Lettres = 'z' - 'a';
constexpr unsigned char Chiffres = '9' - '0';

// The bits of block `bloc`, in little-endian order whatever the processor's.
template <typename TBits> void Ranger(unsigned char* masque, qsizetype bloc, TBits bits)
{
    // Block n starts at mask byte n * sizeof(TBits): 16-bit block 3 fills bytes 6 and 7, 32-bit
    // block 1 bytes 4 to 7. With the low byte first, bit i of byte k stands for text byte 8k + i.
    const TBits petit = qToLittleEndian(bits);
    std::memcpy(masque + bloc * qsizetype(sizeof petit), &petit, sizeof petit);
}

// What the comparisons of one block found, bit i for its byte i.
template <typename TBits> struct TComparaisons
{
    // The block routines fill these fields by position, so their order is part of the contract:
    // two swapped fields would still compile.
    TBits pointVirgule;
    TBits barre;
    TBits moins;
    TBits point;
    TBits espace;
    TBits chiffre;
    TBits minuscule;
    TBits majuscule;
    TBits souligne;
};

// Each sort's mask of one block, from its comparisons: every set of instructions only compares.
template <typename TMasques, typename TBits>
void RangerBloc(TMasques& masques, qsizetype bloc, const TComparaisons<TBits>& trouve)
{
    using S = TSortesJournal;
    Ranger(masques[S::PointVirgule].data(), bloc, trouve.pointVirgule);
    Ranger(masques[S::Barre].data(), bloc, trouve.barre);
    Ranger(masques[S::Moins].data(), bloc, trouve.moins);
    Ranger(masques[S::Point].data(), bloc, trouve.point);
    Ranger(masques[S::Espace].data(), bloc, trouve.espace);
    Ranger(masques[S::Chiffre].data(), bloc, trouve.chiffre);
    const TBits chiffreOuMinuscule = trouve.chiffre | trouve.minuscule;
    // The cast undoes the promotion of 16-bit operands to int; without it Ranger would deduce int
    // and store four bytes for a block that owns two.
    Ranger(masques[S::CaractereDeCode].data(), bloc, TBits(chiffreOuMinuscule | trouve.souligne));
    Ranger(masques[S::LettreOuChiffre].data(), bloc, TBits(chiffreOuMinuscule | trouve.majuscule));
}

} // namespace

TSortesJournal::TJeu TSortesJournal::MeilleurJeu()
{
    // The static asks the processor on the first call only, widest set first.
    static const TJeu jeu = EstDisponible(TJeu::Avx512) ? TJeu::Avx512
                            : EstDisponible(TJeu::Avx2) ? TJeu::Avx2
                                                        : TJeu::Portable;
    return jeu;
}

bool TSortesJournal::EstDisponible(TJeu jeu)
{
    if (jeu == TJeu::Portable)
        return true;
#if defined(CARTILO_X86_64)
    // Also checks that the system saves the wide registers.
    __builtin_cpu_init();
    if (jeu == TJeu::Avx2)
        return __builtin_cpu_supports("avx2");
    // Both are needed: the byte comparisons giving a mask are BW instructions, the byte
    // compression a VBMI2 one.
    return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi2");
#else
    return false;
#endif
}

bool TSortesJournal::Calculer(QByteArrayView texte)
{
    return Calculer(texte, m_jeu);
}

bool TSortesJournal::Calculer(QByteArrayView texte, TJeu jeu)
{
    const qsizetype taille = texte.size();
    // Refused before any member changes, so the previous text's bytes and masks stay as they were.
    if (taille > TailleMax)
        return false;
    const qsizetype bloc = jeu == TJeu::Avx512 ? TailleBlocAvx512
                           : jeu == TJeu::Avx2 ? TailleBlocAvx2
                                               : TailleBloc;
    // Rounded up: 70 bytes make 5 blocks of 16 (80 covered), 3 of 32 (96) or 2 of 64 (128); an
    // empty text makes none.
    const qsizetype blocs = (taille + bloc - 1) / bloc;
    const qsizetype couverts = blocs * bloc;
    // An empty view may have no bytes at all to copy from.
    if (taille > 0)
        std::memcpy(m_octets.data(), texte.data(), std::size_t(taille));
    // The zeros wipe the previous text from the last block and from the Marge bytes that Octet may
    // read. A zero byte is of no sort, so padding sets no bit.
    std::memset(m_octets.data() + taille, 0, std::size_t(couverts + Marge - taille));
    // What a longer text left is cleared: a range ending the text reads into it.
    if (m_couverts > couverts)
        for (auto& masque : m_masques)
            std::memset(masque.data() + couverts / 8, 0, std::size_t((m_couverts - couverts) / 8));
    // The next call clears masks up to here if its text covers less, and ApresPointsVirgules stops
    // here.
    m_couverts = couverts;
    m_jeuDesMasques = jeu;
    // Until the Avx512 branch gives a count, -1 sends ApresPointsVirgules to the masks, so an
    // earlier text's positions are not reused.
    m_nombrePointsVirgules = -1;
    if (jeu == TJeu::Avx512)
        m_nombrePointsVirgules =
            calculerAvx512(m_octets.data(), blocs, m_masques, m_pointsVirgules);
    else if (jeu == TJeu::Avx2)
        calculerAvx2(m_octets.data(), blocs, m_masques);
    else
        calculerPortable(m_octets.data(), blocs, m_masques);
    return true;
}

void TSortesJournal::calculerPortable(const unsigned char* octets, qsizetype blocs,
                                      TMasques& masques)
{
    for (qsizetype bloc = 0; bloc < blocs; ++bloc) {
        TBloc o;
        std::memcpy(&o, octets + bloc * TailleBloc, sizeof o);
        const auto oui = [](TReponses reponses) { return quint16(Oui(reponses)); };
        // Below their first value, the differences wrap round to large ones.
        RangerBloc(masques, bloc,
                   TComparaisons<quint16>{
                       oui(o == ';'), oui(o == '|'), oui(o == '-'), oui(o == '.'), oui(o == ' '),
                       oui(TBloc(o - '0') <= Chiffres), oui(TBloc(o - 'a') <= Lettres),
                       oui(TBloc(o - 'A') <= Lettres), oui(o == '_')});
    }
}

#if defined(CARTILO_X86_64)
namespace {
// Bit i set when byte i is `c`.
CARTILO_AVX2 inline quint32 Egal256(__m256i o, char c)
{
    return quint32(_mm256_movemask_epi8(_mm256_cmpeq_epi8(o, _mm256_set1_epi8(c))));
}

// Bit i set when byte i is from `premier` to `premier + etendue`, its difference wrapping round
// below.
CARTILO_AVX2 inline quint32 Entre256(__m256i o, char premier, unsigned char etendue)
{
    // AVX2 has no unsigned byte `<=`, so min(ecart, etendue) == ecart stands for it. For digits,
    // '5' gives 5 and min(5, 9) is 5: yes; '/' wraps to 255 and ':' gives 10, both cut to 9: no.
    const __m256i ecart = _mm256_sub_epi8(o, _mm256_set1_epi8(premier));
    return quint32(_mm256_movemask_epi8(
        _mm256_cmpeq_epi8(_mm256_min_epu8(ecart, _mm256_set1_epi8(char(etendue))), ecart)));
}
} // namespace

CARTILO_AVX2 void TSortesJournal::calculerAvx2(const unsigned char* octets, qsizetype blocs,
                                               TMasques& masques)
{
    for (qsizetype bloc = 0; bloc < blocs; ++bloc) {
        __m256i o;
        std::memcpy(&o, octets + bloc * TailleBlocAvx2, sizeof o);
        RangerBloc(masques, bloc,
                   TComparaisons<quint32>{Egal256(o, ';'), Egal256(o, '|'), Egal256(o, '-'),
                                          Egal256(o, '.'), Egal256(o, ' '),
                                          Entre256(o, '0', Chiffres), Entre256(o, 'a', Lettres),
                                          Entre256(o, 'A', Lettres), Egal256(o, '_')});
    }
}

namespace {
// The positions of a block's bytes.
constexpr std::array<char, TailleBlocAvx512> PositionsBloc()
{
    std::array<char, TailleBlocAvx512> positions{};
    for (std::size_t i = 0; i < positions.size(); ++i)
        positions[i] = char(i);
    return positions;
}
constexpr std::array<char, TailleBlocAvx512> Positions = PositionsBloc();

// Bit i set when byte i is `c`.
CARTILO_AVX512 inline __mmask64 Egal512(__m512i o, char c)
{
    return _mm512_cmpeq_epi8_mask(o, _mm512_set1_epi8(c));
}

// Bit i set when byte i is from `premier` to `premier + etendue`.
CARTILO_AVX512 inline __mmask64 Entre512(__m512i o, char premier, unsigned char etendue)
{
    return _mm512_cmple_epu8_mask(_mm512_sub_epi8(o, _mm512_set1_epi8(premier)),
                                  _mm512_set1_epi8(char(etendue)));
}
} // namespace

CARTILO_AVX512 qsizetype TSortesJournal::calculerAvx512(const unsigned char* octets,
                                                        qsizetype blocs, TMasques& masques,
                                                        TPointsVirgules& pointsVirgules)
{
    __m512i positions;
    std::memcpy(&positions, Positions.data(), sizeof positions);
    qsizetype trouves = 0;
    for (qsizetype bloc = 0; bloc < blocs; ++bloc) {
        __m512i o;
        std::memcpy(&o, octets + bloc * TailleBlocAvx512, sizeof o);
        const __mmask64 pointVirgule = Egal512(o, ';');
        RangerBloc(masques, bloc,
                   TComparaisons<quint64>{pointVirgule, Egal512(o, '|'), Egal512(o, '-'),
                                          Egal512(o, '.'), Egal512(o, ' '),
                                          Entre512(o, '0', Chiffres), Entre512(o, 'a', Lettres),
                                          Entre512(o, 'A', Lettres), Egal512(o, '_')});
        // This block's ';' one after the other, its whole width written past the last.
        const __m512i ici = _mm512_maskz_compress_epi8(
            pointVirgule,
            _mm512_add_epi8(positions, _mm512_set1_epi8(char(bloc * TailleBlocAvx512))));
        // For ';' at bytes 2 and 5 of block 1, `ici` starts with 66 and 69. Only the entries
        // counted below are kept: the next block writes over the rest. Positions fit a byte
        // because the last one, at TailleMax, is 255.
        std::memcpy(pointsVirgules.data() + trouves, &ici, sizeof ici);
        trouves += __builtin_popcountll(pointVirgule);
    }
    return trouves;
}
#else
void TSortesJournal::calculerAvx2(const unsigned char* octets, qsizetype blocs, TMasques& masques)
{
    // Each 32-byte block is two of 16, so the same bytes are covered and the masks come out alike.
    calculerPortable(octets, blocs * (TailleBlocAvx2 / TailleBloc), masques);
}

qsizetype TSortesJournal::calculerAvx512(const unsigned char* octets, qsizetype blocs,
                                         TMasques& masques, TPointsVirgules& /*pointsVirgules*/)
{
    calculerPortable(octets, blocs * (TailleBlocAvx512 / TailleBloc), masques);
    return -1;
}
#endif

bool TSortesJournal::ApresPointsVirgules(qsizetype* apres, qsizetype nombre) const
{
    if (m_nombrePointsVirgules >= 0) {
        if (m_nombrePointsVirgules != nombre)
            return false;
        // A ';' at byte 255 gives 256, more than the stored type holds, hence the widening.
        for (qsizetype i = 0; i < nombre; ++i)
            apres[i] = qsizetype(m_pointsVirgules[std::size_t(i)]) + 1;
        return true;
    }
    qsizetype trouves = 0;
    // With 80 bytes covered, words 0 and 1 are read; the bits past byte 79 are zero, as Calculer
    // clears what a longer text left.
    for (qsizetype mot = 0; mot * BitsMot < m_couverts; ++mot) {
        // `bits &= bits - 1` drops the lowest set bit, so each turn handles one ';', in text
        // order, and __builtin_ctzll never gets 0, for which it is undefined. Bit 5 of word 1
        // gives 64 + 5 + 1 = 70.
        for (std::uint64_t bits = Mot(PointVirgule, std::size_t(mot)); bits != 0;
             bits &= bits - 1) {
            // Tested before the store, as one ';' too many would be written past the caller's
            // `nombre` entries.
            if (trouves == nombre)
                return false;
            apres[trouves++] = mot * BitsMot + __builtin_ctzll(bits) + 1;
        }
    }
    return trouves == nombre;
}
