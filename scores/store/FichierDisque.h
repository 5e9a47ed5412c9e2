// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The file system calls behind the score files and the ini file: opening regular files only,
// reading and writing whole byte ranges, and replacing a whole file safely in shared folders.

#include "EtatFichier.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

// An open file descriptor, closed when destroyed.
class TDescripteur
{
public:
    TDescripteur() = default;
    explicit TDescripteur(int fd) : m_fd(fd) {}
    ~TDescripteur();
    TDescripteur(TDescripteur&& autre) noexcept : m_fd(autre.m_fd) { autre.m_fd = -1; }
    TDescripteur& operator=(TDescripteur&& autre) noexcept;
    TDescripteur(const TDescripteur&) = delete;
    TDescripteur& operator=(const TDescripteur&) = delete;

    int Fd() const { return m_fd; }
    bool EstOuvert() const { return m_fd >= 0; }
    // Closes now; false when the system reports an error (a write that did not reach the disk).
    bool Fermer();

private:
    int m_fd = -1;
};

enum class TLiens
{
    // A symbolic link is never followed: the entry itself must be a regular file.
    Refuses,
    Suivis,
};

// Which file an open descriptor is, as the system said when it was opened.
struct TEtatOuvert
{
    dev_t appareil = 0;
    ino_t numero = 0;
};

// Opens `chemin` for reading and writing (or reading only) when it is a regular file; gives a
// closed descriptor for anything else (no entry, a link when links are refused, a folder, a FIFO,
// a device, a socket, no permission). Never blocks, whatever the entry is. When it fails,
// `erreur` (if given) receives the errno of the call that failed, or 0 for an entry that is there
// but is not a regular file; `ouvert`, when given, receives which file was opened.
TDescripteur OuvrirFichierOrdinaire(const QString& chemin, TLiens liens, bool enEcriture = true,
                                    int* erreur = nullptr, TEtatOuvert* ouvert = nullptr);

// Opens `chemin` for reading without a look at its entry first, for a name that a listing gave as
// a regular file: the open itself refuses a link (ELOOP) and never waits on a FIFO. The caller
// looks at what it opened (fstat) once it holds the lock, and passes over anything but a regular
// file (only root can make a device, the one entry whose open alone could have effects). When it
// fails, `erreur` receives the errno of the open, or 0 for an entry that is no regular file (a
// link, a socket).
TDescripteur OuvrirSansRegarder(const QString& chemin, int& erreur);

// Opens `chemin` for reading and writing without a look at its entry first, as
// OuvrirSansRegarder does: the open itself refuses a link and never waits on a FIFO, and anything
// but a regular file is closed again. `ouvert` receives which file was opened.
TDescripteur OuvrirEnEcritureSansRegarder(const QString& chemin, TEtatOuvert& ouvert);

// What a reader keeps of a file's status.
TEtatFichier EtatDe(const struct stat& etat);

// Whether anything, of any kind, has this name.
bool EntreeExiste(const QString& chemin);
// Whether this name is a regular file itself, not a link to one.
bool EstFichierOrdinaire(const QString& chemin);
// Whether `fd` is still the file named `chemin` (it may have been replaced while we waited).
bool EstToujoursLeFichier(int fd, const QString& chemin);
// The same with one look at the name only, for the file `ouvert` opened; `taille` then receives
// its size.
bool EstToujoursLeFichier(const TEtatOuvert& ouvert, const QString& chemin, qint64& taille);

// Reads up to `taille` bytes at `position`; fewer only at the end of the file. Throws ErreurFichier
// on a device error.
QByteArray LireA(int fd, qint64 position, qint64 taille, const QString& chemin);
// Writes every byte at `position`, or throws ErreurFichier.
void EcrireA(int fd, qint64 position, const QByteArray& octets, const QString& chemin);

