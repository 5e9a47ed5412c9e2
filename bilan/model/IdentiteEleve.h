// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A pupil's surname, first name and class as the screen shows them, and as the score file keeps
// them (code page 850, cut to 20, 20 and 10 characters); correcting them in the pupil's file.

#include "Enregistrements.h"

#include <QString>

struct TIdentiteEleve
{
    QString nom;
    QString prenom;
    QString classe;

    bool operator==(const TIdentiteEleve& autre) const
    {
        return nom == autre.nom && prenom == autre.prenom && classe == autre.classe;
    }
    bool operator!=(const TIdentiteEleve& autre) const { return !(*this == autre); }
};

// The identity record of these texts: code page 850, each cut to its field.
TFicheEleve FicheDe(const TIdentiteEleve& identite);
// The texts of an identity record.
TIdentiteEleve IdentiteDe(const TFicheEleve& fiche);
// The texts as the score file will keep them.
TIdentiteEleve CommeDansLaFiche(const TIdentiteEleve& identite);

// «Jean DUPONT, CM1».
QString TexteIdentite(const TIdentiteEleve& identite);

// Why these texts cannot be the pupil's, or empty: each must hold a character that is not a space.
QString RefusIdentite(const TIdentiteEleve& identite);

// The question asked before a correction, naming what will change and what is kept.
QString TexteConfirmationCorrection(const QString& code, const TIdentiteEleve& avant,
                                    const TIdentiteEleve& apres);

// Writes the corrected identity into the pupil's file through the store (score lines and journal
// kept). False when the pupil has no file any more.
bool CorrigerEleve(const QString& dossier, const QString& code, const TIdentiteEleve& apres);
