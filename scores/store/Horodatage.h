// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QtGlobal>
#include <limits>

// A run's date and time as two numbers: its instant, in milliseconds since 1970 UTC, and the
// offset from UTC of the local time the journal wrote. A class's summary keeps and compares one
// for every run of every journal: a QDateTime with an offset takes memory of its own for each.
// Laid out on four-byte boundaries, so that it takes 12 bytes, not 16: a class's runs take a few
// megabytes of them.
#pragma pack(push, 4)
class THorodatage
{
public:
    // None: earlier than any date.
    THorodatage() = default;
    THorodatage(qint64 instantMs, int ecartUtc) : m_instant(instantMs), m_ecart(ecartUtc) {}

    // `dateHeure`'s instant and offset; none for an invalid one.
    static THorodatage De(const QDateTime& dateHeure)
    {
        return dateHeure.isValid()
                   ? THorodatage(dateHeure.toMSecsSinceEpoch(), dateHeure.offsetFromUtc())
                   : THorodatage();
    }

    bool EstValide() const { return m_instant != Aucun; }
    qint64 InstantMs() const { return m_instant; }
    int EcartUtc() const { return m_ecart; }

    // The local time it was, with its offset (UTC for an offset of 0); invalid for none.
    QDateTime DateHeure() const
    {
        if (!EstValide())
            return {};
        return m_ecart == 0 ? QDateTime::fromMSecsSinceEpoch(m_instant, Qt::UTC)
                            : QDateTime::fromMSecsSinceEpoch(m_instant, Qt::OffsetFromUTC, m_ecart);
    }

    // By instant, as QDateTime compares; none first.
    friend bool operator==(THorodatage a, THorodatage b) { return a.m_instant == b.m_instant; }
    friend bool operator!=(THorodatage a, THorodatage b) { return a.m_instant != b.m_instant; }
    friend bool operator<(THorodatage a, THorodatage b) { return a.m_instant < b.m_instant; }
    friend bool operator<=(THorodatage a, THorodatage b) { return a.m_instant <= b.m_instant; }
    friend bool operator>(THorodatage a, THorodatage b) { return a.m_instant > b.m_instant; }
    friend bool operator>=(THorodatage a, THorodatage b) { return a.m_instant >= b.m_instant; }

private:
    static constexpr qint64 Aucun = std::numeric_limits<qint64>::min();

    qint64 m_instant = Aucun;
    qint32 m_ecart = 0;
};
#pragma pack(pop)
Q_DECLARE_TYPEINFO(THorodatage, Q_RELOCATABLE_TYPE);
