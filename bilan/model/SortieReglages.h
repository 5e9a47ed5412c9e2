// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// cartilo-bilan --reglages: the class's settings for Cartilo on standard output, first written
// where the command line gives them.

#include "LigneCommande.h"

#include <scores/store/ReglagesClasse.h>

// Writes `voulus` to the class file of `dossier` when any is set, then describes the file and the
// values Cartilo takes from it («Coach = oui», «(par défaut)» where the file says nothing).
// Status 1, with the French reason in `erreurs`, when the file cannot be written.
TSortieCsv ProduireReglages(const QString& dossier, const TValeursCartilo& voulus);
