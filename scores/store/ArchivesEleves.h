// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pupils who left: their files (CODE.sco, CODE.jnl) moved into the sub-folder "archives" of
// the scores folder, out of the class, and brought back when need be. A file is only ever moved
// within the folder, never copied, replaced or deleted; a code archived twice keeps both, the
// second as CODE.2.sco and CODE.2.jnl. An archived code stays taken for new pupils, so that it
// can always come back.

#include "Enregistrements.h"

#include <QList>
#include <QSet>
#include <QString>

class TEleveVerrouille;

inline constexpr char NomDossierArchives[] = "archives";

// The archive folder of a scores folder.
QString DossierArchives(const QString& dossier);

// One archived pupil: the files of one archiving.
struct TEleveArchive
{
    // As the file names spell it.
    QString code;
    // 1 for CODE.sco, n for CODE.n.sco: the n-th archiving of that code still there.
    int numero = 1;
    // The names in the archive folder; either may be empty (a pupil without a journal).
    QString fichierScores;
    QString fichierJournal;
    // The identity of the score file (empty texts when it cannot be read: see raison).
    TFicheEleve fiche;
    QString raison;
};

// The archived pupils in the order of their codes, then of their numbers. Nothing when there is
// no archive folder or it cannot be listed.
QList<TEleveArchive> ListerArchives(const QString& dossier);

// The rule for a new code: whether `code` names a pupil of the archive, in any case. Looked up
// by name first, so that it also holds in a folder that may be entered but not listed.
bool EstCodeArchive(const QString& dossier, const QString& code);
// Every archived code, in upper case, for a listing of many new codes at once.
QSet<QString> CodesArchives(const QString& dossier);

// The outcome of archiving or bringing back: empty when done, else the French reason why
// nothing was moved. File failures (a lock kept too long) throw ErreurFichier.
struct TIssueArchive
{
    QString refus;
    // What was done, in French, for the teacher.
    QString compteRendu;

    bool estFaite() const { return refus.isEmpty(); }
};

// Moves the pupil's files into the archive, under their locks.
TIssueArchive ArchiverEleve(const QString& dossier, const QString& code);
// The same for a pupil whose files the caller has locked (a merge): the locks are kept.
TIssueArchive ArchiverEleveVerrouille(const QString& dossier, TEleveVerrouille& eleve);

// Brings back the archived pupil of `code` (its archiving `numero`, or the last one when 0),
// refused while the scores folder holds a file of that code again.
TIssueArchive RetablirEleve(const QString& dossier, const QString& code, int numero = 0);
