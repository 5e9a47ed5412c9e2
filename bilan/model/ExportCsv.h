// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The class table as a CSV file that a French spreadsheet opens as it is: UTF-8 with a byte
// order mark, «;» between fields, a decimal comma, CRLF line ends.

#include <QByteArray>
#include <QList>

struct TEleve;

QByteArray EcrireCsv(const QList<const TEleve*>& eleves);

// Every pupil in French name order (surname, first name, code), as the command line writes them.
QList<const TEleve*> TrierParNom(QList<const TEleve*> eleves);
