// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <plane/widget/CopieImage.h>
#include <vector>

// One unscaled copy of (part of) the map picture into the plane's back buffer.
using TCopieFond = TCopieImage;

// Where the map picture goes under the grid of a plane of the given size: its central part
// when the picture covers the plane, else nine whole copies around a centred one (column by
// column, from the top left), so the plane is covered up to three pictures wide and high.
std::vector<TCopieFond> CopiesFondCarte(const QSize& plan, const QSize& image);
