// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The class options a teacher sets for Cartilo in the section [Cartilo] of the family's ini file
// (quorvel.ini, where the scores folder is set). Each is off or at its default when missing.

// Coach=1: a plain sentence after each wrong try, and the right point shown at a skip; any other
// value, or none, leaves it off.
struct TReglagesCartilo
{
    bool coaching = false;
};

// The options as the ini file gives them now; a file that is missing or unreadable gives the
// defaults.
TReglagesCartilo LireReglagesCartilo();
