// SPDX-License-Identifier: GPL-3.0-or-later
// Code page 850: every byte reads as one character and writes back as the same byte; any text
// writes as one byte per character, and those bytes read and write back unchanged.
#include "Propriete.h"

#include <QList>
#include <QString>
#include <scores/store/CodePage.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    const QByteArray octets(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));

    // The score files' bytes, as the screen shows them.
    const QString texte = OemVersAnsi(octets);
    EXIGER(texte.size() == octets.size());
    EXIGER(AnsiVersOem(texte) == octets);

    // The same bytes as a screen text typed by a pupil (UTF-8, any character).
    const QString tape = QString::fromUtf8(octets);
    const QByteArray ecrit = AnsiVersOem(tape);
    EXIGER(ecrit.size() == tape.normalized(QString::NormalizationForm_C).toUcs4().size());
    EXIGER(AnsiVersOem(OemVersAnsi(ecrit)) == ecrit);
    // What code page 850 holds comes back as it was typed; the rest becomes the substitute.
    const QString relu = OemVersAnsi(ecrit);
    const QList<uint> caracteres = tape.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> relus = relu.toUcs4();
    EXIGER(relus.size() == caracteres.size());
    for (qsizetype i = 0; i < caracteres.size(); ++i)
        EXIGER(relus[i] == caracteres[i] || ecrit[i] == octetDeSubstitution);
    return 0;
}
