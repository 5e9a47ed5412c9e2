// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the fuzz targets share: a property that must hold (a broken one aborts, which the fuzzer
// reports as a finding with the input that broke it) and a reader that cuts the fuzzer's bytes
// into the parts of one case, and whole-file reads and writes.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define EXIGER(condition)                                                                          \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "Property broken: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille);

// Reads the input front to back; past its end every read gives zeros or nothing.
class TEntree
{
public:
    TEntree(const uint8_t* donnees, size_t taille)
        : m_octets(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille))
    {
    }

    quint8 octet() { return m_position < m_octets.size() ? quint8(m_octets[m_position++]) : 0; }
    quint16 mot()
    {
        const quint8 bas = octet();
        return quint16(bas | (octet() << 8));
    }
    // A length (one byte, or two little-endian bytes when longueurMax is over 255), taken modulo
    // longueurMax + 1, then that many bytes.
    QByteArray morceau(int longueurMax)
    {
        constexpr int longueurSurUnOctet = 255;
        const int longueurLue = longueurMax > longueurSurUnOctet ? mot() : octet();
        const qsizetype longueur = longueurLue % (longueurMax + 1);
        QByteArray lu = m_octets.mid(m_position, longueur);
        m_position += lu.size();
        return lu;
    }
    QByteArray reste()
    {
        QByteArray lu = m_octets.mid(m_position);
        m_position = m_octets.size();
        return lu;
    }

private:
    QByteArray m_octets;
    qsizetype m_position = 0;
};

inline QByteArray lire(const QString& chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

inline void ecrire(const QString& chemin, const QByteArray& contenu)
{
    QFile fichier(chemin);
    EXIGER(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
    EXIGER(fichier.write(contenu) == contenu.size());
}
