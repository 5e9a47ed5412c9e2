// SPDX-License-Identifier: GPL-3.0-or-later
#include "EleveVerrouille.h"

#include "CheminAffichable.h"
#include "CodesEleves.h"
#include "ErreurFichier.h"
#include "FichierDisque.h"
#include "FichierJournal.h"
#include "TraceFichiers.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Gives `chemin` the owner of `modele`; a failure is only traced: the file stays usable by us.
void DonnerAuProprietaireDe(const QString& chemin, const QString& modele)
{
    struct stat etat = {};
    if (::stat(QFile::encodeName(modele).constData(), &etat) != 0 ||
        ::lchown(QFile::encodeName(chemin).constData(), etat.st_uid, gid_t(-1)) != 0)
        TracerEchec(traceScores, QStringLiteral("chown a new journal"), chemin, errno);
}

const QString natureJournal = QStringLiteral("le journal");

[[noreturn]] void echouerJournal(const QString& quoi, const QString& chemin, int erreur)
{
    TracerEchec(traceScores, quoi, chemin, erreur);
    throw ErreurFichier(
        QStringLiteral("Impossible d'ouvrir le journal « %1 ».").arg(CheminAffichable(chemin)));
}
} // namespace

std::unique_ptr<TEleveVerrouille> TEleveVerrouille::Verrouiller(const QString& dossier,
                                                                const QString& code)
{
    std::unique_ptr<TEleveVerrouille> eleve(new TEleveVerrouille());
    eleve->m_code = CodeCoupe(code);
    eleve->m_fiche = TFicheVerrouillee::Ouvrir(dossier, eleve->m_code);
    if (!eleve->m_fiche)
        return nullptr;
    eleve->verrouillerJournal(dossier);
    return eleve;
}

TEleveVerrouille::~TEleveVerrouille()
{
    // The fcntl lock before the descriptor, the lock folder last.
    m_verrouJournal.reset();
    m_journal.Fermer();
    m_dossierJournal.reset();
}

void TEleveVerrouille::verrouillerJournal(const QString& dossier)
{
    const QString& scores = m_fiche->Chemin();
    // Where the store would create it: beside the score file, with its spelling.
    const QString prevu =
        scores.chopped(qsizetype(std::size(ExtensionScores)) - 1) + QLatin1String(ExtensionJournal);
    const QString existant = ::CheminJournal(dossier, m_code);
    m_cheminJournal = existant.isEmpty() ? prevu : existant;
    m_dossierJournal =
        std::make_unique<TVerrouDossier>(m_cheminJournal, TVerrouFichier::attenteParDefaut);
    // Created or replaced while we took the lock folder: the name under the lock is the one.
    const QString sousVerrou = ::CheminJournal(dossier, m_code);
    if (sousVerrou.isEmpty())
        return;
    if (sousVerrou != m_cheminJournal) {
        m_dossierJournal.reset();
        m_cheminJournal = sousVerrou;
        m_dossierJournal =
            std::make_unique<TVerrouDossier>(m_cheminJournal, TVerrouFichier::attenteParDefaut);
    }
    int erreur = 0;
    m_journal = OuvrirFichierOrdinaire(m_cheminJournal, TLiens::Refuses, true, &erreur);
    if (!m_journal.EstOuvert())
        echouerJournal(QStringLiteral("open"), m_cheminJournal, erreur);
    auto dossierVerrou = std::move(m_dossierJournal);
    m_verrouJournal =
        std::make_unique<TVerrouFichier>(m_journal.Fd(), m_cheminJournal, std::move(dossierVerrou));
    if (!EstToujoursLeFichier(m_journal.Fd(), m_cheminJournal))
        echouerJournal(QStringLiteral("open (replaced while locking)"), m_cheminJournal, 0);
}

QByteArray TEleveVerrouille::LireJournal() const
{
    if (!m_journal.EstOuvert())
        return {};
    struct stat etat = {};
    if (::fstat(m_journal.Fd(), &etat) != 0)
        echouerJournal(QStringLiteral("stat"), m_cheminJournal, errno);
    return LireA(m_journal.Fd(), 0, qint64(etat.st_size), m_cheminJournal);
}

void TEleveVerrouille::EcrireJournal(const QByteArray& contenu)
{
    const bool nouveau = !m_journal.EstOuvert();
    if (RemplacerFichier(m_cheminJournal, contenu, m_journal, natureJournal,
                         TModeNouveau::DuDossier) == TRemplacement::Refuse)
        throw ErreurFichier(QStringLiteral("Impossible de créer le journal « %1 ».")
                                .arg(CheminAffichable(m_cheminJournal)));
    // A journal the administrator makes (in a drop box only root may merge) belongs to the pupil
    // who owns the score file, who appends to it at every run.
    if (nouveau && ::geteuid() == 0)
        DonnerAuProprietaireDe(m_cheminJournal, m_fiche->Chemin());
}

TElevesVerrouilles::TElevesVerrouilles(const QString& dossier, const QStringList& codes)
{
    m_eleves.resize(codes.size());
    QList<qsizetype> ordre(codes.size());
    std::iota(ordre.begin(), ordre.end(), 0);
    std::sort(ordre.begin(), ordre.end(), [&](qsizetype a, qsizetype b) {
        return CleEleve(CodeCoupe(codes[a])) < CleEleve(CodeCoupe(codes[b]));
    });
    // Locked in order; a failure lets go of those already held.
    for (const qsizetype i : ordre)
        m_eleves[i] = TEleveVerrouille::Verrouiller(dossier, codes[i]);
}
