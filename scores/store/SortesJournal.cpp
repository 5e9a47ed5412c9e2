// SPDX-License-Identifier: GPL-3.0-or-later
#include "SortesJournal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
constexpr qsizetype TailleBloc = 16;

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
    unsigned bits = 0;
    for (int i = 0; i < TailleBloc; ++i)
        bits |= unsigned(reponses[i] & 1) << i;
    return bits;
#endif
}

constexpr unsigned char Lettres = 'z' - 'a';
constexpr unsigned char Chiffres = '9' - '0';

void Ranger(unsigned char* masque, qsizetype bloc, unsigned bits)
{
    const quint16 petit = qToLittleEndian(quint16(bits));
    std::memcpy(masque + bloc * 2, &petit, sizeof petit);
}
} // namespace

bool TSortesJournal::Calculer(QByteArrayView texte)
{
    const qsizetype taille = texte.size();
    if (taille > TailleMax)
        return false;
    const qsizetype blocs = (taille + TailleBloc - 1) / TailleBloc;
    // An empty view may have no bytes at all to copy from.
    if (taille > 0)
        std::memcpy(m_octets.data(), texte.data(), std::size_t(taille));
    std::memset(m_octets.data() + taille, 0, std::size_t(blocs * TailleBloc + Marge - taille));
    // The blocks a longer text left are cleared: a range ending the text reads into them.
    for (qsizetype bloc = blocs; bloc < m_blocs; ++bloc)
        for (auto& masque : m_masques)
            Ranger(masque.data(), bloc, 0);
    m_blocs = blocs;
    for (qsizetype bloc = 0; bloc < blocs; ++bloc) {
        TBloc o;
        std::memcpy(&o, m_octets.data() + bloc * TailleBloc, sizeof o);
        // Below their first value, the differences wrap round to large ones.
        const TReponses chiffre = TBloc(o - '0') <= Chiffres;
        Ranger(m_masques[PointVirgule].data(), bloc, Oui(o == ';'));
        Ranger(m_masques[Barre].data(), bloc, Oui(o == '|'));
        Ranger(m_masques[Moins].data(), bloc, Oui(o == '-'));
        Ranger(m_masques[Point].data(), bloc, Oui(o == '.'));
        Ranger(m_masques[Espace].data(), bloc, Oui(o == ' '));
        Ranger(m_masques[Chiffre].data(), bloc, Oui(chiffre));
        Ranger(m_masques[CaractereDeCode].data(), bloc,
               Oui(chiffre | (TBloc(o - 'a') <= Lettres) | (o == '_')));
    }
    return true;
}

bool TSortesJournal::ApresPointsVirgules(qsizetype* apres, qsizetype nombre) const
{
    qsizetype trouves = 0;
    const unsigned char* const masque = m_masques[PointVirgule].data();
    for (qsizetype mot = 0; mot * 4 < m_blocs; ++mot) {
        std::uint64_t huit = 0;
        std::memcpy(&huit, masque + mot * 8, sizeof huit);
        for (std::uint64_t bits = qFromLittleEndian(huit); bits != 0; bits &= bits - 1) {
            if (trouves == nombre)
                return false;
            apres[trouves++] = mot * 64 + __builtin_ctzll(bits) + 1;
        }
    }
    return trouves == nombre;
}
