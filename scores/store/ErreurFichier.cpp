// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErreurFichier.h"

// Keeps the text twice: UTF-8 for what(), QString for Message().
ErreurFichier::ErreurFichier(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}
