// SPDX-License-Identifier: GPL-3.0-or-later
#include "FichierDisque.h"

#include "CheminAffichable.h"
#include "ErreurFichier.h"
#include "TraceFichiers.h"
#include "VerrouFichier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {
// The temporary files are named as QSaveFile names its own: "NAME." and six letters or digits.
constexpr int longueurSuffixeTemporaire = 6;
constexpr int essaisNomTemporaire = 100;
constexpr mode_t modeNouveauFichier = 0666;
// Until it has the mode it will keep, a temporary file is its owner's alone.
constexpr mode_t modeTemporairePrive = 0600;
constexpr mode_t bitsDeMode = 07777;

[[noreturn]] void Echouer(const QString& quoi, const QString& chemin)
{
    TracerEchec(traceScores, quoi, chemin, errno);
    throw ErreurFichier(QStringLiteral("%1 « %2 ».").arg(quoi, CheminAffichable(chemin)));
}

bool EstLettreOuChiffreAscii(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

QByteArray SuffixeAuHasard()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffixe(longueurSuffixeTemporaire, '\0');
    for (char& c : suffixe)
        c = alphabet[QRandomGenerator::system()->bounded(int(sizeof(alphabet) - 1))];
    return suffixe;
}

// A new temporary file beside `chemin`, or a closed descriptor when the folder refuses it, with
// `mode` less the umask.
TDescripteur CreerTemporaire(const QString& chemin, QByteArray& nom, mode_t mode)
{
    for (int essai = 0; essai < essaisNomTemporaire; ++essai) {
        nom = QFile::encodeName(chemin) + '.' + SuffixeAuHasard();
        const int fd =
            ::open(nom.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0)
            return TDescripteur(fd);
        if (errno != EEXIST && errno != EINTR)
            break;
    }
    return TDescripteur();
}

// Gives the temporary file the owner, group and mode of the file it replaces; false when the
// system does not let us (the old file belongs to someone else).
bool GarderProprietaire(int temporaire, int ancien)
{
    struct stat avant = {};
    struct stat nouveau = {};
    if (::fstat(ancien, &avant) != 0 || ::fstat(temporaire, &nouveau) != 0)
        return false;
    if ((avant.st_uid != nouveau.st_uid || avant.st_gid != nouveau.st_gid) &&
        ::fchown(temporaire, avant.st_uid, avant.st_gid) != 0)
        return false;
    // After the owner: changing it clears the set-user and set-group bits.
    return ::fchmod(temporaire, avant.st_mode & bitsDeMode) == 0;
}

// Removes a temporary file that did not become the file.
struct TTemporaire
{
    QByteArray nom;
    TDescripteur fd;
    bool garde = false;
    ~TTemporaire()
    {
        if (!garde && !nom.isEmpty())
            ::unlink(nom.constData());
    }
};

// Adds read for others to the mode of the file open on `fd`.
bool rendreLisible(int fd)
{
    struct stat etat = {};
    return ::fstat(fd, &etat) == 0 && ::fchmod(fd, (etat.st_mode & bitsDeMode) | S_IROTH) == 0;
}

void EcrireSurPlace(const TDescripteur& ancien, const QByteArray& contenu, const QString& chemin,
                    const QString& nature)
{
    const QString echec = QStringLiteral("Impossible d'écrire %1").arg(nature);
    // Written before the file is shortened, so a failure leaves no shorter file than needed.
    EcrireA(ancien.Fd(), 0, contenu, chemin);
    if (::ftruncate(ancien.Fd(), contenu.size()) != 0 || ::fsync(ancien.Fd()) != 0)
        Echouer(echec, chemin);
}
} // namespace

TDescripteur::~TDescripteur()
{
    Fermer();
}

TDescripteur& TDescripteur::operator=(TDescripteur&& autre) noexcept
{
    if (this != &autre) {
        Fermer();
        m_fd = autre.m_fd;
        autre.m_fd = -1;
    }
    return *this;
}

bool TDescripteur::Fermer()
{
    if (m_fd < 0)
        return true;
    // Never retried: on Linux the descriptor is gone even when close reports EINTR.
    const bool ferme = ::close(m_fd) == 0 || errno == EINTR;
    m_fd = -1;
    return ferme;
}

