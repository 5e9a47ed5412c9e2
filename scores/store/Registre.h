// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Enregistrements.h"

#include <QString>

// The pupil values shared for the whole run by the score keeper and its dialogs. The score keeper
// owns one and hands it to each dialog it creates.
struct TRegistre
{
    // The scores folder, without a trailing separator once looked up; empty until then.
    QString DossierScores;
    // The identified pupil's code (up to 8 characters); empty while nobody is identified.
    QString CodeEleve;
    // The identity last read or entered, in code page 850.
    TFicheEleve FicheEleve;
    // The working line used when a score is recorded.
    TLigneScore LigneScore;
};
