// SPDX-License-Identifier: GPL-3.0-or-later
#include "CodePage.h"

// Converts text to and from Latin-1, one byte per character.
QByteArray AnsiVersOem(const QString& texte)
{
    return texte.toLatin1();
}

QString OemVersAnsi(const QByteArray& texte)
{
    return QString::fromLatin1(texte);
}
