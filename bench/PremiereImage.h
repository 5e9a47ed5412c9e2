// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the startup benchmark's programs share: once the first frame they count has been painted
// and flushed to the screen, they print "premiere-image" and leave at once, since what a program
// does after its first frame is not part of its startup.

#include <functional>

class QCoreApplication;
class QWidget;

// Tells whether a paint of this widget is the first frame to count.
using TEstPremiereImage = std::function<bool(const QWidget& peint)>;

void QuitterApresPremiereImage(QCoreApplication& application, TEstPremiereImage estPremiereImage);

// A paint of a window that covers the whole screen.
bool EstFenetrePleinEcran(const QWidget& peint);
