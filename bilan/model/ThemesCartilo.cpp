// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThemesCartilo.h"

#include <algorithm>

namespace {
const QString SigneEchec = QStringLiteral("✘");
const QString SigneReussite = QStringLiteral("✔");
} // namespace

const std::array<TThemeCartilo, NombreThemesCartilo>& ThemesCartilo()
{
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

int IndexThemeCartilo(const QByteArray& theme)
{
    const auto& themes = ThemesCartilo();
    const auto trouve = std::find_if(themes.begin(), themes.end(),
                                     [&theme](const TThemeCartilo& t) { return t.code == theme; });
    return trouve == themes.end() ? -1 : int(trouve - themes.begin());
}

int IndexThemeCartilo(const QByteArray& theme, const QByteArray& programme)
{
    return programme == ProgrammeCartilo() ? IndexThemeCartilo(theme) : -1;
}

QString LibelleCourtTheme(int index)
{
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
