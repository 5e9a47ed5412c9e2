// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two records of a score file, byte for byte as the family's programs share them.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <array>

// A length byte followed by Capacite bytes, of which the first `length` are the text. Longer
// texts are cut to the capacity; a length byte above the capacity is read as the capacity.
template <int Capacite> class TTexteFixe
{
public:
    static constexpr int capacite = Capacite;
    static constexpr int taille = 1 + Capacite;

    TTexteFixe() = default;
    TTexteFixe(const QByteArray& octets) { Affecter(octets); }

    // Stores the first Capacite bytes of the text; the bytes after it are cleared.
    void Affecter(const QByteArray& octets)
    {
        m_longueur = static_cast<quint8>(std::min<qsizetype>(octets.size(), Capacite));
        m_octets.fill('\0');
        std::copy_n(octets.constData(), m_longueur, m_octets.begin());
    }
    TTexteFixe& operator=(const QByteArray& octets)
    {
        Affecter(octets);
        return *this;
    }

    QByteArray Octets() const { return QByteArray(m_octets.data(), m_longueur); }
    // The text without a copy, valid while the field lives.
    QByteArrayView Vue() const { return QByteArrayView(m_octets.data(), m_longueur); }
    int Longueur() const { return m_longueur; }
    bool EstVide() const { return m_longueur == 0; }
    // Empties the text and leaves the bytes after it as they were.
    void Vider() { m_longueur = 0; }

    // Reads the field from `taille` bytes; the bytes after the text are kept as they are.
    void LireOctets(const char* donnees)
    {
        m_longueur = std::min<quint8>(static_cast<quint8>(donnees[0]), Capacite);
        std::copy_n(donnees + 1, Capacite, m_octets.begin());
    }
    void EcrireOctets(char* donnees) const
    {
        donnees[0] = static_cast<char>(m_longueur);
        std::copy_n(m_octets.begin(), Capacite, donnees + 1);
    }

    // Whether the length byte of the field stored at `donnees` is within the capacity; the family's
    // programs never write one above it.
    static bool EstLisible(const char* donnees) { return quint8(donnees[0]) <= Capacite; }

    // Whether the field stored at `donnees` (`taille` bytes) holds the same text.
    bool MemeTexteQue(const char* donnees) const
    {
        const int longueur = std::min<quint8>(static_cast<quint8>(donnees[0]), Capacite);
        return longueur == m_longueur &&
               std::equal(donnees + 1, donnees + 1 + longueur, m_octets.begin());
    }

    // Texts compare by their characters only, never by the bytes after them.
    bool operator==(const TTexteFixe& autre) const
    {
        return m_longueur == autre.m_longueur &&
               std::equal(m_octets.begin(), m_octets.begin() + m_longueur, autre.m_octets.begin());
    }
    bool operator!=(const TTexteFixe& autre) const { return !(*this == autre); }

private:
    quint8 m_longueur = 0;
    std::array<char, Capacite> m_octets{};
};

// The pupil's identity, texts in code page 850 (53 bytes on disk).
struct TFicheEleve
{
    static constexpr int taille = 53;

    TTexteFixe<20> Nom;
    TTexteFixe<20> Prenom;
    TTexteFixe<10> Classe;

    QByteArray VersOctets() const;
    // `octets` holds at least `taille` bytes.
    static TFicheEleve DepuisOctets(const QByteArray& octets);
    // Whether the `taille` bytes of an identity as stored have every length within its field.
    static bool EstLisible(const char* octets);
};

// One score line: the pair (Theme, Programme) and its counts (22 bytes on disk, little-endian).
struct TLigneScore
{
    static constexpr int taille = 22;

    TTexteFixe<8> Theme;
    TTexteFixe<8> Programme;
    quint16 NbEssais = 0;
    quint16 Resultat = 0;

    // A line with the first 8 characters of theme and program (code page 850) and zero counts.
    static TLigneScore Pour(const QString& theme, const QString& programme);

    // Exact, case-sensitive comparison of the pair; the counts do not matter.
    bool MemePaire(const TLigneScore& autre) const;
    // The same, against the `taille` bytes of a line as stored, without decoding them.
    bool MemePaire(const char* octets) const;

    QByteArray VersOctets() const;
    // `octets` holds at least `taille` bytes.
    static TLigneScore DepuisOctets(const QByteArray& octets);
    // Reads `taille` bytes.
    static TLigneScore DepuisOctets(const char* octets);
    // Whether the `taille` bytes of a line as stored have both lengths within their fields.
    static bool EstLisible(const char* octets);
};
