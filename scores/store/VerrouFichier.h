// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An advisory lock on a whole open file, held for the life of the object, so that two programs
// of the family doing a read-modify-write of the same file take turns. It is the lock of fcntl:
// it also works on network shares, and programs that take no lock are not stopped by it.
//
// Some network clients keep fcntl locks to themselves (smbnetfs, cifs mounted with nobrl): two
// machines would then both hold them. So a writer also creates an empty lock folder beside the
// file ("NAME.lck", mode 0700): creating a folder that exists fails on the server itself, so only
// one machine has it; the writer removes it when it lets go. A lock folder older than
// TVerrouDossier::ageAbandonne (by its modification time), or dated that much ahead of this
// machine's clock, was left by a program that stopped before removing it: it is removed, or, where
// the folder does not let us (a sticky folder, the lock of another account), passed over, as is
// anything at that name that is not a folder, and a folder that refuses new entries.

#include <QByteArray>
#include <QString>
#include <chrono>
#include <memory>

// For the installation check: which mounts of a share keep their locks, for the administrator.
inline constexpr char ConseilMontagePartage[] =
    "Verrous : un partage monté avec cifs (sans l'option nobrl) ou NFS (sans nolock) transmet "
    "les verrous au serveur.\n"
    "smbnetfs, nobrl et nolock les gardent sur le poste : Cartilo se fie alors à ses dossiers "
    ".lck, que le dossier des scores doit accepter.";

// The lock folder beside a file, held for the life of the object. Taken before the file is
// opened, it also keeps two machines from having the file open at once, which some clients
// answer with errors or old content.
class TVerrouDossier
{
public:
    // A writer holds it for well under a second (the wait for the fcntl lock at most besides); the
    // margin also covers clocks of the machines and the server that disagree by less than this.
    static constexpr std::chrono::seconds ageAbandonne{60};

    // The lock folder of the file `chemin`.
    static QString Chemin(const QString& chemin);

    // Takes the lock folder of `chemin`, waiting at most `attente` for another program to let it
    // go; throws ErreurFichier, naming `chemin`, after that, and also when the share answered
    // with errors all that time (a write without it could lose lines). Passes over what is not
    // to be had (see above) and goes on without it.
    TVerrouDossier(const QString& chemin, std::chrono::milliseconds attente);
    // The same for a file that may not be there: nothing, at once, when the folder the lock
    // folder goes in says it has no such entry (ENOENT), which the other waits out.
    static std::unique_ptr<TVerrouDossier> SiLeDossierExiste(const QString& chemin,
                                                             std::chrono::milliseconds attente);
    ~TVerrouDossier();

    TVerrouDossier(const TVerrouDossier&) = delete;
    TVerrouDossier& operator=(const TVerrouDossier&) = delete;

    // Whether this lock created the lock folder (and will remove it).
    bool EstTenu() const { return !m_nom.isEmpty(); }

private:
    TVerrouDossier(const QString& chemin, std::chrono::milliseconds attente,
                   bool siLeDossierExiste);

    // The system name of the lock folder this lock created, empty when it holds none.
    QByteArray m_nom;
    bool m_sansDossier = false;
};

class TVerrouFichier
{
public:
    enum class TType
    {
        // Several readers at once, no writer.
        Partage,
        // One writer alone.
        Exclusif,
    };

    // How long to wait for another program to let go before giving up.
    static constexpr std::chrono::milliseconds attenteParDefaut{5000};

    // Locks the file open on `descripteur` (opened for writing when the lock is exclusive),
    // waiting at most `attente`; an exclusive lock takes the lock folder first, and once held asks
    // the server for the file's size, which a network client may have kept. Throws
    // ErreurFichier, naming `chemin`, when another program keeps the file locked longer than
    // that. On a file system without locks it goes on unlocked. Destroy the lock before closing
    // the descriptor.
    TVerrouFichier(int descripteur, const QString& chemin, TType type = TType::Exclusif,
                   std::chrono::milliseconds attente = attenteParDefaut);
    // An exclusive lock whose lock folder `dossier` was taken before the file was opened. Unlike
    // the other, it leaves asking the server for the file's size to the caller.
    TVerrouFichier(int descripteur, const QString& chemin, std::unique_ptr<TVerrouDossier> dossier,
                   std::chrono::milliseconds attente = attenteParDefaut);
    // A shared lock on a file opened without a look at its entry first: while another program
    // holds the lock, the open file is looked at before waiting, and anything but a regular file
    // is given up at once (EstRefuse), never waited for.
    struct TSurOrdinaire
    {
    };
    TVerrouFichier(int descripteur, const QString& chemin, TSurOrdinaire);
    ~TVerrouFichier();

    TVerrouFichier(const TVerrouFichier&) = delete;
    TVerrouFichier& operator=(const TVerrouFichier&) = delete;

    // False when the file system offers no lock and the file is used unlocked.
    bool EstPose() const { return m_commande != 0; }
    // Whether this lock holds the lock folder beside the file (and will remove it).
    bool TientDossierVerrou() const { return m_dossier && m_dossier->EstTenu(); }
    // The file was held by another program and is not a regular file: no lock was taken.
    bool EstRefuse() const { return m_refuse; }
    // Leaves the lock to the close of the descriptor, which lets it go without a call of its
    // own: an open-file lock goes with its last descriptor, and a process lock with any close of
    // the file, as an unlock would have let go every lock of the process on it anyway. Only for
    // a lock without a lock folder, whose descriptor is closed next.
    void LaisserALaFermeture() { m_commande = 0; }
    // The same for a lock that may hold a lock folder, which is handed back: let it go once the
    // descriptor is closed, so that the file's last writes reach the server before another
    // machine may take the file.
    std::unique_ptr<TVerrouDossier> ConfierALaFermeture()
    {
        m_commande = 0;
        return std::move(m_dossier);
    }

private:
    void PoserFcntl(short typeVerrou, std::chrono::milliseconds attente, const QString& chemin,
                    bool surOrdinaire = false);

    int m_descripteur;
    // The fcntl command that set the lock (open-file or process lock), 0 when none is held.
    int m_commande = 0;
    // Let go after the fcntl lock: whoever takes it next finds the file free.
    std::unique_ptr<TVerrouDossier> m_dossier;
    bool m_refuse = false;
};
