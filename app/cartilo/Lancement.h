// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TApplicationQuorvel;

// The program from its application on: the look, the main window shown full screen, the event
// loop. Returns the program's exit code.
int LancerCartilo(TApplicationQuorvel& application);
