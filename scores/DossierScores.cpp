// SPDX-License-Identifier: GPL-3.0-or-later
#include "DossierScores.h"

#include <QStandardPaths>

// Builds the program's paths under the user's generic data folder; the ini file and the default
// scores folder share this base, so changing it moves both.
QString DossierQuorvel()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/quorvel");
}

QString CheminFichierIni()
{
    return DossierQuorvel() + QStringLiteral("/quorvel.ini");
}

void ChercherDossierScores(QString& dossierScores)
{
    dossierScores = DossierQuorvel();
}

void ChangerDossierScores(QString& dossierScores, const QString& valeur)
{
    dossierScores = valeur;
}
