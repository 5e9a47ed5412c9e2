// SPDX-License-Identifier: GPL-3.0-or-later
#include "DossierScores.h"

#include "FichierIni.h"

#include <QDir>
#include <QStandardPaths>
#include <optional>

namespace {
const QString variableDossierQuorvel = QStringLiteral("QUORVEL_WINDIR");
const QString variableDossierSysteme = QStringLiteral("QUORVEL_ETC");
const QString dossierSystemeParDefaut = QStringLiteral("/etc/quorvel");
const QString nomFichierIni = QStringLiteral("quorvel.ini");
const QString sectionInstallation = QStringLiteral("Installation");
const QString cleScores = QStringLiteral("Scores");
const QString cleDossier = QStringLiteral("Dossier");
const QString sousDossierExercices = QStringLiteral("EXER6");

// Removes one trailing separator, never more.
QString sansSeparateurFinal(const QString& dossier)
{
    return dossier.endsWith(QDir::separator()) ? dossier.chopped(1) : dossier;
}

// Removes one trailing separator from the bytes of a path, never more.
QByteArray sansSeparateurFinal(const QByteArray& dossier)
{
    return dossier.endsWith(QDir::separator().toLatin1()) ? dossier.chopped(1) : dossier;
}

// The folder one ini file names, and the bytes to keep under "Scores".
struct TDossierNomme
{
    QString texte;
    QByteArray octets;
    QString cle;
};

// "Scores" exactly as read, else "Dossier" plus "EXER6". Values are kept as bytes, so that what
// goes back to the ini file is what was read, whatever its code page.
std::optional<TDossierNomme> dossierNommeDans(const TFichierIni& ini)
{
    const auto scores = ini.lireOctets(sectionInstallation, cleScores);
    if (scores && !scores->isEmpty())
        return TDossierNomme{TFichierIni::decoder(*scores), *scores, cleScores};
    const auto installation = ini.lireOctets(sectionInstallation, cleDossier);
    if (!installation || installation->isEmpty())
        return std::nullopt;
    const QByteArray exercices = sansSeparateurFinal(*installation + QDir::separator().toLatin1() +
                                                     sousDossierExercices.toLatin1());
    return TDossierNomme{TFichierIni::decoder(exercices), exercices, cleDossier};
}

// The folder found, before the last trailing separator is dropped in memory.
TDossierTrouve trouverAvantSeparateur()
{
    const TFichierIni compte(CheminFichierIni(), QString());
    if (const auto nomme = dossierNommeDans(compte))
        return {nomme->texte, TSourceDossier::Compte, nomme->cle, compte.chemin(), nomme->octets};
    const TFichierIni systeme(CheminFichierIniSysteme());
    if (const auto nomme = dossierNommeDans(systeme))
        return {nomme->texte, TSourceDossier::Systeme, nomme->cle, systeme.chemin(), std::nullopt};
    return {sansSeparateurFinal(sansSeparateurFinal(DossierQuorvel())),
            TSourceDossier::Defaut,
            {},
            {},
            std::nullopt};
}
} // namespace

QString DossierQuorvel()
{
    const QString reglage = qEnvironmentVariable(qPrintable(variableDossierQuorvel));
    if (!reglage.isEmpty())
        return QDir::toNativeSeparators(reglage);
    return QDir::toNativeSeparators(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
        QStringLiteral("/quorvel"));
}

QString CheminFichierIni()
{
    return QDir::toNativeSeparators(QDir(DossierQuorvel()).filePath(nomFichierIni));
}

QString DossierSystemeQuorvel()
{
    const QString reglage = qEnvironmentVariable(qPrintable(variableDossierSysteme));
    return QDir::toNativeSeparators(reglage.isEmpty() ? dossierSystemeParDefaut : reglage);
}

QString CheminFichierIniSysteme()
{
    return QDir::toNativeSeparators(QDir(DossierSystemeQuorvel()).filePath(nomFichierIni));
}

TDossierTrouve TrouverDossierScores()
{
    TDossierTrouve trouve = trouverAvantSeparateur();
    trouve.dossier = sansSeparateurFinal(trouve.dossier);
    return trouve;
}

void ChercherDossierScores(QString& dossierScores)
{
    TFichierIni compte(CheminFichierIni(), QString());
    if (dossierScores.isEmpty()) {
        const TDossierTrouve trouve = trouverAvantSeparateur();
        dossierScores = trouve.dossier;
        // A value read from the account's file goes back exactly as it was read: the file is
        // then left untouched. One from the system-wide file is not copied into the account's,
        // so that the account follows it when the administrator moves the folder.
        if (trouve.octets)
            compte.ecrireOctets(sectionInstallation, cleScores, *trouve.octets);
        else if (trouve.source == TSourceDossier::Defaut)
            compte.ecrireTexte(sectionInstallation, cleScores, dossierScores);
    } else {
        compte.ecrireTexte(sectionInstallation, cleScores, dossierScores);
    }
    dossierScores = sansSeparateurFinal(dossierScores);
}

QString LireDossierScores()
{
    return TrouverDossierScores().dossier;
}

void ChangerDossierScores(QString& dossierScores, const QString& valeur)
{
    if (valeur == dossierScores)
        return;
    dossierScores = sansSeparateurFinal(valeur);
    TFichierIni(CheminFichierIni()).ecrireTexte(sectionInstallation, cleScores, dossierScores);
}
