// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Follows a class folder while the overview is open: a pupil who records a run changes their
// score file and journal in place, so the files are watched as well as the folder. Changes are
// gathered for a moment, then only the changed pupils are read again into the model. A slow
// regular look covers shared network folders, whose changes from other machines the system does
// not always report.

#include "LecteurClasse.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <memory>

class TModeleClasse;

class TSuiviDossier : public QObject
{
    Q_OBJECT

public:
    static constexpr int DelaiRegroupementMs = 250;
    static constexpr int IntervalleReleveMs = 5000;

    explicit TSuiviDossier(TModeleClasse& modele, QObject* parent = nullptr);
    ~TSuiviDossier() override;

    // Empties the model, reads `dossier` into it and follows it from now on.
    void suivre(const QString& dossier);
    // Reads the changes now.
    void actualiser();

    QString dossier() const;
    bool dossierLisible() const;
    QString raisonDossier() const;
    QList<TFichierIllisible> illisibles() const;

Q_SIGNALS:
    // After each reading that changed anything, the first included.
    void actualise();

private:
    void surveillerFichiers();
    void demanderActualisation();

    TModeleClasse& m_modele;
    std::unique_ptr<TLecteurClasse> m_lecteur;
    std::unique_ptr<QFileSystemWatcher> m_observateur;
    QTimer m_regroupement;
    QTimer m_releve;
};
