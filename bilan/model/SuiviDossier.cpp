// SPDX-License-Identifier: GPL-3.0-or-later
#include "SuiviDossier.h"

#include "ModeleClasse.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <new>
#include <scores/store/ErreurFichier.h>
#include <scores/store/ReglagesClasse.h>
#include <utility>

namespace {
// A class settings file that Cartilo ignores is told beside the unreadable pupil files, so the
// teacher sees why coaching or the level chosen do not reach the pupils.
void AjouterReglagesIgnores(const QString& dossier, QList<TFichierIllisible>& illisibles)
{
    const TLectureReglagesClasse reglages = LireReglagesClasse(dossier);
    if (reglages.etat == TEtatReglagesClasse::Ignore)
        illisibles << TFichierIllisible{
            QFileInfo(CheminReglagesClasse(dossier)).fileName(),
            QStringLiteral("réglages de la classe ignorés par Cartilo : %1").arg(reglages.raison)};
}

// On the reading thread: nothing may leave it by an exception, what failed is said instead.
TLectureSuivie Lire(TLecteurClasse& lecteur)
{
    TLectureSuivie lecture;
    try {
        lecture.changements = lecteur.actualiser();
        lecture.raisonDossier = lecteur.raisonDossier();
        lecture.illisibles = lecteur.illisibles();
        if (lecteur.dossierLisible())
            AjouterReglagesIgnores(lecteur.dossier(), lecture.illisibles);
    } catch (const ErreurFichier& erreur) {
        lecture.raisonDossier = erreur.Message();
    } catch (const std::bad_alloc&) {
        lecture.raisonDossier =
            QStringLiteral("Le dossier n'a pas pu être lu : mémoire insuffisante.");
    } catch (const std::exception&) {
        lecture.raisonDossier = QStringLiteral("Le dossier n'a pas pu être lu.");
    }
    return lecture;
}
} // namespace

TSuiviDossier::TSuiviDossier(TModeleClasse& modele, QObject* parent)
    : QObject(parent), m_modele(modele)
{
    m_fil.setMaxThreadCount(1);
    connect(&m_lecture, &QFutureWatcher<TLectureSuivie>::finished, this,
            &TSuiviDossier::LectureFinie);
    m_regroupement.setSingleShot(true);
    m_regroupement.setInterval(DelaiRegroupementMs);
    connect(&m_regroupement, &QTimer::timeout, this, &TSuiviDossier::actualiser);
    m_releve.setInterval(IntervalleReleveMs);
    connect(&m_releve, &QTimer::timeout, this, &TSuiviDossier::actualiser);
}

TSuiviDossier::~TSuiviDossier()
{
    m_lecture.disconnect(this);
    m_lecture.waitForFinished();
}

void TSuiviDossier::suivre(const QString& dossier)
{
    m_regroupement.stop();
    m_observateur = std::make_unique<QFileSystemWatcher>();
    connect(m_observateur.get(), &QFileSystemWatcher::directoryChanged, this,
            &TSuiviDossier::demanderActualisation);
    m_dossier = dossier;
    // A reading of the folder before still running ends with its own reader, and is let go.
    m_lecteur = std::make_shared<TLecteurClasse>(dossier);
    m_raisonDossier.clear();
    m_illisibles.clear();
    m_premiere = true;
    ++m_generation;
    m_modele.Vider();
    if (m_enCours)
        m_aRelire = true;
    else
        LancerLecture();
    m_releve.start();
}

void TSuiviDossier::actualiser()
{
    if (!m_lecteur)
        return;
    m_regroupement.stop();
    if (m_enCours)
        m_aRelire = true;
    else
        LancerLecture();
}

bool TSuiviDossier::EnLecture() const
{
    return m_enCours;
}

void TSuiviDossier::LancerLecture()
{
    m_aRelire = false;
    m_enCours = true;
    m_generationLue = m_generation;
    m_lecture.setFuture(
        QtConcurrent::run(&m_fil, [lecteur = m_lecteur] { return Lire(*lecteur); }));
}

void TSuiviDossier::LectureFinie()
{
    TLectureSuivie lecture = m_lecture.result();
    m_enCours = false;
    // The reading of a folder left meanwhile is let go: the new folder is read from the start.
    const bool perimee = m_generationLue != m_generation;
    if (m_aRelire)
        LancerLecture();
    if (perimee)
        return;
    m_raisonDossier = std::move(lecture.raisonDossier);
    const bool illisiblesChanges = lecture.illisibles != m_illisibles;
    m_illisibles = std::move(lecture.illisibles);
    SurveillerDossier();
    const bool premiere = std::exchange(m_premiere, false);
    const bool change = !lecture.changements.EstVide();
    if (change)
        m_modele.appliquer(std::move(lecture.changements));
    if (premiere || change || illisiblesChanges)
        Q_EMIT actualise();
    if (premiere)
        Q_EMIT dossierLu();
}

void TSuiviDossier::demanderActualisation()
{
    // A run writes the score line, then the journal: one reading for both.
    m_regroupement.start();
}

void TSuiviDossier::SurveillerDossier()
{
    // The folder itself, again once it can be read after being away.
    if (m_observateur && m_observateur->directories().isEmpty() && dossierLisible())
        m_observateur->addPath(m_dossier);
}

QString TSuiviDossier::dossier() const
{
    return m_dossier;
}

bool TSuiviDossier::dossierLisible() const
{
    return m_lecteur && m_raisonDossier.isEmpty();
}

QString TSuiviDossier::raisonDossier() const
{
    return m_raisonDossier;
}

QList<TFichierIllisible> TSuiviDossier::illisibles() const
{
    return m_illisibles;
}
