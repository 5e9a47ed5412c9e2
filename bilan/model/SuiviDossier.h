// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Follows a class folder while the overview is open. The folder is read on a thread of its own,
// never on the caller's: a share may take seconds, and the window must answer the teacher
// meanwhile. Each reading's result comes back to the follower's thread through its event loop,
// where the model is changed; a reading asked for while one is running follows it.
//
// Only the folder is watched, not each file: a watch costs a round trip on a share, and every
// recording shows in the folder anyway, as its lock folders come and go. Changes are gathered for
// a moment, then only the changed pupils are read again. A slow regular look covers network
// shares, whose changes from other machines the system does not report, and folders that refuse
// lock folders.

#include "LecteurClasse.h"

#include <QFileSystemWatcher>
#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QTimer>
#include <memory>

class TModeleClasse;

// What one reading of the folder gave, handed from the reading thread to the follower.
struct TLectureSuivie
{
    TChangements changements;
    QString raisonDossier;
    QList<TFichierIllisible> illisibles;
};

class TSuiviDossier : public QObject
{
    Q_OBJECT

public:
    static constexpr int DelaiRegroupementMs = 250;
    static constexpr int IntervalleReleveMs = 5000;

    explicit TSuiviDossier(TModeleClasse& modele, QObject* parent = nullptr);
    // Waits for a reading in progress: it uses the reader this object owns.
    ~TSuiviDossier() override;

    // Empties the model and starts reading `dossier` into it; follows it from now on.
    void suivre(const QString& dossier);
    // Reads the changes soon, off this thread.
    void actualiser();
    // Whether a reading is running, or done but not yet handed over.
    bool EnLecture() const;

    QString dossier() const;
    bool dossierLisible() const;
    QString raisonDossier() const;
    QList<TFichierIllisible> illisibles() const;

Q_SIGNALS:
    // After each reading that changed anything, the first included.
    void actualise();
    // After the first reading of the folder given to suivre.
    void dossierLu();

private:
    void LancerLecture();
    void LectureFinie();
    void SurveillerDossier();
    void demanderActualisation();

    TModeleClasse& m_modele;
    QString m_dossier;
    // Shared with the reading thread, which keeps it while it reads.
    std::shared_ptr<TLecteurClasse> m_lecteur;
    // One reading at a time, in the order asked.
    QThreadPool m_fil;
    QFutureWatcher<TLectureSuivie> m_lecture;
    // From a reading's start until its result is handed over.
    bool m_enCours = false;
    bool m_aRelire = false;
    bool m_premiere = false;
    // Which call of suivre a reading belongs to.
    quint64 m_generation = 0;
    quint64 m_generationLue = 0;
    QString m_raisonDossier;
    QList<TFichierIllisible> m_illisibles;
    std::unique_ptr<QFileSystemWatcher> m_observateur;
    QTimer m_regroupement;
    QTimer m_releve;
};
