// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <csignal>
#include <sys/resource.h>

// Caps the size of the files this process writes, the way a disk that fills up stops a write.
class TLimiteTaille
{
public:
    explicit TLimiteTaille(rlim_t octets)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_avant);
        rlimit limite = m_avant;
        limite.rlim_cur = octets;
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~TLimiteTaille() { setrlimit(RLIMIT_FSIZE, &m_avant); }
    TLimiteTaille(const TLimiteTaille&) = delete;
    TLimiteTaille& operator=(const TLimiteTaille&) = delete;

private:
    rlimit m_avant{};
};
