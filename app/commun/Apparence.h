// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;

// The program's look, the same on every desktop: the Fusion style on silver panels, and the
// standard buttons of Qt's dialogs in French.
void PreparerApparence(QApplication& application);
