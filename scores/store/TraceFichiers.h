// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The store's log of failed file operations, for the administrator: off by default, shown with
// QT_LOGGING_RULES="cartilo.scores.debug=true" (or "cartilo.*.debug=true").

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(traceScores)

// A library's category, as Q_LOGGING_CATEGORY defines it. It is passed uncalled: the first call
// reads the logging settings, which may change errno before the caller's errno is taken.
using TCategorieTrace = const QLoggingCategory& (*)();

// Logs under `categorie` that `operation` ("open", "write", "lock"...) failed on `chemin`, with
// the text of the system's error number `erreur` (0 when the system gave none). Leaves errno as
// it was.
void TracerEchec(TCategorieTrace categorie, const QString& operation, const QString& chemin,
                 int erreur);
