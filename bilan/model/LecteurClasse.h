// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A class folder followed over time: each call lists the folder and re-reads only the pupils
// whose files were added, changed or removed since the previous call.
//
// A share answers each call after a round trip, so the files are looked at and read by a pool
// of its own sized for reads in flight, not for the processor: a far server is waited for, not
// computed. A folder on one of the machine's own disks is read by as many threads as it has
// processors. One reader is used by one thread at a time.

#include "LectureDossier.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QThreadPool;

struct TChangements
{
    // Pupils new or changed since the previous call (every pupil on the first).
    QList<TEleve> eleves;
    // Keys of the pupils that are gone.
    QStringList retires;
    // Whether the unreadable files or the folder's own state changed.
    bool illisiblesChanges = false;

    bool EstVide() const { return eleves.isEmpty() && retires.isEmpty() && !illisiblesChanges; }
};

class TLecteurClasse
{
public:
    // How the folder is listed: ListerDossierClasse, unless a test puts itself in between.
    using TListage = std::function<TListeDossier(const QString& dossier)>;

    // Reads in flight at once on a share, whatever the number of processors.
    static constexpr int LecturesEnVol = 48;
    // The reads in flight for `dossier`: LecturesEnVol unless it is on a file system known to be
    // a disk of this machine (a folder that cannot be looked at may be a share not yet there).
    static int lecturesEnVolPour(const QString& dossier);

    explicit TLecteurClasse(const QString& dossier, TListage listage = {});
    ~TLecteurClasse();
    TLecteurClasse(const TLecteurClasse&) = delete;
    TLecteurClasse& operator=(const TLecteurClasse&) = delete;

    const QString& dossier() const { return m_dossier; }

    TChangements actualiser();

    // While the folder cannot be listed, the pupils of the last listing are kept.
    bool dossierLisible() const { return m_raisonDossier.isEmpty(); }
    QString raisonDossier() const { return m_raisonDossier; }

    // The names of the score files and journals of the last listing.
    const QStringList& nomsFichiers() const { return m_nomsFichiers; }

    // Every unreadable file or part of a file, by file name.
    QList<TFichierIllisible> illisibles() const;

private:
    struct TGroupe
    {
        QList<TEntreeDossier> fichiers;
        QList<TFichierIllisible> illisibles;
        // Whether the files gave a pupil (the model holds it).
        bool aEleve = false;
    };

    QString m_dossier;
    TListage m_listage;
    QString m_raisonDossier;
    QStringList m_nomsFichiers;
    QHash<QString, TGroupe> m_groupes;
    std::unique_ptr<QThreadPool> m_lectures;
};
