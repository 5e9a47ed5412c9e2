// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading a class folder without ever writing to it: the listing of its score files and
// journals, and the reading of one pupil's files, through the store, into a TEleve or plain
// French reasons.
//
// Only regular files count: links, FIFOs and folders are passed over, and a file is opened
// without following a link and without waiting on a FIFO swapped in after the listing. Pupils
// come and go while the teacher looks: a file gone between the listing and its reading is
// simply gone.

#include "Classe.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <scores/store/FichierScores.h>

class QThreadPool;

// What changes when a file is written: compared between two listings to re-read only the
// pupils whose files changed.
struct TSignature
{
    // -1 while the file was not looked at.
    qint64 taille = -1;
    qint64 modification = 0; // nanoseconds
    quint64 inode = 0;

    bool operator==(const TSignature& autre) const
    {
        return taille == autre.taille && modification == autre.modification && inode == autre.inode;
    }
};

struct TEntreeDossier
{
    QString nom;
    TSignature signature;

    bool operator==(const TEntreeDossier& autre) const
    {
        return nom == autre.nom && signature == autre.signature;
    }
};

struct TListeDossier
{
    bool lisible = false;
    // Why the folder cannot be listed, as a sentence.
    QString raison;
    // The regular files named *.sco or *.jnl, in any case.
    QList<TEntreeDossier> entrees;
};

enum class TExamenEntrees
{
    // Every entry is looked at for its signature.
    Toutes,
    // Only entries whose kind the listing does not give: the others are given unsigned, for a
    // first reading whose readers sign them (LireCode).
    DeSorteInconnue,
};

// `avantExamen`, when given, is called with each name between the listing and the look at its
// entry: where tests make a file vanish. With `lecteurs`, the entries are looked at by that
// pool, many at once: on a share each look is a round trip.
TListeDossier ListerDossierClasse(const QString& dossier,
                                  const std::function<void(const QString&)>& avantExamen = {},
                                  QThreadPool* lecteurs = nullptr,
                                  TExamenEntrees examen = TExamenEntrees::Toutes);

// The key that gathers one pupil's files: the name before its extension, in upper case.
QString CleDuFichier(const QString& nom);

// What one pupil's files gave: the pupil, if the score file could be read, and every file or
// part of a file that could not.
struct TLectureCode
{
    std::optional<TEleve> eleve;
    QList<TFichierIllisible> illisibles;
    // The entries read, in their order, each signed as its reader saw it (or looked at when it
    // was not read).
    QList<TEntreeDossier> fichiers;
};

// `fichiers` are the entries of one key.
TLectureCode LireCode(const QString& dossier, const QList<TEntreeDossier>& fichiers);

// `fichiers` each with a signature: the one it has, its reader's in `signes`, or a look at it;
// one that is no longer a regular file stays unsigned.
QList<TEntreeDossier> SignerEntrees(const QString& dossier, QList<TEntreeDossier> fichiers,
                                    const QHash<QString, TSignature>& signes = {});

// The pupil of a score file as the store read it (not Absente), or the reason it is none.
// Damaged lines, a final fragment and lines left unread keep the pupil and add their reasons to
// `remarques`; the damaged lines are left out.
std::optional<TEleve> EleveDeLaLecture(TLectureScores lecture, QString& raison,
                                       QStringList& remarques);
