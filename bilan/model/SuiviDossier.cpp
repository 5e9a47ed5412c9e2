// SPDX-License-Identifier: GPL-3.0-or-later
#include "SuiviDossier.h"

#include "ModeleClasse.h"

#include <QSet>

TSuiviDossier::TSuiviDossier(TModeleClasse& modele, QObject* parent)
    : QObject(parent), m_modele(modele)
{
    m_regroupement.setSingleShot(true);
    m_regroupement.setInterval(DelaiRegroupementMs);
    connect(&m_regroupement, &QTimer::timeout, this, &TSuiviDossier::actualiser);
    m_releve.setInterval(IntervalleReleveMs);
    connect(&m_releve, &QTimer::timeout, this, &TSuiviDossier::actualiser);
}

TSuiviDossier::~TSuiviDossier() = default;

void TSuiviDossier::suivre(const QString& dossier)
{
    m_regroupement.stop();
    m_observateur = std::make_unique<QFileSystemWatcher>();
    connect(m_observateur.get(), &QFileSystemWatcher::directoryChanged, this,
            &TSuiviDossier::demanderActualisation);
    connect(m_observateur.get(), &QFileSystemWatcher::fileChanged, this,
            &TSuiviDossier::demanderActualisation);
    m_lecteur = std::make_unique<TLecteurClasse>(dossier);
    m_modele.Vider();
    actualiser();
    m_releve.start();
}

void TSuiviDossier::actualiser()
{
    if (!m_lecteur)
        return;
    m_regroupement.stop();
    TChangements changements = m_lecteur->actualiser();
    surveillerFichiers();
    if (changements.EstVide())
        return;
    m_modele.appliquer(std::move(changements));
    Q_EMIT actualise();
}

void TSuiviDossier::demanderActualisation()
{
    // A run writes the score line, then the journal: one reading for both.
    m_regroupement.start();
}

void TSuiviDossier::surveillerFichiers()
{
    const QString& dossier = m_lecteur->dossier();
    QSet<QString> voulus;
    voulus.reserve(m_lecteur->nomsFichiers().size());
    for (const QString& nom : m_lecteur->nomsFichiers())
        voulus.insert(dossier + QLatin1Char('/') + nom);
    const QStringList suivis = m_observateur->files();
    QStringList aRetirer;
    for (const QString& chemin : suivis)
        if (!voulus.remove(chemin))
            aRetirer.append(chemin);
    if (!aRetirer.isEmpty())
        m_observateur->removePaths(aRetirer);
    if (!voulus.isEmpty())
        m_observateur->addPaths(QStringList(voulus.begin(), voulus.end()));
    // The folder itself, again once it can be read after being away.
    if (m_observateur->directories().isEmpty() && m_lecteur->dossierLisible())
        m_observateur->addPath(dossier);
}

QString TSuiviDossier::dossier() const
{
    return m_lecteur ? m_lecteur->dossier() : QString();
}

bool TSuiviDossier::dossierLisible() const
{
    return m_lecteur && m_lecteur->dossierLisible();
}

QString TSuiviDossier::raisonDossier() const
{
    return m_lecteur ? m_lecteur->raisonDossier() : QString();
}

QList<TFichierIllisible> TSuiviDossier::illisibles() const
{
    return m_lecteur ? m_lecteur->illisibles() : QList<TFichierIllisible>();
}
