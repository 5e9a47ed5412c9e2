// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>

// One unscaled copy of (part of) a picture: the source rectangle in the picture, and where its
// top-left corner goes.
struct TCopieImage
{
    QRect source;
    QPoint cible;
};
