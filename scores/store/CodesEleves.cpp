// SPDX-License-Identifier: GPL-3.0-or-later
#include "CodesEleves.h"

#include <algorithm>

namespace {
// Turns a pupil's code into file names and picks the spelling to open. CodeCoupe brings a code
// within the length that EstCodeEleve accepts. NomAtteint strips the extension from a listed name
// and hands the rest to NomsUsuels to rebuild the candidates.
bool EstLettreOuChiffreAscii(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}
} // namespace

QString CodeCoupe(const QString& code)
{
    return code.left(LongueurMaxCode);
}

bool EstCodeEleve(QStringView code)
{
    // The empty test is needed because all_of is true on an empty range.
    return !code.isEmpty() && code.size() <= LongueurMaxCode &&
           std::all_of(code.begin(), code.end(), EstLettreOuChiffreAscii);
}

QString CleEleve(const QString& code)
{
    return code.toUpper();
}

QStringList NomsUsuels(const QString& code, const QString& extension)
{
    const QString majuscules = code.toUpper();
    const QString minuscules = code.toLower();
    const QString extensionMinuscules = extension.toLower();
    const QString extensionMajuscules = extension.toUpper();
    return {majuscules + extensionMinuscules, majuscules + extensionMajuscules,
            minuscules + extensionMinuscules, minuscules + extensionMajuscules};
}

QString NomAtteint(const QStringList& noms, const QString& extension)
{
    Q_ASSERT(!noms.isEmpty());
    const QString& un = noms.first();
    // Any listed name can serve as the seed, since case is folded away: "Ab1.sco" gives AB1.sco,
    // AB1.SCO, ab1.sco, ab1.SCO.
    for (const QString& usuel : NomsUsuels(un.chopped(extension.size()), extension))
        if (noms.contains(usuel))
            return usuel;
    // Code unit order puts capitals first: "Ab1.sco" wins over "aB1.sco".
    return *std::min_element(noms.begin(), noms.end());
}
