// SPDX-License-Identifier: GPL-3.0-or-later
#include "TraceFichiers.h"

#include "CheminAffichable.h"

#include <cerrno>

// Warnings and worse are shown by default; the store only logs at the debug level.
Q_LOGGING_CATEGORY(traceScores, "cartilo.scores", QtWarningMsg)

void TracerEchec(TCategorieTrace categorie, const QString& operation, const QString& chemin,
                 int erreur)
{
    // Callers may still need their errno.
    const int errnoAppelant = errno;
    if (categorie().isDebugEnabled()) {
        const QString raison =
            erreur != 0 ? qt_error_string(erreur) : QStringLiteral("no system error");
        QMessageLogger().debug(categorie()).noquote()
            << operation << "failed:" << CheminAffichable(chemin) << "-" << raison;
    }
    errno = errnoAppelant;
}
