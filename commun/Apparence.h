// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;

// The program's look, the same on every desktop: the Fusion style on silver panels, and Qt's own
// texts (context menus, standard dialogs) in French from Debian's qt6-translations-l10n. The
// message boxes name their buttons themselves (BoiteMessage.h), with or without them.
void PreparerApparence(QApplication& application);
