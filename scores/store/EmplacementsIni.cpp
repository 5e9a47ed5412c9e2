// SPDX-License-Identifier: GPL-3.0-or-later
#include "EmplacementsIni.h"

#include <QDir>
#include <QStandardPaths>

namespace {
// Works out the account's and the system-wide ini paths, each from an environment variable or else
// a default folder. The two path functions go through the two folder functions, so a folder
// setting moves its ini file too. Nothing is cached: the variables are read again at each call.
const QString variableDossierQuorvel = QStringLiteral("QUORVEL_WINDIR");
const QString variableDossierSysteme = QStringLiteral("QUORVEL_ETC");
const QString dossierSystemeParDefaut = QStringLiteral("/etc/quorvel");
const QString nomFichierIni = QStringLiteral("quorvel.ini");
} // namespace

QString DossierQuorvel()
{
    const QString reglage = qEnvironmentVariable(qPrintable(variableDossierQuorvel));
    // A variable set to an empty string counts as unset.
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
