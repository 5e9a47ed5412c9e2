// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A file or folder name as it may be shown on screen, on paper, on standard error or in a log:
// with native separators, and with every control or formatting character written out the way a
// C string writes it (\n, \t, \x1b, \u202e), a backslash as \\. A name can then neither forge a
// line of a report nor send escape sequences to a terminal, and two different names never look
// the same.
QString CheminAffichable(const QString& chemin);
