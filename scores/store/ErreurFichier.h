// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

// A file step that had to succeed did not (short read, write, seek or close failure). The
// message is French, names the file and says what failed; the application shows it once.
class ErreurFichier : public std::runtime_error
{
public:
    explicit ErreurFichier(const QString& message);

    QString Message() const { return m_message; }

private:
    QString m_message;
};
