// SPDX-License-Identifier: GPL-3.0-or-later
#include "IdentiteEleve.h"

#include <QStringList>
#include <scores/store/CodePage.h>
#include <scores/store/FichierScores.h>

// Converts a pupil's identity between screen text and the score file's record, and corrects it for
// one pupil or a whole class. Passing a text through the record and back shows what the file will
// keep, and the confirmation questions use this to announce the real outcome. Both corrections go
// through ModifierFiche with a callback that first compares the file with what the caller last
// saw, and returns false to leave it alone when they differ.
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
    // Only the test trims: the texts themselves keep their outer spaces.
    if (identite.nom.trimmed().isEmpty() || identite.prenom.trimmed().isEmpty() ||
        identite.classe.trimmed().isEmpty())
        return QStringLiteral("Il faut remplir le nom, le prénom et la classe.");
    return {};
}

QString TexteConfirmationCorrection(const QString& code, const TIdentiteEleve& avant,
                                    const TIdentiteEleve& apres)
{
    // The new identity is shown as it will be stored: a surname of 25 letters appears here with
    // 20.
    QString texte = QStringLiteral("La fiche de l'élève au code %1 passera de\n« %2 »\nà\n« %3 ».")
                        .arg(code, TexteIdentite(avant), TexteIdentite(CommeDansLaFiche(apres)));
    // Any difference after the trip through the record brings the notice, so a teacher knows
    // before agreeing that the text typed will not be kept whole.
    if (CommeDansLaFiche(apres) != apres)
        texte += QStringLiteral("\nLa fiche ne garde que 20 lettres du nom et du prénom et 10 de "
                                "la classe.");
    return texte +
           QStringLiteral("\nSes résultats et son journal sont gardés. Corriger la fiche ?");
}

TCorrection CorrigerEleve(const QString& dossier, const QString& code, const TIdentiteEleve& avant,
                          const TIdentiteEleve& apres)
{
    // Set only from inside the callback, so it stays false when no record was handed over. That is
    // how a missing file is told apart from a refused change.
    bool present = false;
    const bool ecrite = ModifierFiche(dossier, code, [&](TFicheEleve& fiche) {
        present = true;
        // Compared with the record as it is now, before anything is replaced, so a change made
        // since the screen was filled is not overwritten.
        if (IdentiteDe(fiche) != avant)
            return false;
        fiche = FicheDe(apres);
        return true;
    });
    if (ecrite)
        return TCorrection::Faite;
    return present ? TCorrection::ChangeeEntreTemps : TCorrection::Absente;
}

QList<TEleveIdentifie> ElevesDeLaClasse(const QList<TEleveIdentifie>& eleves, const QString& classe)
{
    QList<TEleveIdentifie> dans;
    // Compared exactly, case and accents included, unlike the name search.
    for (const TEleveIdentifie& eleve : eleves)
        if (eleve.identite.classe == classe)
            dans << eleve;
    return dans;
}

QString TexteConfirmationClasse(const QString& ancienne, const QString& nouvelle,
                                const QList<TEleveIdentifie>& eleves)
{
    QStringList noms;
    for (const TEleveIdentifie& eleve : eleves)
        noms << QStringLiteral("%1 %2 (%3)")
                    .arg(eleve.identite.prenom, eleve.identite.nom, eleve.code);
    // Only the class matters in the trip through the record, so the two names are left empty. A
    // new class of more than 10 characters is shown already cut.
    return QStringLiteral("La classe « %1 » deviendra « %2 » pour %3 élève(s) :\n%4\nLeurs "
                          "résultats et leurs journaux sont gardés. Renommer la classe ?")
        .arg(ancienne, CommeDansLaFiche({{}, {}, nouvelle}).classe)
        .arg(eleves.size())
        .arg(noms.join(QStringLiteral(", ")));
}

QList<TEleveIdentifie> RenommerClasse(const QString& dossier, const QList<TEleveIdentifie>& eleves,
                                      const QString& ancienne, const QString& nouvelle)
{
    QList<TEleveIdentifie> laisses;
    // Each file is handled on its own: one that is left alone does not stop the others, and those
    // already written keep their new class.
    for (const TEleveIdentifie& eleve : eleves) {
        const bool ecrite = ModifierFiche(dossier, eleve.code, [&](TFicheEleve& fiche) {
            // The stored class is converted to screen text before comparing, as `ancienne` is in
            // that form. Only the class is replaced, so a name corrected meanwhile is kept.
            if (OemVersAnsi(fiche.Classe) != ancienne)
                return false;
            fiche.Classe = AnsiVersOem(nouvelle);
            return true;
        });
        if (!ecrite)
            laisses << eleve;
    }
    return laisses;
}
