// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The options cartilo answers before it opens a window, so without a display: its usage text,
// its version and the installation check. Every other command line (/N, /-N, CODE, CODE.SCO, .CFG)
// goes to the exercise unchanged. A new option is one more name in the table of OptionsFront.cpp
// and one more case.

#include <QString>
#include <QStringList>

enum class TOptionFront
{
    Aucune, // start the exercise with the command line as it is
    Aide,
    Version,
    Verifier, // the installation check, on standard output
};

// The first front option among `arguments` (without the program's name), else Aucune.
TOptionFront AnalyserOptionsFront(const QStringList& arguments);

// cartilo's usage text, in French; its manual page is made from it.
QString TexteAideCartilo();

// "<programme> <version>\n", the project's version.
QString TexteVersion(const QString& programme);

// What cartilo writes on standard output for `option` (Aide or Version).
QString ReponseOptionFront(TOptionFront option);
