// SPDX-License-Identifier: GPL-3.0-or-later
#include "TraceBilan.h"

// Defines the category, with levels below warning off by default.
Q_LOGGING_CATEGORY(traceBilan, "cartilo.bilan", QtWarningMsg)
