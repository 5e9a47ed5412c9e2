// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The facts of a run that the class overview shows: the pass mark, and the eight themes Cartilo
// writes to score lines and journals, marking mode at levels 1 to 4 («CARTI1» ...), then reading
// mode («CARTI1Lu» ...).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <array>

constexpr int NombreNiveaux = 4;
constexpr int NombreThemesCartilo = 2 * NombreNiveaux;
// A run passes from this score on.
constexpr int NoteDeReussite = 76;

struct TThemeCartilo
{
    QByteArray code;
    int niveau = 0;
    bool lecture = false;
};

// The theme of a run: «CARTI», the level, and «Lu» in reading mode («CARTI0» for a level 0).
QString IdentifiantTheme(int niveau, bool lecture);

const std::array<TThemeCartilo, NombreThemesCartilo>& ThemesCartilo();

// The theme's position in ThemesCartilo(), or -1 for any other text.
int IndexThemeCartilo(QStringView theme);
int IndexThemeCartilo(QByteArrayView theme);

// «Marquer 1», «Lire 4»: column headers and chart legends.
QString LibelleCourtTheme(int index);
// «Marquer sur la carte», «Lire depuis la carte»: the theme's mode, without its level.
QString LibelleModeTheme(int index);
// «Marquer sur la carte, niveau 1 (CARTI1)»: tooltips and the printed report.
QString LibelleLongTheme(int index);
