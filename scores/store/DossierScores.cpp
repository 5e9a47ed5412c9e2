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
QString SansSeparateurFinal(const QString& dossier)
{
    return dossier.endsWith(QDir::separator()) ? dossier.chopped(1) : dossier;
}

// Removes one trailing separator from the bytes of a path, never more.
QByteArray SansSeparateurFinal(const QByteArray& dossier)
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
std::optional<TDossierNomme> DossierNommeDans(const TFichierIni& ini)
{
    const auto scores = ini.LireOctets(sectionInstallation, cleScores);
    if (scores && !scores->isEmpty())
        return TDossierNomme{TFichierIni::Decoder(*scores), *scores, cleScores};
    const auto installation = ini.LireOctets(sectionInstallation, cleDossier);
    if (!installation || installation->isEmpty())
        return std::nullopt;
    const QByteArray exercices = SansSeparateurFinal(*installation + QDir::separator().toLatin1() +
                                                     sousDossierExercices.toLatin1());
    return TDossierNomme{TFichierIni::Decoder(exercices), exercices, cleDossier};
}

// The folder found, before the last trailing separator is dropped in memory.
TDossierTrouve TrouverAvantSeparateur()
{
    const TFichierIni compte(CheminFichierIni(), QString());
    if (const auto nomme = DossierNommeDans(compte))
        return {nomme->texte, TSourceDossier::Compte, nomme->cle, compte.Chemin(), nomme->octets};
    const TFichierIni systeme(CheminFichierIniSysteme());
    if (const auto nomme = DossierNommeDans(systeme))
        return {nomme->texte, TSourceDossier::Systeme, nomme->cle, systeme.Chemin(), std::nullopt};
    return {SansSeparateurFinal(SansSeparateurFinal(DossierQuorvel())),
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
    TDossierTrouve trouve = TrouverAvantSeparateur();
    trouve.dossier = SansSeparateurFinal(trouve.dossier);
    return trouve;
}

void ChercherDossierScores(QString& dossierScores)
{
    TFichierIni compte(CheminFichierIni(), QString());
    if (dossierScores.isEmpty()) {
        const TDossierTrouve trouve = TrouverAvantSeparateur();
        dossierScores = trouve.dossier;
        // A value read from the account's file goes back exactly as it was read: the file is
        // then left untouched. One from the system-wide file is not copied into the account's,
        // so that the account follows it when the administrator moves the folder.
        if (trouve.octets)
            compte.EcrireOctets(sectionInstallation, cleScores, *trouve.octets);
        else if (trouve.source == TSourceDossier::Defaut)
            compte.EcrireTexte(sectionInstallation, cleScores, dossierScores);
    } else {
        compte.EcrireTexte(sectionInstallation, cleScores, dossierScores);
    }
    dossierScores = SansSeparateurFinal(dossierScores);
}

QString LireDossierScores()
{
    return TrouverDossierScores().dossier;
}

void ChangerDossierScores(QString& dossierScores, const QString& valeur)
{
    if (valeur == dossierScores)
        return;
    dossierScores = SansSeparateurFinal(valeur);
    TFichierIni(CheminFichierIni()).EcrireTexte(sectionInstallation, cleScores, dossierScores);
}
