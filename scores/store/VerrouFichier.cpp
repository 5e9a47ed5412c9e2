// SPDX-License-Identifier: GPL-3.0-or-later
#include "VerrouFichier.h"

#include "CheminAffichable.h"
#include "ErreurFichier.h"
#include "TraceFichiers.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
using namespace std::chrono_literals;

// F_SETLKW cannot be given a time limit: the lock is asked again after a short pause instead.
constexpr auto premierePause = 1ms;
constexpr auto pauseMaximale = 20ms;

enum class TReponse
{
    Pose,
    Occupe,
    // The call or the file system does not offer this kind of lock.
    NonOffert,
    Echec,
};

struct flock Description(short type)
{
    struct flock verrou = {};
    verrou.l_type = type;
    verrou.l_whence = SEEK_SET;
    // The whole file, however long it grows.
    verrou.l_start = 0;
    verrou.l_len = 0;
    return verrou;
}

bool EstNonOffert(int erreur)
{
    return erreur == EINVAL || erreur == ENOLCK || erreur == EOPNOTSUPP || erreur == ENOSYS;
}

TReponse Demander(int descripteur, int commande, short type)
{
    struct flock verrou = Description(type);
    for (;;) {
        if (::fcntl(descripteur, commande, &verrou) == 0)
            return TReponse::Pose;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EACCES)
            return TReponse::Occupe;
        return EstNonOffert(errno) ? TReponse::NonOffert : TReponse::Echec;
    }
}

using THorloge = std::chrono::steady_clock;

const QString extensionVerrou = QStringLiteral(".lck");
// Its creator's alone; it holds nothing anyway.
constexpr mode_t modeDossierVerrou = 0700;
// A lock folder removed by another program between two looks is simply tried again, this many
// times in a row at most before waiting like for a held one.
constexpr int essaisDossierVerrou = 3;

[[noreturn]] void signalerVerrouImpossible(const QString& chemin)
{
    throw ErreurFichier(QStringLiteral("Impossible de verrouiller le fichier « %1 ».")
                            .arg(CheminAffichable(chemin)));
}

[[noreturn]] void SignalerOccupe(const QString& chemin, std::chrono::milliseconds attente)
{
    TracerEchec(traceScores, QStringLiteral("lock (held by another program)"), chemin, 0);
    throw ErreurFichier(QStringLiteral("Le fichier « %1 » est occupé par un autre programme depuis "
                                       "plus de %2 secondes. Réessaie dans un moment.")
                            .arg(CheminAffichable(chemin))
                            .arg(std::max<qint64>(1, attente.count() / 1000)));
}

// Waits before asking again, a little longer each time.
class TPause
{
public:
    void Attendre()
    {
        std::this_thread::sleep_for(m_duree);
        m_duree = std::min<THorloge::duration>(m_duree * 2, pauseMaximale);
    }

private:
    THorloge::duration m_duree = premierePause;
};

enum class TDossierVerrou
{
    // We created it: the lock is ours.
    Cree,
    // Another program holds it.
    Tenu,
    // The share answered with an error that may pass: asked again, but never a reason to give up.
    Erreur,
    // No lock folder for us: the folder refuses new entries, something else has the name, or a
    // lock folder left behind may not be removed by us. The fcntl lock alone is taken, as before.
    Passe,
    // No such folder, for a moment or for good: an error that may pass, unless the caller said
    // that the file may well not be there.
    SansDossier,
};

// The folder will not have the lock folder, whatever we wait: no lock folder then. ENOENT is not
// one: the file beside it is there, and a share may answer so for a moment.
bool EstRefus(int erreur)
{
    return erreur == EACCES || erreur == EPERM || erreur == EROFS || erreur == ENOSPC ||
           erreur == EDQUOT || erreur == ENOTDIR || erreur == ENAMETOOLONG || erreur == ENOSYS ||
           erreur == EOPNOTSUPP;
}

// A lock folder left behind by a program that stopped while it held it.
bool EstAbandonne(const struct stat& etat)
{
    const auto age = std::time(nullptr) - etat.st_mtime;
    const auto limite = std::time_t(TVerrouDossier::ageAbandonne.count());
    // Dated far ahead: a clock that disagrees this much cannot tell its age; never wait forever.
    return age > limite || age < -limite;
}

TDossierVerrou EssayerDossierVerrou(const QByteArray& nom)
{
    for (int essai = 0; essai < essaisDossierVerrou; ++essai) {
        // A new folder, not a file: through some clients (smbnetfs) an exclusive creation of a
        // file succeeds on two machines at once, a folder's never does.
        if (::mkdir(nom.constData(), modeDossierVerrou) == 0)
            return TDossierVerrou::Cree;
        if (errno == EINTR)
            continue;
        if (EstRefus(errno))
            return TDossierVerrou::Passe;
        if (errno == ENOENT)
            return TDossierVerrou::SansDossier;
        // Some clients answer a folder being removed at that moment with an error (smbnetfs:
        // EIO): it is asked again like a held lock.
        if (errno != EEXIST)
            return TDossierVerrou::Erreur;
        struct stat etat = {};
        if (::lstat(nom.constData(), &etat) != 0) {
            if (errno == ENOENT)
                continue; // let go in the meantime
            return TDossierVerrou::Erreur;
        }
        // A file, a link or a FIFO is nobody's lock, and is never removed.
        if (!S_ISDIR(etat.st_mode))
            return TDossierVerrou::Passe;
        if (!EstAbandonne(etat))
            return TDossierVerrou::Tenu;
        // In a sticky folder only its owner may remove it, and one holding anything is not ours:
        // it is then passed over, left as it is.
        if (::rmdir(nom.constData()) != 0 && errno != ENOENT)
            return EstRefus(errno) || errno == ENOTEMPTY || errno == EEXIST
                       ? TDossierVerrou::Passe
                       : TDossierVerrou::Erreur;
    }
    return TDossierVerrou::Tenu;
}

