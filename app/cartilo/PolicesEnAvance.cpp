// SPDX-License-Identifier: GPL-3.0-or-later
#include "PolicesEnAvance.h"

#include <dlfcn.h>

namespace {
using TFcInit = int (*)();

// Qt's font database initialises fontconfig at its first use; fontconfig is thread-safe and
// keeps the configuration read here. Looked up rather than linked: Qt already loads the library.
void LireConfigurationPolices()
{
    if (auto initialiser = reinterpret_cast<TFcInit>(dlsym(RTLD_DEFAULT, "FcInit")))
        initialiser();
}
} // namespace

TPolicesEnAvance::TPolicesEnAvance() : m_lecture(LireConfigurationPolices) {}

TPolicesEnAvance::~TPolicesEnAvance()
{
    m_lecture.join();
}
