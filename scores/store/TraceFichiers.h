// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The store's log of failed file operations, for the administrator: off by default, shown with
// QT_LOGGING_RULES="cartilo.scores.debug=true" (or "cartilo.*.debug=true").

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(traceScores)

// Logs that `operation` ("open", "write", "lock"...) failed on `chemin` with the system's error
// number `erreur` (0 when the system gave none).
void TracerEchec(const QLoggingCategory& categorie, const char* operation, const QString& chemin,
                 int erreur);
