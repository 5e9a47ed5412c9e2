// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThemesCartilo.h"

#include <algorithm>

namespace {
// Converts themes between a text code, a level with a mode, and an index. Indexes 0 to 3 are
// marking mode at levels 1 to 4, and 4 to 7 are reading mode; the table and indexDe both rely on
// this layout. The lookup parses the text without consulting the table, so a change of format must
// be made in IdentifiantTheme and indexDe together.
const QLatin1String PrefixeIdentifiant("CARTI");
const QLatin1String SuffixeLecture("Lu");

// The two overloads let the same templates parse both UTF-16 and byte views.
char16_t unite(QChar c)
{
    return c.unicode();
}

char16_t unite(char c)
{
    // Going through uchar keeps a byte above 127 from being sign-extended where char is signed.
    return char16_t(uchar(c));
}

// Whether `texte` holds `attendu` from `debut`.
template <typename TVue> bool contientA(TVue texte, qsizetype debut, QLatin1String attendu)
{
    for (qsizetype i = 0; i < attendu.size(); ++i)
        if (unite(texte[debut + i]) != attendu[i].unicode())
            return false;
    return true;
}

// Read as «CARTI», a level digit and «Lu» or nothing, the way IdentifiantTheme writes it: every
// journal line and score line is looked up.
template <typename TVue> int indexDe(TVue theme)
{
    const qsizetype longueurMarquer = PrefixeIdentifiant.size() + 1;
    const bool lecture = theme.size() == longueurMarquer + SuffixeLecture.size();
    // The size is checked first because contientA and the digit read below index the text without
    // testing its bounds.
    if ((theme.size() != longueurMarquer && !lecture) || !contientA(theme, 0, PrefixeIdentifiant) ||
        (lecture && !contientA(theme, longueurMarquer, SuffixeLecture)))
        return -1;
    const int niveau = int(unite(theme[PrefixeIdentifiant.size()])) - '0';
    if (niveau < 1 || niveau > NombreNiveaux)
        return -1;
    // «CARTI3Lu» gives 3 - 1 + 4 = 6.
    return niveau - 1 + (lecture ? NombreNiveaux : 0);
}
} // namespace

QString IdentifiantTheme(int niveau, bool lecture)
{
    QString identifiant = PrefixeIdentifiant + QString::number(niveau);
    if (lecture)
        identifiant += SuffixeLecture;
    return identifiant;
}

const std::array<TThemeCartilo, NombreThemesCartilo>& ThemesCartilo()
{
    // Built once, on the first call, and then shared by reference.
    static const std::array<TThemeCartilo, NombreThemesCartilo> themes = [] {
        std::array<TThemeCartilo, NombreThemesCartilo> table;
        for (int i = 0; i < NombreThemesCartilo; ++i) {
            // Index 5 gives level 5 % 4 + 1 = 2 in reading mode, so «CARTI2Lu».
            const int niveau = i % NombreNiveaux + 1;
            const bool lecture = i >= NombreNiveaux;
            table[std::size_t(i)] = {IdentifiantTheme(niveau, lecture).toLatin1(), niveau, lecture};
        }
        return table;
    }();
    return themes;
}

int IndexThemeCartilo(QStringView theme)
{
    return indexDe(theme);
}

int IndexThemeCartilo(QByteArrayView theme)
{
    return indexDe(theme);
}

QString LibelleCourtTheme(int index)
{
    // at() throws for an index outside the table, so a -1 from IndexThemeCartilo must be handled
    // before asking for a label.
    const TThemeCartilo& theme = ThemesCartilo().at(std::size_t(index));
    return (theme.lecture ? QStringLiteral("Lire %1") : QStringLiteral("Marquer %1"))
        .arg(theme.niveau);
}

QString LibelleModeTheme(int index)
{
    return ThemesCartilo().at(std::size_t(index)).lecture ? QStringLiteral("Lire depuis la carte")
                                                          : QStringLiteral("Marquer sur la carte");
}

QString LibelleLongTheme(int index)
{
    const TThemeCartilo& theme = ThemesCartilo().at(std::size_t(index));
    return QStringLiteral("%1, niveau %2 (%3)")
        .arg(LibelleModeTheme(index))
        .arg(theme.niveau)
        .arg(QString::fromLatin1(theme.code));
}
