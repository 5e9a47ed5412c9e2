// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SortesJournal.h"

#include <QtGlobal>

// The digits of each part of a target's number.
constexpr int ChiffresNombreMax = 6;

// Whether the bytes of the questions reached of a journal line, from byte `debut` (the first
// question's target) to just before byte `fin` (where the last one's field of errors ends), are
// as the rules want them: each target two numbers around one space, the tries and "passed" fields
// digits, each field of errors codes between '|', none empty. The line's masks are in `sortes`;
// the number of fields, their lengths and values, and a '|' ending the line are left to the
// caller. False, as for a fault, when `fin` is the end of a line of TailleMax bytes. When the
// masks were worked out with wider instructions than the portable ones, the checks take AVX2
// instructions, which every such processor has; each set gives the same answer.
// Every rule is checked on every field at once, over the whole line: where a byte stands among
// the ';' tells its field, and an addition carries along a run of bytes to where it ends.
bool QuestionsBienFormees(const TSortesJournal& sortes, qsizetype debut, qsizetype fin);
