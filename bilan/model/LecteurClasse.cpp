// SPDX-License-Identifier: GPL-3.0-or-later
#include "LecteurClasse.h"

#include <QFile>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <array>
#include <exception>
#include <new>
#include <scores/store/ErreurFichier.h>
#include <vector>

#if defined(__linux__)
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

namespace {
// One pupil alone is read on the calling thread.
constexpr std::size_t LecturesEnParalleleAuMoins = 2;
// Idle readers stay this long, for the next look at the folder.
constexpr int AttenteLecteursMs = 30000;

struct TALire
{
    QString cle;
    QList<TEntreeDossier> fichiers;
    // Filled in place by its reader: a pupil's reading is never copied.
    TLectureCode lu;
};

TLectureCode IllisiblesDe(const QString& dossier, const TALire& groupe, const QString& raison)
{
    TLectureCode lecture;
    lecture.fichiers = SignerEntrees(dossier, groupe.fichiers);
    for (const TEntreeDossier& entree : groupe.fichiers)
        lecture.illisibles.append({entree.nom, raison});
    return lecture;
}

// Nothing may leave a pool's thread by an exception: what could not be read is said instead.
TLectureCode LireSansException(const QString& dossier, const TALire& groupe)
{
    try {
        return LireCode(dossier, groupe.fichiers);
    } catch (const ErreurFichier& erreur) {
        return IllisiblesDe(dossier, groupe, erreur.Message());
    } catch (const std::bad_alloc&) {
        return IllisiblesDe(dossier, groupe, QStringLiteral("mémoire insuffisante pour le lire"));
    } catch (const std::exception&) {
        return IllisiblesDe(dossier, groupe, QStringLiteral("sa lecture a échoué"));
    }
}

// Each pupil's files are read apart from the others': a big folder, on a network share above
// all, is read by many threads at once.
void lireTous(QThreadPool& lecteurs, const QString& dossier, std::vector<TALire*>& aLire)
{
    const auto lire = [&dossier](TALire* groupe) {
        groupe->lu = LireSansException(dossier, *groupe);
    };
    if (aLire.size() < LecturesEnParalleleAuMoins)
        std::for_each(aLire.begin(), aLire.end(), lire);
    else
        QtConcurrent::blockingMap(&lecteurs, aLire, lire);
}

// Whether `dossier` is on a file system of the machine's own disks or memory: its reads wait for
// no server, and more threads than processors would only take turns.
bool EstSurDisqueLocal(const QString& dossier)
{
#if defined(__linux__)
    struct statfs etat = {};
    if (::statfs(QFile::encodeName(dossier).constData(), &etat) != 0)
        return false;
    constexpr std::array<decltype(etat.f_type), 9> locaux{
        EXT4_SUPER_MAGIC, XFS_SUPER_MAGIC,   BTRFS_SUPER_MAGIC, F2FS_SUPER_MAGIC,     TMPFS_MAGIC,
        RAMFS_MAGIC,      MSDOS_SUPER_MAGIC, EXFAT_SUPER_MAGIC, OVERLAYFS_SUPER_MAGIC};
    return std::find(locaux.begin(), locaux.end(), etat.f_type) != locaux.end();
#else
    Q_UNUSED(dossier);
    return false;
#endif
}

QHash<QString, QList<TEntreeDossier>> grouperParCle(const QList<TEntreeDossier>& entrees)
{
    QHash<QString, QList<TEntreeDossier>> groupes;
    groupes.reserve(entrees.size());
    for (const TEntreeDossier& entree : entrees)
        groupes[CleDuFichier(entree.nom)].append(entree);
    for (auto& fichiers : groupes)
        std::sort(fichiers.begin(), fichiers.end(),
                  [](const TEntreeDossier& a, const TEntreeDossier& b) { return a.nom < b.nom; });
    return groupes;
}
} // namespace

