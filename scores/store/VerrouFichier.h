// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An advisory lock on a whole open file, held for the life of the object, so that two programs
// of the family doing a read-modify-write of the same file take turns. It is the lock of fcntl:
// it also works on network shares, and programs that take no lock are not stopped by it.

#include <QString>
#include <chrono>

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

private:
    int m_descripteur;
    // The fcntl command that set the lock (open-file or process lock), 0 when none is held.
    int m_commande = 0;
};
