// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <commun/ErreurSignalee.h>

// A file step that had to succeed did not (short read, write, seek or close failure). The
// message is French, names the file and says what failed; the application shows it once.
class ErreurFichier : public TErreurSignalee
{
public:
    using TErreurSignalee::TErreurSignalee;
};
