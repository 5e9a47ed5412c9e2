// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pupil's code and the names of the pupil's files, as every program of the family reads them:
// a code is 1 to 8 plain letters or digits, matched whatever the case, and names the files
// CODE.sco (the score file) and CODE.jnl (the run journal) in the scores folder.

#include <QString>
#include <QStringList>
#include <QStringView>

inline constexpr int LongueurMaxCode = 8;
inline constexpr char ExtensionScores[] = ".sco";
inline constexpr char ExtensionJournal[] = ".jnl";

// The code as every operation uses it: its first LongueurMaxCode characters.
QString CodeCoupe(const QString& code);

// Whether `code` may name a pupil's file: 1 to LongueurMaxCode ASCII letters or digits, so that no
// separator, "..", colon or control character ever reaches the file system.
bool EstCodeEleve(QStringView code);

// The same pupil whatever the case of the code: the code in upper case.
QString CleEleve(const QString& code);

// The spellings of the pupil's file that are opened by name first, in this order, so that a folder
// that may be entered but not listed still finds them; they depend on the code's letters only.
QStringList NomsUsuels(const QString& code, const QString& extension);

// Of the spellings of one pupil's file found in a listing, the one the family's programs reach:
// the first of NomsUsuels present, else the first in name order. `noms` is not empty.
QString NomAtteint(const QStringList& noms, const QString& extension);
