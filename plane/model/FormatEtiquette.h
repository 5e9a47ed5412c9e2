// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The text of the graduation labels. A pattern has a section for values from zero up and one for
// negative values, split by ';'. In a section '0' is a required digit, '#' an optional one, '.'
// the place of the decimal separator; any other character before or after them is copied.
namespace FormatEtiquette {

// The pattern for a graduation step: fixed decimals below 1, up to two optional ones from 1 up.
QString Motif(double pas);

// The value written through the pattern, rounded halves away from zero to the pattern's decimals,
// with the given decimal separator.
QString Formater(double valeur, const QString& motif, const QString& separateur);

} // namespace FormatEtiquette
