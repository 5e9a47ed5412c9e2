// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A class folder followed over time: each call lists the folder and re-reads only the pupils
// whose files were added, changed or removed since the previous call.

#include "LectureDossier.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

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

    explicit TLecteurClasse(const QString& dossier, TListage listage = {});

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
};
