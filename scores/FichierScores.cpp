// SPDX-License-Identifier: GPL-3.0-or-later
#include "FichierScores.h"

// Empties the names and class of a record being read, zeroes the tries and result of a line being
// looked up, and answers that no file was created and no lines or codes were found.
void LireFiche(const QString&, const QString&, TFicheEleve& fiche)
{
    fiche.Nom.vider();
    fiche.Prenom.vider();
    fiche.Classe.vider();
}

bool CreerFiche(const QString&, const QString&, const TFicheEleve&)
{
    return false;
}

void ChercherLigne(const QString&, const QString&, TLigneScore& ligne, TFicheEleve&)
{
    ligne.NbEssais = 0;
    ligne.Resultat = 0;
}

void EcrireLigne(const QString&, const QString&, const TLigneScore&) {}

std::optional<QList<TLigneScore>> LireLignes(const QString&, const QString&)
{
    return std::nullopt;
}

QStringList ListerCodes(const QString&)
{
    return {};
}
