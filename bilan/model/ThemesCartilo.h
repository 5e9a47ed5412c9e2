// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The eight themes Cartilo writes to score lines: marking mode at levels 1 to 4 («CARTI1» ...),
// then reading mode («CARTI1Lu» ...), all under the program name «CARTILO».

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <array>

constexpr int NombreThemesCartilo = 8;
constexpr int NombreNiveaux = 4;
// A run passes from this score on.
constexpr int NoteDeReussite = 76;

struct TThemeCartilo
{
    QByteArray code;
    int niveau;
    bool lecture;
};

const std::array<TThemeCartilo, NombreThemesCartilo>& ThemesCartilo();

// The name Cartilo writes in the program field of its score lines.
QByteArray ProgrammeCartilo();

// The theme's position in ThemesCartilo(), or -1 for a line that is not one of Cartilo's eight.
int IndexThemeCartilo(const QByteArray& theme, const QByteArray& programme);
// Same for a journal, which holds Cartilo's runs only.
int IndexThemeCartilo(QStringView theme);

// «Marquer 1», «Lire 4»: column headers and chart legends.
QString LibelleCourtTheme(int index);
// «Marquer sur la carte, niveau 1 (CARTI1)»: tooltips and the printed report.
QString LibelleLongTheme(int index);

// The sign beside a result: below the pass mark or not, so that colour is never the only cue.
QString SigneResultat(int resultat);
