// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where each sort of byte of a journal line stands, as bitmasks worked out sixteen bytes at a
// time, 32 on a processor with AVX2 and 64 with AVX-512: bit i of a sort's mask is set when byte
// i is of that sort.
// Reading a line's fields from them takes no branch per byte, where a byte-by-byte reading
// mispredicts the end of nearly every field, which costs more than the bytes themselves.

#include <QByteArrayView>
#include <QtEndian>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <cstring>

class TSortesJournal
{
public:
    enum TSorte : std::uint8_t
    {
        PointVirgule,
        Barre,
        Moins,
        Point,
        Espace,
        Chiffre,
        // Codes of kinds of error: a-z, 0-9, _.
        CaractereDeCode,
        // Program and theme names: A-Z, a-z, 0-9.
        LettreOuChiffre,
        NombreSortes,
    };

    // The instructions the masks are worked out with; each gives the same masks.
    enum class TJeu : std::uint8_t
    {
        // SSE2 where there is, one byte at a time elsewhere.
        Portable,
        Avx2,
        // AVX-512 with its byte instructions (BW, VBMI2): the ';' are placed as the masks are
        // worked out.
        Avx512,
    };

    // The longest line worked out; a reader reads a longer one another way.
    static constexpr qsizetype TailleMax = 256;
    // The widest range Bits gives at once.
    static constexpr qsizetype BitsMax = 56;
    // The widest block of bytes worked out at once (AVX-512): a text is read whole blocks at a
    // time, which a text of TailleMax bytes fills.
    static constexpr qsizetype BlocMax = 64;
    static_assert(TailleMax % BlocMax == 0);

    // The fastest set this processor has.
    static TJeu MeilleurJeu();
    static bool EstDisponible(TJeu jeu);

    // Works out the masks of `texte`, with MeilleurJeu() or with `jeu`, which must be available;
    // false, with nothing worked out, for a text longer than TailleMax.
    bool Calculer(QByteArrayView texte);
    bool Calculer(QByteArrayView texte, TJeu jeu);

    // The bits of `sorte` for the `longueur` bytes from `debut`, bit 0 for byte `debut`;
    // longueur <= BitsMax and debut <= the text's size.
    std::uint64_t Bits(TSorte sorte, qsizetype debut, qsizetype longueur) const
    {
        const auto octet = std::size_t(debut);
        return (huitOctets(sorte, octet / 8) >> (octet % 8)) & Premiers(longueur);
    }

    // Word `mot` of the mask of `sorte`, bit 0 for byte 64 * mot; up to the word just past a text
    // of TailleMax bytes.
    std::uint64_t Mot(TSorte sorte, std::size_t mot) const
    {
        return huitOctets(sorte, mot * sizeof(std::uint64_t));
    }

    // The set the last masks were worked out with.
    TJeu Jeu() const { return m_jeuDesMasques; }

    // The position just after each ';', in order, into `apres`; false, having written nothing,
    // when there are not exactly `nombre` of them.
    bool ApresPointsVirgules(qsizetype* apres, qsizetype nombre) const;

    // The byte at `i`; 0 past the end of the text, up to Marge bytes after it.
    unsigned char Octet(qsizetype i) const { return m_octets[std::size_t(i)]; }

    // The `longueur` bits (< 64) from bit 0 set.
    static std::uint64_t Premiers(qsizetype longueur) { return (std::uint64_t(1) << longueur) - 1; }

    // The number of bits set, without a branch, on processors without an instruction for it.
    static int Compter(std::uint64_t bits)
    {
        constexpr std::uint64_t uns = 0x5555555555555555U;
        constexpr std::uint64_t deux = 0x3333333333333333U;
        constexpr std::uint64_t quatre = 0x0F0F0F0F0F0F0F0FU;
        constexpr std::uint64_t octets = 0x0101010101010101U;
        constexpr int versLeHaut = 56;
        bits -= (bits >> 1) & uns;
        bits = (bits & deux) + ((bits >> 2) & deux);
        bits = (bits + (bits >> 4)) & quatre;
        return int((bits * octets) >> versLeHaut);
    }

    static constexpr qsizetype Marge = 16;

private:
    // Each sort's mask as bytes, bit i of byte k for byte 8k + i of the text, and room for a
    // range that starts at the text's end.
    static constexpr std::size_t OctetsMasque = TailleMax / 8 + 8;
    using TMasques = std::array<std::array<unsigned char, OctetsMasque>, NombreSortes>;

    // Where each ';' is, and room for a block's worth written past the last one.
    using TPointsVirgules = std::array<std::uint8_t, TailleMax + BlocMax>;

    // The 64 bits of the mask of `sorte` from its byte `octet`, bit 0 the lowest.
    std::uint64_t huitOctets(TSorte sorte, std::size_t octet) const
    {
        std::uint64_t huit = 0;
        std::memcpy(&huit, m_masques[sorte].data() + octet, sizeof huit);
        return qFromLittleEndian(huit);
    }

    static void calculerPortable(const unsigned char* octets, qsizetype blocs, TMasques& masques);
    static void calculerAvx2(const unsigned char* octets, qsizetype blocs, TMasques& masques);
    // Returns the number of ';'.
    static qsizetype calculerAvx512(const unsigned char* octets, qsizetype blocs, TMasques& masques,
                                    TPointsVirgules& pointsVirgules);

    TJeu m_jeu = MeilleurJeu();
    TJeu m_jeuDesMasques = m_jeu;
    // The ';' of the text, when its masks were worked out with Avx512; else -1.
    qsizetype m_nombrePointsVirgules = -1;
    TPointsVirgules m_pointsVirgules{};
    // The bytes the masks cover: the text rounded up to whole blocks.
    qsizetype m_couverts = 0;
    // The text, then zeros: bytes are read a block at a time.
    alignas(32) std::array<unsigned char, TailleMax + Marge> m_octets{};
    TMasques m_masques{};
};