// The mode of a new pupil file in a folder of mode `modeDossier`: read and write for its owner;
// for its group, the read and write that the folder gives its group when the group may list the
// folder and the file belongs to the folder's group (a set-group-ID folder), else nothing; for
// others, read only when the folder lets them list it, else nothing, and never write. So a drop box
// (mode 3773: others may enter and create, not list) keeps every pupil's file from the others,
// whatever the umask.
mode_t ModeSelonDossier(mode_t modeDossier, bool groupeDuDossier);

// Gives the new file open on `fd` the mode ModeSelonDossier decides for the folder `dossier`.
// False when the folder cannot be looked at or the mode cannot be set.
bool DonnerModeDuDossier(int fd, const QString& dossier);

// Creates the new file `chemin` with `options` (O_EXCL: never what is there, and no link
// followed), with the mode ModeSelonDossier decides in the folder `dossier`, whatever the umask:
// created with no more than that mode, it is set again only where the umask took from it or the
// folder's group gives its own. Failing a look at the folder, it stays its owner's alone. `etat`
// receives the new file's status. -1 with errno set when it cannot be created.
int CreerAvecModeDuDossier(const QString& chemin, const QString& dossier, int options,
                           struct stat& etat);

// The mode a file gets when RemplacerFichier creates it (a replaced file keeps its own).
enum class TModeNouveau
{
    // As the system gives it (umask): the ini file.
    Systeme,
    // As its folder decides (DonnerModeDuDossier): the pupil files.
    DuDossier,
    // As its folder decides, and readable by every account that may enter the folder: a file
    // that every pupil's program reads and that holds no personal data (the class settings).
    DuDossierLisible,
};

enum class TRemplacement
{
    // A temporary file was renamed over the old one.
    Remplace,
    // The folder refused the temporary file or the rename: the old file was written in place.
    SurPlace,
    // The folder refuses a new file and there was no old one to write in place.
    Refuse,
};

// Makes `contenu` the whole content of `chemin`. The new content goes to a temporary file beside
// it, with the owner and mode of the file it replaces (a new file's mode as `mode` says), then is
// renamed over it, so a crash leaves the old file whole; the temporary file is never more open
// than the file will be. When the folder refuses the temporary file or the rename, or the owner
// cannot be kept, the file open on `ancien` (a closed descriptor for a new file) is written in
// place. Throws ErreurFichier, with `nature` ("le fichier de scores") in its message, when a write
// fails; the old file is then left as it was whenever it was not being written in place.
TRemplacement RemplacerFichier(const QString& chemin, const QByteArray& contenu,
                               const TDescripteur& ancien, const QString& nature,
                               TModeNouveau mode = TModeNouveau::Systeme);

enum class TCreation
{
    Creee,
    // Something of that name is already there: it is left as it was.
    Existe,
    // The folder refuses a new file.
    Refusee,
};

// Makes a new file `chemin` holding `contenu`, only where nothing has that name: it never opens
// nor replaces an entry, and follows no link. The content is written under the file's lock, which
// readers take before they read. The file is handed back open in `cree`, for
// SynchroniserFichiers. Throws ErreurFichier, with `nature` in its message, when a write fails.
TCreation CreerFichierExclusif(const QString& chemin, const QByteArray& contenu,
                               const QString& nature, TDescripteur& cree);

// Makes sure the files just made in `dossier`, and their names, reached the disk, then closes them:
// once for many files, rather than once for each. Throws ErreurFichier when it fails.
void SynchroniserFichiers(std::vector<TDescripteur>& fichiers, const QString& dossier,
                          const QString& nature);

// How old a temporary file must be before it counts as left behind by a crashed write.
constexpr std::chrono::seconds ageTemporaireAbandonne{10 * 60};

// Removes the temporary files a crashed replacement of `chemin` left behind ("NAME.XXXXXX"):
// regular files only, older than `age`. Does nothing when the folder cannot be listed.
void SupprimerTemporairesAbandonnes(const QString& chemin,
                                    std::chrono::seconds age = ageTemporaireAbandonne);
