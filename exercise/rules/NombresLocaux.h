// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

// Numbers as the pupil reads and types them: the digits and signs of the C locale, with the
// decimal separator of the default QLocale (a comma under French settings).

// Shortest general form with up to 15 significant digits: «2,5», «-6», «0».
QString EcrireNombre(double valeur);

// A pair as the exercise writes it: «( 2,5 ; -6 )».
QString TexteCouple(double x, double y);

// Spaces around, an optional sign, digits with at most one decimal separator, an optional
// exponent ("e" or "E", optional sign, digits). Anything else, and a value out of the range of
// a double, gives nothing.
std::optional<double> LireNombre(const QString& texte);
