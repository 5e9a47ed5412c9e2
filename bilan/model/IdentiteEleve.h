// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A pupil's surname, first name and class as the screen shows them, and as the score file keeps
// them (code page 850, cut to 20, 20 and 10 characters); correcting them in the pupil's file.

#include <QList>
#include <QString>
#include <scores/store/Enregistrements.h>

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

enum class TCorrection
{
    Faite,
    // The pupil has no file any more.
    Absente,
    // The file's identity is no longer the one the teacher saw: it is left as it is.
    ChangeeEntreTemps,
};

// Writes the corrected identity into the pupil's file through the store, where it still holds
// `avant` (score lines and journal kept).
TCorrection CorrigerEleve(const QString& dossier, const QString& code, const TIdentiteEleve& avant,
                          const TIdentiteEleve& apres);

// A pupil of the folder and its identity.
struct TEleveIdentifie
{
    QString code;
    TIdentiteEleve identite;
};

// The pupils whose class is exactly `classe` (so that «cm1» can become «CM1»).
QList<TEleveIdentifie> ElevesDeLaClasse(const QList<TEleveIdentifie>& eleves,
                                        const QString& classe);

// The question asked before a class is renamed, naming its pupils.
QString TexteConfirmationClasse(const QString& ancienne, const QString& nouvelle,
                                const QList<TEleveIdentifie>& eleves);

// Gives `nouvelle` as class to each of `eleves` whose file still has `ancienne`; the pupils left
// as they were (no file any more, class changed meanwhile).
QList<TEleveIdentifie> RenommerClasse(const QString& dossier, const QList<TEleveIdentifie>& eleves,
                                      const QString& ancienne, const QString& nouvelle);
