// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>
#include <optional>

// Numbers as the pupil reads and types them: the digits and signs of the C locale, with the
// decimal separator of the default QLocale (a comma under French settings).

// The locale the program's numbers follow, given the user's: that locale, or French where none
// is set (the C or POSIX locale of a fresh machine), since the program is written in French.
QLocale LocaleDesNombres(const QLocale& utilisateur);

// Makes LocaleDesNombres of the user's locale the default one, for every number of the program.
void ChoisirLocaleDesNombres();

// Shortest general form with up to 15 significant digits: «2,5», «-6», «0».
QString EcrireNombre(double valeur);

// A pair as the exercise writes it: «( 2,5 ; -6 )».
QString TexteCouple(double x, double y);

// Spaces around, an optional sign, digits with at most one decimal separator, an optional
// exponent ("e" or "E", optional sign, digits). Anything else, and a value out of the range of
// a double, gives nothing.
std::optional<double> LireNombre(const QString& texte);
