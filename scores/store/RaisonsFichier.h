// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The plain French reasons given for a file that could not be read or written, or that is
// damaged: one wording for every program and every kind of pupil file. Each reason is a phrase
// without a capital or a final full stop, to follow a file name or a colon.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <utility>

enum class TAcces
{
    Lecture,
    Ecriture,
};

// Why a system call on a file or folder failed, from its errno.
QString RaisonSysteme(int erreur, TAcces acces = TAcces::Lecture);

// A file that could not be opened for the reason `raison`.
QString RaisonOuverture(const QString& raison);

// Score files.
QString RaisonScoresTropCourt(qint64 taille);
QString RaisonIdentiteIllisible();
// `numeros` from 1, in file order, not empty.
QString RaisonLignesScoreIllisibles(const QList<qsizetype>& numeros);
QString RaisonLigneIncomplete(qsizetype octets);
QString RaisonLignesNonLues(qsizetype lues);

// Journals.
QString RaisonJournalIllisible(const QString& raison);
// The damaged lines of a journal a reason names one by one; beyond, only their number.
inline constexpr qsizetype LignesJournalNommees = 3;
// `nombre` damaged lines (at least one), the first of them (up to LignesJournalNommees) given
// with their number (from 1) and reason.
QString RaisonLignesJournalIllisibles(qsizetype nombre,
                                      const QList<std::pair<int, QString>>& premieres);
