// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMessageBox;

// Makes a message box at least as wide as its title: a short text such as "Bien" would
// otherwise leave the window manager cutting the title "Réussi" short.
void ElargirPourLeTitre(QMessageBox& boite);
