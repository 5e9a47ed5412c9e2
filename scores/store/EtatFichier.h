// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a reader saw of a file under its lock: enough for a caller to tell later whether the file
// changed, without a look of its own.

#include <QtGlobal>

struct TEtatFichier
{
    // -1 while the file was not looked at.
    qint64 taille = -1;
    // Nanoseconds.
    qint64 modification = 0;
    quint64 inode = 0;

    bool EstConnu() const { return taille >= 0; }
};
