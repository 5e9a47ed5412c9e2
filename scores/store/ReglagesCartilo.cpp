// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReglagesCartilo.h"

#include "DossierScores.h"
#include "FichierIni.h"

namespace {
const QString SectionCartilo = QStringLiteral("Cartilo");
const QString CleCoach = QStringLiteral("Coach");
const QLatin1String Actif("1");
} // namespace

TReglagesCartilo LireReglagesCartilo()
{
    const TFichierIni ini(CheminFichierIni());
    TReglagesCartilo reglages;
    reglages.coaching = ini.LireTexte(SectionCartilo, CleCoach, QString()).trimmed() == Actif;
    return reglages;
}
