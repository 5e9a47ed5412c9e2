// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The class options a teacher sets for Cartilo, in the section [Cartilo] of the family's ini
// files (quorvel.ini, where the scores folder is set) and in the class file of the scores folder
// (ReglagesClasse.h). Each key is taken from the account's quorvel.ini, else from the class file,
// else from the system-wide quorvel.ini, else it has its default.

#include "ReglagesClasse.h"

#include <QString>

// Where a setting in force comes from.
enum class TSourceReglage
{
    Compte,
    Classe,
    Systeme,
    Defaut,
};

struct TReglagesCartilo
{
    // Coach=1: a plain sentence after each wrong try, and the right point shown at a skip. In a
    // quorvel.ini any other value leaves it off.
    bool coaching = false;
    // Niveau=1 to 4: the level list's first choice when the command line gives no level.
    int niveau = 4;
    // Mode=lire: "Lire depuis la carte" chosen first rather than "Marquer sur la carte".
    bool lecture = false;
    TSourceReglage sourceCoaching = TSourceReglage::Defaut;
    TSourceReglage sourceNiveau = TSourceReglage::Defaut;
    TSourceReglage sourceMode = TSourceReglage::Defaut;
};

// The section [Cartilo] of one quorvel.ini file alone; a file that is missing or unreadable sets
// nothing, nor does an empty key, a level out of 1..4 or a mode other than marquer or lire.
TValeursCartilo LireValeursIni(const QString& chemin);

// Each key from the first source that sets it, in this order.
TReglagesCartilo CombinerReglages(const TValeursCartilo& compte, const TValeursCartilo& classe,
                                  const TValeursCartilo& systeme);

// The options in force with the class file of `dossierScores` (none when empty).
TReglagesCartilo LireReglagesCartilo(const QString& dossierScores);

// The options in force now, with the class file of the scores folder the ini files name.
TReglagesCartilo LireReglagesCartilo();
