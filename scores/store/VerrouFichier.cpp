// SPDX-License-Identifier: GPL-3.0-or-later
#include "VerrouFichier.h"

#include "ErreurFichier.h"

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

struct flock description(short type)
{
    struct flock verrou = {};
    verrou.l_type = type;
    verrou.l_whence = SEEK_SET;
    // The whole file, however long it grows.
    verrou.l_start = 0;
    verrou.l_len = 0;
    return verrou;
}

bool estNonOffert(int erreur)
{
    return erreur == EINVAL || erreur == ENOLCK || erreur == EOPNOTSUPP || erreur == ENOSYS;
}

TReponse demander(int descripteur, int commande, short type)
{
    struct flock verrou = description(type);
    for (;;) {
        if (::fcntl(descripteur, commande, &verrou) == 0)
            return TReponse::Pose;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EACCES)
            return TReponse::Occupe;
        return estNonOffert(errno) ? TReponse::NonOffert : TReponse::Echec;
    }
}

using THorloge = std::chrono::steady_clock;

const QString extensionVerrou = QStringLiteral(".lck");
// Readable and writable by its creator alone; it holds nothing anyway.
constexpr mode_t modeFichierVerrou = 0600;
// A lock file removed by another program between two looks is simply tried again, this many
// times in a row at most before waiting like for a held one.
constexpr int essaisFichierVerrou = 3;

[[noreturn]] void signalerOccupe(const QString& chemin, std::chrono::milliseconds attente)
{
    throw ErreurFichier(QStringLiteral("Le fichier « %1 » est occupé par un autre programme depuis "
                                       "plus de %2 secondes. Réessaie dans un moment.")
                            .arg(QDir::toNativeSeparators(chemin))
                            .arg(std::max<qint64>(1, attente.count() / 1000)));
}

// Waits before asking again, a little longer each time.
class TPause
{
public:
    void attendre()
    {
        std::this_thread::sleep_for(m_duree);
        m_duree = std::min<THorloge::duration>(m_duree * 2, pauseMaximale);
    }

private:
    THorloge::duration m_duree = premierePause;
};

enum class TFichierVerrou
{
    // We created it: the lock is ours.
    Cree,
    // Another program holds it.
    Tenu,
    // No lock file for us: the folder refuses new files, something else has the name, or a lock
    // file left behind may not be removed by us. The fcntl lock alone is taken, as before.
    Passe,
};

// A lock file left behind by a program that stopped while it held it.
bool estAbandonne(const struct stat& etat)
{
    const auto age = std::time(nullptr) - etat.st_mtime;
    const auto limite = std::time_t(TVerrouFichier::ageVerrouAbandonne.count());
    // Dated far ahead: a clock that disagrees this much cannot tell its age; never wait forever.
    return age > limite || age < -limite;
}

TFichierVerrou essayerFichierVerrou(const QByteArray& nom)
{
    for (int essai = 0; essai < essaisFichierVerrou; ++essai) {
        const int fd =
            ::open(nom.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                   modeFichierVerrou);
        if (fd >= 0) {
            ::close(fd);
            return TFichierVerrou::Cree;
        }
        if (errno == EINTR)
            continue;
        if (errno != EEXIST)
            return TFichierVerrou::Passe;
        struct stat etat = {};
        if (::lstat(nom.constData(), &etat) != 0) {
            if (errno == ENOENT)
                continue; // let go in the meantime
            return TFichierVerrou::Passe;
        }
        // A folder, a link or a FIFO is nobody's lock, and is never removed.
        if (!S_ISREG(etat.st_mode))
            return TFichierVerrou::Passe;
        if (!estAbandonne(etat))
            return TFichierVerrou::Tenu;
        // In a sticky folder only its owner may remove it: it is then passed over, left as it is.
        if (::unlink(nom.constData()) != 0 && errno != ENOENT)
            return TFichierVerrou::Passe;
    }
    return TFichierVerrou::Tenu;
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

QString TVerrouFichier::CheminFichierVerrou(const QString& chemin)
{
    return chemin + extensionVerrou;
}

TVerrouFichier::TVerrouFichier(int descripteur, const QString& chemin, TType type,
                               std::chrono::milliseconds attente)
    : m_descripteur(descripteur)
{
    const auto limite = THorloge::now() + attente;
    if (type == TType::Exclusif) {
        const QByteArray nom = QFile::encodeName(CheminFichierVerrou(chemin));
        TPause pause;
        for (;;) {
            const TFichierVerrou reponse = essayerFichierVerrou(nom);
            if (reponse == TFichierVerrou::Cree)
                m_fichierVerrou = nom;
            if (reponse != TFichierVerrou::Tenu)
                break;
            if (THorloge::now() >= limite)
                signalerOccupe(chemin, attente);
            pause.attendre();
        }
    }
    try {
        poserFcntl(type == TType::Exclusif ? F_WRLCK : F_RDLCK, limite, attente, chemin);
    } catch (...) {
        lacherFichierVerrou();
        throw;
    }
}

void TVerrouFichier::poserFcntl(short typeVerrou, THorloge::time_point limite,
                                std::chrono::milliseconds attente, const QString& chemin)
{
    TPause pause;
    for (const int commande : commandes) {
        for (;;) {
            const TReponse reponse = demander(m_descripteur, commande, typeVerrou);
            if (reponse == TReponse::Echec)
                throw ErreurFichier(QStringLiteral("Impossible de verrouiller le fichier « %1 ».")
                                        .arg(QDir::toNativeSeparators(chemin)));
            if (reponse == TReponse::Pose) {
                m_commande = commande;
                return;
            }
            if (reponse == TReponse::NonOffert)
                break;
            if (THorloge::now() >= limite)
                signalerOccupe(chemin, attente);
            pause.attendre();
        }
    }
    // No lock on this file system: the file is used as the family's other programs use it.
}

void TVerrouFichier::lacherFichierVerrou() noexcept
{
    if (!m_fichierVerrou.isEmpty())
        ::unlink(m_fichierVerrou.constData());
    m_fichierVerrou.clear();
}

TVerrouFichier::~TVerrouFichier()
{
    if (m_commande != 0) {
        struct flock verrou = description(F_UNLCK);
        while (::fcntl(m_descripteur, m_commande, &verrou) != 0 && errno == EINTR) {
        }
    }
    // The lock file last: whoever takes it next finds the fcntl lock free too.
    lacherFichierVerrou();
}
