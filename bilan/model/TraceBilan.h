// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The class overview's log of failed file operations (see TracerEchec): off by default, shown
// with QT_LOGGING_RULES="cartilo.bilan.debug=true".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(traceBilan)