// Asks the server for the file's size once the lock is ours: a network client may keep an old
// one for a while (smbnetfs, a second), and a writer appending at it would write over what
// another machine has just added.
void RafraichirTaille(int descripteur)
{
    struct statx etat = {};
    [[maybe_unused]] const int rafraichi =
        ::statx(descripteur, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_SIZE, &etat);
}

bool EstOrdinaire(int descripteur)
{
    struct stat etat = {};
    return ::fstat(descripteur, &etat) == 0 && S_ISREG(etat.st_mode);
}

// The lock of the open file itself where the system has it, so that another descriptor of the
// same program closing the file does not let it go; else the process lock.
const int commandes[] = {
#ifdef F_OFD_SETLK
    F_OFD_SETLK,
#endif
    F_SETLK,
};
} // namespace

QString TVerrouDossier::Chemin(const QString& chemin)
{
    return chemin + extensionVerrou;
}

TVerrouDossier::TVerrouDossier(const QString& chemin, std::chrono::milliseconds attente)
    : TVerrouDossier(chemin, attente, false)
{
}

std::unique_ptr<TVerrouDossier> TVerrouDossier::SiLeDossierExiste(const QString& chemin,
                                                                  std::chrono::milliseconds attente)
{
    auto verrou = std::unique_ptr<TVerrouDossier>(new TVerrouDossier(chemin, attente, true));
    if (verrou->m_sansDossier)
        return nullptr;
    return verrou;
}

TVerrouDossier::TVerrouDossier(const QString& chemin, std::chrono::milliseconds attente,
                               bool siLeDossierExiste)
{
    const auto limite = THorloge::now() + attente;
    const QByteArray nom = QFile::encodeName(Chemin(chemin));
    TPause pause;
    for (;;) {
        TDossierVerrou reponse = EssayerDossierVerrou(nom);
        if (reponse == TDossierVerrou::SansDossier && siLeDossierExiste) {
            m_sansDossier = true;
            return;
        }
        if (reponse == TDossierVerrou::SansDossier)
            reponse = TDossierVerrou::Erreur;
        if (reponse == TDossierVerrou::Cree)
            m_nom = nom;
        if (reponse == TDossierVerrou::Cree || reponse == TDossierVerrou::Passe)
            return;
        if (THorloge::now() >= limite) {
            // A share that keeps failing may still let another machine in: writing under the
            // fcntl lock alone, which such a client keeps to itself, could lose its lines.
            if (reponse == TDossierVerrou::Erreur) {
                TracerEchec(traceScores, QStringLiteral("lock folder (the share kept failing)"),
                            chemin, 0);
                signalerVerrouImpossible(chemin);
            }
            SignalerOccupe(chemin, attente);
        }
        pause.Attendre();
    }
}

TVerrouDossier::~TVerrouDossier()
{
    if (!m_nom.isEmpty())
        ::rmdir(m_nom.constData());
}

TVerrouFichier::TVerrouFichier(int descripteur, const QString& chemin, TType type,
                               std::chrono::milliseconds attente)
    : m_descripteur(descripteur)
{
    if (type == TType::Exclusif)
        m_dossier = std::make_unique<TVerrouDossier>(chemin, attente);
    PoserFcntl(type == TType::Exclusif ? F_WRLCK : F_RDLCK, attente, chemin);
    if (type == TType::Exclusif)
        RafraichirTaille(descripteur);
}

TVerrouFichier::TVerrouFichier(int descripteur, const QString& chemin,
                               std::unique_ptr<TVerrouDossier> dossier,
                               std::chrono::milliseconds attente)
    : m_descripteur(descripteur), m_dossier(std::move(dossier))
{
    PoserFcntl(F_WRLCK, attente, chemin);
}

TVerrouFichier::TVerrouFichier(int descripteur, const QString& chemin, TSurOrdinaire)
    : m_descripteur(descripteur)
{
    PoserFcntl(F_RDLCK, attenteParDefaut, chemin, true);
}

void TVerrouFichier::PoserFcntl(short typeVerrou, std::chrono::milliseconds attente,
                                const QString& chemin, bool surOrdinaire)
{
    const auto limite = THorloge::now() + attente;
    TPause pause;
    for (const int commande : commandes) {
        for (;;) {
            const TReponse reponse = Demander(m_descripteur, commande, typeVerrou);
            if (reponse == TReponse::Echec) {
                TracerEchec(traceScores, QStringLiteral("lock"), chemin, errno);
                signalerVerrouImpossible(chemin);
            }
            if (reponse == TReponse::Pose) {
                m_commande = commande;
                return;
            }
            if (reponse == TReponse::NonOffert)
                break;
            // A FIFO or a folder put in the file's place is never waited for.
            if (surOrdinaire && !EstOrdinaire(m_descripteur)) {
                m_refuse = true;
                return;
            }
            if (THorloge::now() >= limite)
                SignalerOccupe(chemin, attente);
            pause.Attendre();
        }
    }
    // No lock on this file system: the file is used as the family's other programs use it.
}

TVerrouFichier::~TVerrouFichier()
{
    if (m_commande == 0)
        return;
    struct flock verrou = Description(F_UNLCK);
    while (::fcntl(m_descripteur, m_commande, &verrou) != 0 && errno == EINTR) {
    }
}