TLecteurClasse::TLecteurClasse(const QString& dossier, TListage listage)
    : m_dossier(dossier), m_listage(std::move(listage)), m_lectures(std::make_unique<QThreadPool>())
{
    m_lectures->setMaxThreadCount(lecturesEnVolPour(dossier));
    m_lectures->setExpiryTimeout(AttenteLecteursMs);
}

TLecteurClasse::~TLecteurClasse() = default;

int TLecteurClasse::lecturesEnVolPour(const QString& dossier)
{
    return EstSurDisqueLocal(dossier) ? std::max(1, QThread::idealThreadCount()) : LecturesEnVol;
}

TChangements TLecteurClasse::actualiser()
{
    TChangements changements;
    // A first reading leaves signing the files to their readers, which look at them anyway.
    const TListeDossier liste =
        m_listage ? m_listage(m_dossier)
                  : ListerDossierClasse(m_dossier, {}, m_lectures.get(),
                                        m_groupes.isEmpty() ? TExamenEntrees::DeSorteInconnue
                                                            : TExamenEntrees::Toutes);
    if (!liste.lisible) {
        changements.illisiblesChanges = liste.raison != m_raisonDossier;
        m_raisonDossier = liste.raison;
        return changements;
    }
    changements.illisiblesChanges = !m_raisonDossier.isEmpty();
    m_raisonDossier.clear();
    m_nomsFichiers.clear();
    m_nomsFichiers.reserve(liste.entrees.size());
    for (const TEntreeDossier& entree : liste.entrees)
        m_nomsFichiers.append(entree.nom);

    QHash<QString, QList<TEntreeDossier>> groupes = grouperParCle(liste.entrees);
    for (auto ancien = m_groupes.begin(); ancien != m_groupes.end();) {
        if (groupes.contains(ancien.key())) {
            ++ancien;
            continue;
        }
        if (ancien->aEleve)
            changements.retires.append(ancien.key());
        changements.illisiblesChanges |= !ancien->illisibles.isEmpty();
        ancien = m_groupes.erase(ancien);
    }
    std::vector<TALire> aLire;
    aLire.reserve(std::size_t(groupes.size()));
    for (auto groupe = groupes.begin(); groupe != groupes.end(); ++groupe) {
        const auto connu = m_groupes.constFind(groupe.key());
        if (connu == m_groupes.constEnd() || connu->fichiers != groupe.value())
            aLire.push_back({groupe.key(), std::move(groupe.value()), {}});
    }
    // In name order, so that new rows come in the same order on every run; the pupils are put
    // in order through their addresses, which is cheaper than moving them.
    std::vector<TALire*> ordre;
    ordre.reserve(aLire.size());
    for (TALire& groupe : aLire)
        ordre.push_back(&groupe);
    std::sort(ordre.begin(), ordre.end(),
              [](const TALire* a, const TALire* b) { return a->cle < b->cle; });
    lireTous(*m_lectures, m_dossier, ordre);
    changements.eleves.reserve(qsizetype(ordre.size()));
    for (TALire* groupe : ordre) {
        TLectureCode& lecture = groupe->lu;
        TGroupe& connu = m_groupes[groupe->cle];
        if (lecture.eleve)
            changements.eleves.append(std::move(*lecture.eleve));
        else if (connu.aEleve)
            changements.retires.append(groupe->cle);
        changements.illisiblesChanges |=
            !connu.illisibles.isEmpty() || !lecture.illisibles.isEmpty();
        connu = {std::move(lecture.fichiers), std::move(lecture.illisibles),
                 lecture.eleve.has_value()};
    }
    return changements;
}

QList<TFichierIllisible> TLecteurClasse::illisibles() const
{
    QList<TFichierIllisible> tous;
    for (const TGroupe& groupe : m_groupes)
        tous.append(groupe.illisibles);
    std::stable_sort(tous.begin(), tous.end(),
                     [](const TFichierIllisible& a, const TFichierIllisible& b) {
                         return a.fichier < b.fichier;
                     });
    return tous;
}
