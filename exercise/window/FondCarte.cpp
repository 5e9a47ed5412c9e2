// SPDX-License-Identifier: GPL-3.0-or-later
#include "FondCarte.h"

namespace {
// Computes the rectangles for laying the map picture under the plane, without drawing anything
// itself.
constexpr int TuilesAutour = 1;
}

std::vector<TCopieFond> CopiesFondCarte(const QSize& plan, const QSize& image)
{
    const int w = plan.width();
    const int h = plan.height();
    const int pw = image.width();
    const int ph = image.height();
    // Both dimensions must cover the plane: an 800 x 600 picture on a 600 x 400 plane is cut from
    // (100, 100).
    if (pw >= w && ph >= h)
        return {{QRect((pw - w) / 2, (ph - h) / 2, w, h), QPoint(0, 0)}};

    std::vector<TCopieFond> copies;
    // For a plane 300 wide and a picture 100 wide, the columns start at 0, 100 and 200.
    const QPoint centre((w - pw) / 2, (h - ph) / 2);
    for (int i = -TuilesAutour; i <= TuilesAutour; ++i)
        for (int j = -TuilesAutour; j <= TuilesAutour; ++j)
            copies.push_back({QRect(0, 0, pw, ph), centre + QPoint(i * pw, j * ph)});
    return copies;
}