TDescripteur OuvrirFichierOrdinaire(const QString& chemin, TLiens liens, bool enEcriture,
                                    int* erreur, TEtatOuvert* etatOuvert)
{
    const auto echec = [erreur](int pourquoi) {
        if (erreur)
            *erreur = pourquoi;
        return TDescripteur();
    };
    const QByteArray nom = QFile::encodeName(chemin);
    struct stat entree = {};
    // A device is not even opened: opening some has effects of its own.
    const int etat = liens == TLiens::Refuses ? ::lstat(nom.constData(), &entree)
                                              : ::stat(nom.constData(), &entree);
    if (etat != 0)
        return echec(errno);
    if (!S_ISREG(entree.st_mode))
        return echec(0);
    // The entry may change between the look and the open: the open itself refuses a link and
    // never waits on a FIFO, and the open file is looked at again.
    int options = (enEcriture ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (liens == TLiens::Refuses)
        options |= O_NOFOLLOW;
    TDescripteur fichier(::open(nom.constData(), options));
    if (!fichier.EstOuvert())
        return echec(errno);
    struct stat ouvert = {};
    if (::fstat(fichier.Fd(), &ouvert) != 0)
        return echec(errno);
    if (!S_ISREG(ouvert.st_mode))
        return echec(0);
    // O_NONBLOCK stays: it changes nothing for a regular file, and clearing it costs two calls
    // on every open, which a far share makes slow.
    if (etatOuvert)
        *etatOuvert = {ouvert.st_dev, ouvert.st_ino};
    return fichier;
}

TDescripteur OuvrirSansRegarder(const QString& chemin, int& erreur)
{
    TDescripteur fichier(::open(QFile::encodeName(chemin).constData(),
                                O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    // A link, a socket and a device without a driver are no regular file.
    if (!fichier.EstOuvert())
        erreur = errno == ELOOP || errno == ENXIO || errno == ENODEV ? 0 : errno;
    return fichier;
}

TDescripteur OuvrirEnEcritureSansRegarder(const QString& chemin, TEtatOuvert& ouvert)
{
    TDescripteur fichier(::open(QFile::encodeName(chemin).constData(),
                                O_RDWR | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    struct stat etat = {};
    if (!fichier.EstOuvert() || ::fstat(fichier.Fd(), &etat) != 0 || !S_ISREG(etat.st_mode))
        return {};
    ouvert = {etat.st_dev, etat.st_ino};
    return fichier;
}

TEtatFichier EtatDe(const struct stat& etat)
{
    constexpr qint64 nanosecondesParSeconde = 1000000000;
    return {qint64(etat.st_size),
            qint64(etat.st_mtim.tv_sec) * nanosecondesParSeconde + etat.st_mtim.tv_nsec,
            quint64(etat.st_ino)};
}

bool EntreeExiste(const QString& chemin)
{
    struct stat entree = {};
    return ::lstat(QFile::encodeName(chemin).constData(), &entree) == 0;
}

bool EstFichierOrdinaire(const QString& chemin)
{
    struct stat entree = {};
    return ::lstat(QFile::encodeName(chemin).constData(), &entree) == 0 && S_ISREG(entree.st_mode);
}

bool EstToujoursLeFichier(int fd, const QString& chemin)
{
    struct stat ouvert = {};
    struct stat nomme = {};
    return ::fstat(fd, &ouvert) == 0 &&
           ::lstat(QFile::encodeName(chemin).constData(), &nomme) == 0 &&
           ouvert.st_dev == nomme.st_dev && ouvert.st_ino == nomme.st_ino;
}

bool EstToujoursLeFichier(const TEtatOuvert& ouvert, const QString& chemin, qint64& taille)
{
    // Asked of the server itself: a network client may keep a file's size for a while, and the
    // size another machine has just given the file is the one that counts.
    struct statx nomme = {};
    if (::statx(AT_FDCWD, QFile::encodeName(chemin).constData(),
                AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC, STATX_INO | STATX_SIZE, &nomme) != 0 ||
        ouvert.appareil != makedev(nomme.stx_dev_major, nomme.stx_dev_minor) ||
        ouvert.numero != nomme.stx_ino)
        return false;
    taille = qint64(nomme.stx_size);
    return true;
}

QByteArray LireA(int fd, qint64 position, qint64 taille, const QString& chemin)
{
    QByteArray octets(taille, Qt::Uninitialized);
    qint64 lus = 0;
    while (lus < taille) {
        const ssize_t n = ::pread(fd, octets.data() + lus, size_t(taille - lus), position + lus);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Echouer(QStringLiteral("Erreur de lecture dans le fichier"), chemin);
        if (n == 0)
            break;
        lus += n;
    }
    octets.truncate(lus);
    return octets;
}

void EcrireA(int fd, qint64 position, const QByteArray& octets, const QString& chemin)
{
    qint64 ecrits = 0;
    while (ecrits < octets.size()) {
        const ssize_t n = ::pwrite(fd, octets.constData() + ecrits, size_t(octets.size() - ecrits),
                                   position + ecrits);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            Echouer(QStringLiteral("Impossible d'écrire dans le fichier"), chemin);
        ecrits += n;
    }
}

mode_t ModeSelonDossier(mode_t modeDossier, bool groupeDuDossier)
{
    mode_t mode = S_IRUSR | S_IWUSR;
    // A group that may not list the folder has a drop box too: nothing.
    if (groupeDuDossier && (modeDossier & S_IRGRP) != 0)
        mode |= modeDossier & (S_IRGRP | S_IWGRP);
    if ((modeDossier & S_IROTH) != 0)
        mode |= S_IROTH;
    return mode;
}

bool DonnerModeDuDossier(int fd, const QString& dossier)
{
    struct stat repertoire = {};
    struct stat fichier = {};
    if (::stat(QFile::encodeName(dossier).constData(), &repertoire) != 0 ||
        ::fstat(fd, &fichier) != 0)
        return false;
    return ::fchmod(fd,
                    ModeSelonDossier(repertoire.st_mode, fichier.st_gid == repertoire.st_gid)) == 0;
}

int CreerAvecModeDuDossier(const QString& chemin, const QString& dossier, int options,
                           struct stat& etat)
{
    struct stat repertoire = {};
    const bool dossierVu = ::stat(QFile::encodeName(dossier).constData(), &repertoire) == 0;
    // The group's bits wait for the new file's group: never more open than it will be.
    const mode_t sansGroupe =
        dossierVu ? ModeSelonDossier(repertoire.st_mode, false) : modeTemporairePrive;
    int fd;
    do
        fd = ::open(QFile::encodeName(chemin).constData(), options | O_CREAT | O_EXCL | O_NOFOLLOW,
                    sansGroupe);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fd;
    if (::fstat(fd, &etat) != 0) {
        const int erreur = errno;
        ::close(fd);
        errno = erreur;
        return -1;
    }
    if (!dossierVu)
        return fd;
    const mode_t voulu = ModeSelonDossier(repertoire.st_mode, etat.st_gid == repertoire.st_gid);
    // Failing that, the file keeps the mode it was created with, no more open than wanted.
    if ((etat.st_mode & bitsDeMode) != voulu && ::fchmod(fd, voulu) == 0)
        etat.st_mode = (etat.st_mode & ~bitsDeMode) | voulu;
    return fd;
}

TRemplacement RemplacerFichier(const QString& chemin, const QByteArray& contenu,
                               const TDescripteur& ancien, const QString& nature, TModeNouveau mode)
{
    const QString echec = QStringLiteral("Impossible d'écrire %1").arg(nature);
    const bool modeSysteme = !ancien.EstOuvert() && mode == TModeNouveau::Systeme;
    TTemporaire temporaire;
    temporaire.fd = CreerTemporaire(chemin, temporaire.nom,
                                    modeSysteme ? modeNouveauFichier : modeTemporairePrive);
    if (!temporaire.fd.EstOuvert()) {
        if (!ancien.EstOuvert())
            return TRemplacement::Refuse;
        EcrireSurPlace(ancien, contenu, chemin, nature);
        return TRemplacement::SurPlace;
    }
    // A file that would change hands is written in place: its owner keeps it.
    if (ancien.EstOuvert() && !GarderProprietaire(temporaire.fd.Fd(), ancien.Fd())) {
        EcrireSurPlace(ancien, contenu, chemin, nature);
        return TRemplacement::SurPlace;
    }
    if (!ancien.EstOuvert() && mode != TModeNouveau::Systeme &&
        !DonnerModeDuDossier(temporaire.fd.Fd(), QFileInfo(chemin).absolutePath()))
        Echouer(echec, chemin);
    if (!ancien.EstOuvert() && mode == TModeNouveau::DuDossierLisible &&
        !rendreLisible(temporaire.fd.Fd()))
        Echouer(echec, chemin);
    try {
        EcrireA(temporaire.fd.Fd(), 0, contenu, chemin);
    } catch (const ErreurFichier&) {
        Echouer(echec, chemin);
    }
    if (::fsync(temporaire.fd.Fd()) != 0 || !temporaire.fd.Fermer())
        Echouer(echec, chemin);
    if (::rename(temporaire.nom.constData(), QFile::encodeName(chemin).constData()) != 0) {
        // A sticky folder lets us create our file but not replace another user's.
        if (!ancien.EstOuvert())
            return TRemplacement::Refuse;
        EcrireSurPlace(ancien, contenu, chemin, nature);
        return TRemplacement::SurPlace;
    }
    temporaire.garde = true;
    return TRemplacement::Remplace;
}

TCreation CreerFichierExclusif(const QString& chemin, const QByteArray& contenu,
                               const QString& nature, TDescripteur& cree)
{
    // O_EXCL never opens what is there, whatever it is, nor follows a link. The new file is its
    // owner's alone until it has the mode its folder gives, as every other new pupil file.
    TDescripteur fd(::open(QFile::encodeName(chemin).constData(),
                           O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                           modeTemporairePrive));
    if (!fd.EstOuvert())
        return errno == EEXIST ? TCreation::Existe : TCreation::Refusee;
    if (!DonnerModeDuDossier(fd.Fd(), QFileInfo(chemin).absolutePath()))
        Echouer(QStringLiteral("Impossible de régler les droits de %1").arg(nature), chemin);
    {
        // Readers wait for the whole content: they take the lock before reading.
        const TVerrouFichier verrou(fd.Fd(), chemin);
        try {
            EcrireA(fd.Fd(), 0, contenu, chemin);
        } catch (const ErreurFichier&) {
            Echouer(QStringLiteral("Impossible d'écrire %1").arg(nature), chemin);
        }
    }
    cree = std::move(fd);
    return TCreation::Creee;
}

void SynchroniserFichiers(std::vector<TDescripteur>& fichiers, const QString& dossier,
                          const QString& nature)
{
    if (fichiers.empty())
        return;
    // One flush of the folder's file system makes every new file and name reach the disk, where
    // one sync per file would wait for the disk a thousand times.
    const TDescripteur repertoire(
        ::open(QFile::encodeName(dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const bool synchronise = repertoire.EstOuvert() && ::syncfs(repertoire.Fd()) == 0;
    for (TDescripteur& fd : fichiers)
        if ((!synchronise && ::fdatasync(fd.Fd()) != 0) || !fd.Fermer())
            Echouer(QStringLiteral("Impossible d'écrire %1 dans").arg(nature), dossier);
    fichiers.clear();
}

void SupprimerTemporairesAbandonnes(const QString& chemin, std::chrono::seconds age)
{
    const QFileInfo info(chemin);
    const QByteArray dossier = QFile::encodeName(info.absolutePath());
    const QByteArray prefixe = QFile::encodeName(info.fileName()) + '.';
    const std::unique_ptr<DIR, int (*)(DIR*)> repertoire(::opendir(dossier.constData()),
                                                         ::closedir);
    if (!repertoire)
        return;
    const std::time_t limite = std::time(nullptr) - age.count();
    while (const dirent* entree = ::readdir(repertoire.get())) {
        const QByteArray nom(entree->d_name);
        if (nom.size() != prefixe.size() + longueurSuffixeTemporaire || !nom.startsWith(prefixe))
            continue;
        const QByteArray suffixe = nom.mid(prefixe.size());
        if (!std::all_of(suffixe.begin(), suffixe.end(), EstLettreOuChiffreAscii))
            continue;
        struct stat etat = {};
        if (::fstatat(::dirfd(repertoire.get()), nom.constData(), &etat, AT_SYMLINK_NOFOLLOW) !=
                0 ||
            !S_ISREG(etat.st_mode) || etat.st_mtime > limite)
            continue;
        ::unlinkat(::dirfd(repertoire.get()), nom.constData(), 0);
    }
}
