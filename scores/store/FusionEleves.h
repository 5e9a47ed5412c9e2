// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Merging two pupils into one code, when a typo made a duplicate (ZOEE for ZOE): the pupil kept
// gets the score lines and the journal of the one merged away, whose files then go to the archive
// (ArchivesEleves.h), never deleted. Both pupils are locked throughout, so that one recording at
// that moment is either merged or waits for the merge and lands in the kept pupil's file.
//
// Score lines of the same pair (theme, program) are combined: the counts added (stopping at their
// largest value) and the most recent result kept, as the journals date the last run of that pair
// (the kept pupil's when either journal has no date for it); lines of the other pupil only are
// added after the kept pupil's. The journals' runs are joined in time order, the kept pupil's
// first at equal times; a damaged line keeps its place after the run before it.

#include "Enregistrements.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

// The pair of a score line or a journal's run, as a key.
QByteArray ClePaire(QByteArrayView theme, QByteArrayView programme);

// The date of the last run of each pair in a journal's bytes.
QHash<QByteArray, QDateTime> DernieresSeances(const QByteArray& journal);

struct TFusionScores
{
    // The kept pupil's file as it becomes.
    QByteArray contenu;
    // Lines of both pupils combined, and lines of the other pupil added.
    int combinees = 0;
    int ajoutees = 0;
    // Whole lines in the result.
    qsizetype lignes = 0;
};

// `garde` and `fusionne` are whole score files (an identity at least); the identity kept is
// `garde`'s.
TFusionScores FusionnerScores(const QByteArray& garde, const QByteArray& fusionne,
                              const QHash<QByteArray, QDateTime>& datesGarde,
                              const QHash<QByteArray, QDateTime>& datesFusionne);

struct TFusionJournaux
{
    QByteArray contenu;
    // The lines of the other journal added (runs and damaged lines).
    int ajoutees = 0;
};

// Both journals' lines after one header, in time order; empty when both are.
TFusionJournaux FusionnerJournaux(const QByteArray& garde, const QByteArray& fusionne);

// What a merge does or did, for the teacher's question and the account after it.
struct TApercuFusion
{
    // Empty when the merge can be done (or was done), else the French reason why not.
    QString refus;
    TFicheEleve garde;
    TFicheEleve fusionne;
    TFusionScores scores;
    TFusionJournaux journaux;
    // Where the other pupil's files went.
    QString archive;
};

// What merging `fusionne` into `garde` would do, read under the locks, writing nothing.
TApercuFusion ApercevoirFusion(const QString& dossier, const QString& garde,
                               const QString& fusionne);
// Merges them. Throws ErreurFichier when a file cannot be read or written.
TApercuFusion FusionnerEleves(const QString& dossier, const QString& garde,
                              const QString& fusionne);

// The question naming the change, and the account once done.
QString TexteConfirmationFusion(const QString& garde, const QString& fusionne,
                                const TApercuFusion& apercu);
QString TexteFusionFaite(const QString& garde, const QString& fusionne,
                         const TApercuFusion& apercu);
