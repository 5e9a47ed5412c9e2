// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the store marks code built for wider instructions than the build's own: such a function is
// only called once the processor is known to have them (TSortesJournal::EstDisponible).

#if defined(__x86_64__)
#define CARTILO_X86_64 1
#define CARTILO_AVX2 __attribute__((target("avx2")))
#define CARTILO_AVX512 __attribute__((target("avx512bw,avx512vbmi2")))
#endif
