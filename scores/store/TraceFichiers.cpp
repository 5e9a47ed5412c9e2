// SPDX-License-Identifier: GPL-3.0-or-later
#include "TraceFichiers.h"

#include "CheminAffichable.h"

// Warnings and worse are shown by default; the store only logs at the debug level.
Q_LOGGING_CATEGORY(traceScores, "cartilo.scores", QtWarningMsg)

void TracerEchec(const QLoggingCategory& categorie, const char* operation, const QString& chemin,
                 int erreur)
{
    if (!categorie.isDebugEnabled())
        return;
    const QString raison =
        erreur != 0 ? qt_error_string(erreur) : QStringLiteral("no system error");
    QMessageLogger().debug(categorie).noquote()
        << operation << "failed:" << CheminAffichable(chemin) << "-" << raison;
}
