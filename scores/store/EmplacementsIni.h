// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the family's ini files live: the account's own "quorvel.ini" and the system-wide one.

#include <QString>

// The Quorvel folder, home of "quorvel.ini" and last fallback scores folder: the environment
// variable QUORVEL_WINDIR, else the per-user data folder followed by "/quorvel".
QString DossierQuorvel();

// The full path of the account's "quorvel.ini". TFichierIni(CheminFichierIni()) reads each key
// from it, else (missing or empty there) from the system-wide file: read every setting so
// ("[Cartilo] Coach" too). Writes go to the account's file only.
QString CheminFichierIni();

// The folder of the system-wide "quorvel.ini": the environment variable QUORVEL_ETC, else
// "/etc/quorvel".
QString DossierSystemeQuorvel();

// The full path of the system-wide "quorvel.ini", which is only ever read.
QString CheminFichierIniSysteme();
