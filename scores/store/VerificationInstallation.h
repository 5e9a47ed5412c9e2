// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The installation check behind `cartilo --verifier`: what an administrator needs to know on one
// machine, for the account that runs it, without a window.

#include <QTextStream>

// The switch, and its line in the program's help.
inline constexpr char OptionVerifier[] = "--verifier";
inline constexpr char AideVerifier[] =
    "  --verifier  vérifie que Cartilo peut enregistrer les scores sur cet ordinateur\n"
    "              et dit quoi corriger\n";

// Writes to `sortie`, in French: the quorvel.ini files read (the account's, the system-wide one)
// and the settings in force with their source (account file, system file, default); the scores
// folder in use and where it comes from; whether it exists and can be entered, listed and written;
// whether an advisory lock can be taken and released on a test file, and how long it took;
// whether new pupil files would be private; what to change when something is wrong. Reads the
// environment as Cartilo does (QUORVEL_WINDIR, QUORVEL_ETC). Returns the exit status: 0 when
// Cartilo can record scores here, 1 otherwise. Writes only a temporary file in the scores
// folder, removed before it returns. Needs no QCoreApplication.
int VerifierInstallation(QTextStream& sortie);
