// SPDX-License-Identifier: GPL-3.0-or-later
#include "DossierScores.h"

#include "FichierIni.h"

#include <QDir>
#include <QStandardPaths>
#include <optional>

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

// Removes one trailing separator from the bytes of a path, never more.
QByteArray sansSeparateurFinal(const QByteArray& dossier)
{
    return dossier.endsWith(QDir::separator().toLatin1()) ? dossier.chopped(1) : dossier;
}

// The folder the ini file names, and the bytes to keep under "Scores" when it names one.
struct TDossierNomme
{
    QString texte;
    std::optional<QByteArray> octets;
};

// "Scores" exactly as read, else "Dossier" plus "EXER6", else the Quorvel folder. Values are kept
// as bytes, so that what goes back to the ini file is what was read, whatever its code page.
TDossierNomme dossierNommeParIni(const TFichierIni& ini)
{
    const auto scores = ini.lireOctets(sectionInstallation, cleScores);
    if (scores && !scores->isEmpty())
        return {TFichierIni::decoder(*scores), scores};
    const auto installation = ini.lireOctets(sectionInstallation, cleDossier);
    if (!installation || installation->isEmpty())
        return {sansSeparateurFinal(sansSeparateurFinal(DossierQuorvel())), std::nullopt};
    const QByteArray exercices = sansSeparateurFinal(*installation + QDir::separator().toLatin1() +
                                                     sousDossierExercices.toLatin1());
    return {TFichierIni::decoder(exercices), exercices};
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
    if (dossierScores.isEmpty()) {
        const TDossierNomme nomme = dossierNommeParIni(ini);
        dossierScores = nomme.texte;
        // A value read from the ini file goes back exactly as it was read: the file is then
        // left untouched.
        if (nomme.octets)
            ini.ecrireOctets(sectionInstallation, cleScores, *nomme.octets);
        else
            ini.ecrireTexte(sectionInstallation, cleScores, dossierScores);
    } else {
        ini.ecrireTexte(sectionInstallation, cleScores, dossierScores);
    }
    dossierScores = sansSeparateurFinal(dossierScores);
}

QString LireDossierScores()
{
    return sansSeparateurFinal(dossierNommeParIni(fichierIni()).texte);
}

void ChangerDossierScores(QString& dossierScores, const QString& valeur)
{
    if (valeur == dossierScores)
        return;
    dossierScores = sansSeparateurFinal(valeur);
    fichierIni().ecrireTexte(sectionInstallation, cleScores, dossierScores);
}
