// SPDX-License-Identifier: GPL-3.0-or-later
#include "VerrouFichier.h"

#include "CheminAffichable.h"
#include "ErreurFichier.h"
#include "TraceFichiers.h"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <thread>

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

// The lock of the open file itself where the system has it, so that another descriptor of the
// same program closing the file does not let it go; else the process lock.
const int commandes[] = {
#ifdef F_OFD_SETLK
    F_OFD_SETLK,
#endif
    F_SETLK,
};
} // namespace

TVerrouFichier::TVerrouFichier(int descripteur, const QString& chemin, TType type,
                               std::chrono::milliseconds attente)
    : m_descripteur(descripteur)
{
    const short typeVerrou = type == TType::Exclusif ? F_WRLCK : F_RDLCK;
    const auto limite = std::chrono::steady_clock::now() + attente;
    auto pause = std::chrono::duration_cast<std::chrono::steady_clock::duration>(premierePause);
    for (const int commande : commandes) {
        for (;;) {
            const TReponse reponse = demander(descripteur, commande, typeVerrou);
            if (reponse == TReponse::Echec) {
                TracerEchec(traceScores, QStringLiteral("lock"), chemin, errno);
                throw ErreurFichier(QStringLiteral("Impossible de verrouiller le fichier « %1 ».")
                                        .arg(CheminAffichable(chemin)));
            }
            if (reponse == TReponse::Pose) {
                m_commande = commande;
                return;
            }
            if (reponse == TReponse::NonOffert)
                break;
            if (std::chrono::steady_clock::now() >= limite) {
                TracerEchec(traceScores, QStringLiteral("lock (held by another program)"), chemin,
                            0);
                throw ErreurFichier(
                    QStringLiteral("Le fichier « %1 » est occupé par un autre programme depuis "
                                   "plus de %2 secondes. Réessaie dans un moment.")
                        .arg(CheminAffichable(chemin))
                        .arg(std::max<qint64>(1, attente.count() / 1000)));
            }
            std::this_thread::sleep_for(pause);
            pause = std::min<std::chrono::steady_clock::duration>(pause * 2, pauseMaximale);
        }
    }
    // No lock on this file system: the file is used as the family's other programs use it.
}

TVerrouFichier::~TVerrouFichier()
{
    if (m_commande == 0)
        return;
    struct flock verrou = description(F_UNLCK);
    while (::fcntl(m_descripteur, m_commande, &verrou) != 0 && errno == EINTR) {
    }
}
