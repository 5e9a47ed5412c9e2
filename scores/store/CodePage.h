// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Conversions between screen text and the code page 850 bytes of the score files: one byte per
// character, so the length never changes.

#include "Enregistrements.h"

#include <QByteArray>
#include <QString>

// A character that code page 850 cannot hold becomes this byte.
constexpr char octetDeSubstitution = '?';

QByteArray AnsiVersOem(const QString& texte);
QString OemVersAnsi(const QByteArray& texte);

template <int Capacite> QString OemVersAnsi(const TTexteFixe<Capacite>& texte)
{
    return OemVersAnsi(texte.Octets());
}
