// SPDX-License-Identifier: GPL-3.0-or-later
#include "IdentiteEleve.h"

#include "CodePage.h"
#include "FichierScores.h"

TFicheEleve FicheDe(const TIdentiteEleve& identite)
{
    TFicheEleve fiche;
    fiche.Nom = AnsiVersOem(identite.nom);
    fiche.Prenom = AnsiVersOem(identite.prenom);
    fiche.Classe = AnsiVersOem(identite.classe);
    return fiche;
}

TIdentiteEleve IdentiteDe(const TFicheEleve& fiche)
{
    return {OemVersAnsi(fiche.Nom), OemVersAnsi(fiche.Prenom), OemVersAnsi(fiche.Classe)};
}

TIdentiteEleve CommeDansLaFiche(const TIdentiteEleve& identite)
{
    return IdentiteDe(FicheDe(identite));
}

QString TexteIdentite(const TIdentiteEleve& identite)
{
    return QStringLiteral("%1 %2, %3").arg(identite.prenom, identite.nom, identite.classe);
}

QString RefusIdentite(const TIdentiteEleve& identite)
{
    if (identite.nom.trimmed().isEmpty() || identite.prenom.trimmed().isEmpty() ||
        identite.classe.trimmed().isEmpty())
        return QStringLiteral("Il faut remplir le nom, le prénom et la classe.");
    return {};
}

QString TexteConfirmationCorrection(const QString& code, const TIdentiteEleve& avant,
                                    const TIdentiteEleve& apres)
{
    QString texte = QStringLiteral("La fiche de l'élève au code %1 passera de\n« %2 »\nà\n« %3 ».")
                        .arg(code, TexteIdentite(avant), TexteIdentite(CommeDansLaFiche(apres)));
    if (CommeDansLaFiche(apres) != apres)
        texte += QStringLiteral("\nLa fiche ne garde que 20 lettres du nom et du prénom et 10 de "
                                "la classe.");
    return texte +
           QStringLiteral("\nSes résultats et son journal sont gardés. Corriger la fiche ?");
}

bool CorrigerEleve(const QString& dossier, const QString& code, const TIdentiteEleve& apres)
{
    return ModifierFiche(dossier, code, FicheDe(apres));
}
