// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThemesCartilo.h"

#include <algorithm>

namespace {
// Translates between theme codes, their positions 0 to 7 and the labels shown for them. The table
// in ThemesCartilo() sets the order, and positions in it are what the lookups return and the label
// functions take. Score lines are found by searching the table once the program name matches,
// while journal themes are computed from their characters, so the two ways agree only as long as
// the table keeps its order.
const QString SigneEchec = QStringLiteral("✘");
const QString SigneReussite = QStringLiteral("✔");

template <typename TEgal> int indexOu(TEgal egal)
{
    const auto& themes = ThemesCartilo();
    const auto trouve = std::find_if(themes.begin(), themes.end(), egal);
    return trouve == themes.end() ? -1 : int(trouve - themes.begin());
}
} // namespace

const std::array<TThemeCartilo, NombreThemesCartilo>& ThemesCartilo()
{
    // Marking levels 1 to 4 come first, then reading levels 1 to 4: the journal lookup computes
    // positions from this order without reading the table.
    static const std::array<TThemeCartilo, NombreThemesCartilo> themes = {{
        {"CARTI1", 1, false},
        {"CARTI2", 2, false},
        {"CARTI3", 3, false},
        {"CARTI4", 4, false},
        {"CARTI1Lu", 1, true},
        {"CARTI2Lu", 2, true},
        {"CARTI3Lu", 3, true},
        {"CARTI4Lu", 4, true},
    }};
    return themes;
}

QByteArray ProgrammeCartilo()
{
    return QByteArrayLiteral("CARTILO");
}

int IndexThemeCartilo(QStringView theme)
{
    // Read as «CARTI», a level digit and «Lu» or nothing: every journal line is looked up.
    static const QLatin1String prefixe("CARTI");
    static const QLatin1String suffixeLecture("Lu");
    const qsizetype longueurMarquer = prefixe.size() + 1;
    // Only lengths 6 and 8 go on, so the level character read below is there.
    if ((theme.size() != longueurMarquer &&
         theme.size() != longueurMarquer + suffixeLecture.size()) ||
        !theme.startsWith(prefixe))
        return -1;
    // A character that is not a digit gives -1, which the range test rejects too.
    const int niveau = theme[prefixe.size()].digitValue();
    if (niveau < 1 || niveau > NombreNiveaux)
        return -1;
    const bool lecture = theme.size() > longueurMarquer;
    if (lecture && theme.mid(longueurMarquer) != suffixeLecture)
        return -1;
    // «CARTI3» gives 3 - 1 = 2 and «CARTI3Lu» gives 3 - 1 + 4 = 6, their places in the table.
    return niveau - 1 + (lecture ? NombreNiveaux : 0);
}

int IndexThemeCartilo(const QByteArray& theme, const QByteArray& programme)
{
    if (programme != ProgrammeCartilo())
        return -1;
    return indexOu([&theme](const TThemeCartilo& t) { return theme == t.code; });
}

QString LibelleCourtTheme(int index)
{
    // at() throws on a position out of range, so the -1 of a failed lookup must be tested before
    // asking for a label.
    const TThemeCartilo& theme = ThemesCartilo().at(index);
    return (theme.lecture ? QStringLiteral("Lire %1") : QStringLiteral("Marquer %1"))
        .arg(theme.niveau);
}

QString LibelleLongTheme(int index)
{
    const TThemeCartilo& theme = ThemesCartilo().at(index);
    return (theme.lecture ? QStringLiteral("Lire depuis la carte, niveau %1 (%2)")
                          : QStringLiteral("Marquer sur la carte, niveau %1 (%2)"))
        .arg(theme.niveau)
        .arg(QString::fromLatin1(theme.code));
}

QString SigneResultat(int resultat)
{
    return resultat < NoteDeReussite ? SigneEchec : SigneReussite;
}
