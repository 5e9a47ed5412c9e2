// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A pupil's two files, the score file and the journal, held under their exclusive locks for the
// teacher's operations that change or move both (merging two pupils, archiving one). A program
// recording for that pupil meanwhile waits for the locks, then finds the files as they were left.
// Several pupils are always locked in the order of their codes (TElevesVerrouilles), so that two
// teachers working on the same two pupils from either end take turns instead of waiting on each
// other.

#include "FichierDisque.h"
#include "FichierScores.h"
#include "VerrouFichier.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

class TEleveVerrouille
{
public:
    // The pupil's files locked, or nothing when the pupil has no score file. Throws ErreurFichier
    // when another program keeps a lock too long, or the journal cannot be opened.
    static std::unique_ptr<TEleveVerrouille> Verrouiller(const QString& dossier,
                                                         const QString& code);
    ~TEleveVerrouille();
    TEleveVerrouille(const TEleveVerrouille&) = delete;
    TEleveVerrouille& operator=(const TEleveVerrouille&) = delete;

    const QString& Code() const { return m_code; }
    TFicheVerrouillee& Fiche() { return *m_fiche; }
    const TFicheVerrouillee& Fiche() const { return *m_fiche; }
    // The journal's path: where it is, or where the store would create it.
    const QString& CheminJournal() const { return m_cheminJournal; }
    bool AJournal() const { return m_journal.EstOuvert(); }
    // The whole journal, empty when there is none.
    QByteArray LireJournal() const;
    // Makes `contenu` the whole journal, creating it with its folder's mode when there is none.
    void EcrireJournal(const QByteArray& contenu);

private:
    TEleveVerrouille() = default;
    void verrouillerJournal(const QString& dossier);

    QString m_code;
    std::unique_ptr<TFicheVerrouillee> m_fiche;
    QString m_cheminJournal;
    TDescripteur m_journal;
    // Taken before the journal is opened, even where there is none yet: no program creates it
    // while we hold it. Let go after the fcntl lock.
    std::unique_ptr<TVerrouDossier> m_dossierJournal;
    std::unique_ptr<TVerrouFichier> m_verrouJournal;
};

// Several pupils locked together, in the order of their codes whatever order they are given in.
class TElevesVerrouilles
{
public:
    // Nothing is locked for a pupil without a score file: its place holds nothing.
    TElevesVerrouilles(const QString& dossier, const QStringList& codes);
    // The pupil of `codes[i]`, or nothing.
    TEleveVerrouille* Eleve(qsizetype i) const { return m_eleves.at(i).get(); }

private:
    QList<std::shared_ptr<TEleveVerrouille>> m_eleves;
};
