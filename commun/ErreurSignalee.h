// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

// An error whose French message is meant for the user as it stands (a file step that failed,
// say): the error report shows it without calling it unexpected. Window-less libraries raise
// it, so it needs nothing but Qt Core.
class TErreurSignalee : public std::runtime_error
{
public:
    explicit TErreurSignalee(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }

    QString Message() const { return m_message; }

private:
    QString m_message;
};
