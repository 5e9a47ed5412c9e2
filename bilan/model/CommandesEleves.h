// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The teacher's changes to the pupils, from the command line: merging two pupils, archiving one
// who left and bringing one back. What was done goes to standard output, a refusal or a failure
// to standard error with status 1.

#include "LigneCommande.h"

#include <QString>

TSortieCsv ProduireFusion(const QString& dossier, const QString& garde, const QString& fusionne);
TSortieCsv ProduireArchivage(const QString& dossier, const QString& code);
TSortieCsv ProduireRetablissement(const QString& dossier, const QString& code);

// The task the command line asks for, when it is one of these.
std::optional<TSortieCsv> ProduireTacheEleves(const TLigneCommande& ligne);
