// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An advisory lock on a whole open file, held for the life of the object, so that two programs
// of the family doing a read-modify-write of the same file take turns. It is the lock of fcntl:
// it also works on network shares, and programs that take no lock are not stopped by it.
//
// Some network clients keep fcntl locks to themselves (smbnetfs, cifs mounted with nobrl): two
// machines would then both hold them. So a writer also creates, exclusively, an empty lock file
// beside the file ("NAME.lck", mode 0600), which the server itself gives to one machine only,
// and removes it when it lets go. A lock file older than ageVerrouAbandonne (by its modification
// time), or dated that much ahead of this machine's clock, was left by a program that stopped
// before removing it: it is removed, or, where the folder does not let us (a sticky folder, the
// file of another account), passed over, as is anything at that name that is not a regular file
// and a folder that refuses new files.

#include <QString>
#include <chrono>

// For the installation check: which mounts of a share keep their locks, for the administrator.
inline constexpr char ConseilMontagePartage[] =
    "Verrous : un partage monté avec cifs (sans l'option nobrl) ou NFS (sans nolock) transmet "
    "les verrous au serveur.\n"
    "smbnetfs, nobrl et nolock les gardent sur le poste : Cartilo se fie alors à ses fichiers "
    ".lck, que le dossier des scores doit accepter.";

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
    // A writer holds its lock file for well under a second (the wait above at most besides); the
    // margin also covers clocks of the machines and the server that disagree by less than this.
    static constexpr std::chrono::seconds ageVerrouAbandonne{60};

    // The lock file of the file `chemin`.
    static QString CheminFichierVerrou(const QString& chemin);

    // Locks the file open on `descripteur` (opened for writing when the lock is exclusive),
    // waiting at most `attente`. Throws ErreurFichier, naming `chemin`, when another program keeps
    // the file locked longer than that. On a file system without locks it goes on unlocked.
    // Destroy the lock before closing the descriptor.
    TVerrouFichier(int descripteur, const QString& chemin, TType type = TType::Exclusif,
                   std::chrono::milliseconds attente = attenteParDefaut);
    ~TVerrouFichier();

    TVerrouFichier(const TVerrouFichier&) = delete;
    TVerrouFichier& operator=(const TVerrouFichier&) = delete;

    // False when the file system offers no lock and the file is used unlocked.
    bool estPose() const { return m_commande != 0; }
    // Whether this lock created the lock file beside the file (and will remove it).
    bool tientFichierVerrou() const { return !m_fichierVerrou.isEmpty(); }

private:
    void poserFcntl(short typeVerrou, std::chrono::steady_clock::time_point limite,
                    std::chrono::milliseconds attente, const QString& chemin);
    void lacherFichierVerrou() noexcept;

    int m_descripteur;
    // The fcntl command that set the lock (open-file or process lock), 0 when none is held.
    int m_commande = 0;
    // The system name of the lock file this lock created, empty when it holds none.
    QByteArray m_fichierVerrou;
};
