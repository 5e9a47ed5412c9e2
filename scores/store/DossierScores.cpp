// SPDX-License-Identifier: GPL-3.0-or-later
#include "DossierScores.h"

#include "FichierIni.h"

#include <QDir>
#include <QStandardPaths>

namespace {
const QString variableDossierQuorvel = QStringLiteral("QUORVEL_WINDIR");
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

TFichierIni fichierIni()
{
    return TFichierIni(CheminFichierIni());
}

// "Scores" exactly as read, else "Dossier" plus "EXER6", else the Quorvel folder.
QString dossierNommeParIni(const TFichierIni& ini)
{
    QString scores = ini.lireTexte(sectionInstallation, cleScores, QString());
    if (!scores.isEmpty())
        return scores;
    const QString installation = ini.lireTexte(sectionInstallation, cleDossier, QString());
    return sansSeparateurFinal(installation.isEmpty()
                                   ? sansSeparateurFinal(DossierQuorvel())
                                   : installation + QDir::separator() + sousDossierExercices);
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

void ChercherDossierScores(QString& dossierScores)
{
    TFichierIni ini = fichierIni();
    if (dossierScores.isEmpty())
        dossierScores = dossierNommeParIni(ini);
    // A value read from the ini file goes back exactly as it was read.
    ini.ecrireTexte(sectionInstallation, cleScores, dossierScores);
    dossierScores = sansSeparateurFinal(dossierScores);
}

QString LireDossierScores()
{
    return sansSeparateurFinal(dossierNommeParIni(fichierIni()));
}

void ChangerDossierScores(QString& dossierScores, const QString& valeur)
{
    if (valeur == dossierScores)
        return;
    dossierScores = sansSeparateurFinal(valeur);
    fichierIni().ecrireTexte(sectionInstallation, cleScores, dossierScores);
}
