// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <thread>

// Reads the system's font configuration on a thread of its own while the application connects
// to the display, so the first text laid out by the window does not wait for it. The reading
// is over when the object is destroyed; without the fontconfig library in the process it does
// nothing.
class TPolicesEnAvance
{
public:
    TPolicesEnAvance();
    ~TPolicesEnAvance();
    TPolicesEnAvance(const TPolicesEnAvance&) = delete;
    TPolicesEnAvance& operator=(const TPolicesEnAvance&) = delete;

private:
    std::thread m_lecture;
};
