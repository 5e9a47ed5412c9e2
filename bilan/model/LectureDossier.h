// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading a class folder without ever writing to it: the listing of its score files and
// journals, and the reading of one pupil's files into a TEleve or plain French reasons.
//
// Only regular files count: links, FIFOs and folders are passed over, and a file is opened
// without following a link and without waiting on a FIFO swapped in after the listing.

#include "Classe.h"

#include <QList>
#include <QString>
#include <optional>

// What changes when a file is written: compared between two listings to re-read only the
// pupils whose files changed.
struct TSignature
{
    qint64 taille = 0;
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

TListeDossier ListerDossierClasse(const QString& dossier);

// The key that gathers one pupil's files: the name before its extension, in upper case.
QString CleDuFichier(const QString& nom);

// What one pupil's files gave: the pupil, if the score file could be read, and every file or
// part of a file that could not.
struct TLectureCode
{
    std::optional<TEleve> eleve;
    QList<TFichierIllisible> illisibles;
};

// `fichiers` are the entries of one key.
TLectureCode LireCode(const QString& dossier, const QList<TEntreeDossier>& fichiers);

// The pupil found in a score file's bytes, or the reason it is none. Damaged lines and a final
// fragment keep the pupil and add their reasons to `remarques`.
std::optional<TEleve> LireContenuScores(const QByteArray& octets, QString& raison,
                                        QStringList& remarques);

// Upper bounds: a file above them is not a pupil's.
constexpr qint64 TailleMaxScores = 1 << 20;
