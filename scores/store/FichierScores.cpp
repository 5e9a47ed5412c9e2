// SPDX-License-Identifier: GPL-3.0-or-later
#include "FichierScores.h"

#include "CheminAffichable.h"
#include "FichierDisque.h"
#include "TraceFichiers.h"
#include "RaisonsFichier.h"
#include "VerrouFichier.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QLatin1String extensionScores(ExtensionScores);
const QChar pointFinal = QLatin1Char('.');
const QString natureFichierScores = QStringLiteral("le fichier de scores");

// Lines are read this many at a time: one read per block, not one per line.
constexpr qint64 lignesParBloc = 4096;
// A file replaced while we waited for its lock is opened again, this many times at most.
constexpr int essaisOuverture = 3;

// Every entry of a name, as the family's directory search sees them; only regular files are kept.
constexpr QDir::Filters toutesLesEntrees =
    QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

QString entreeDuCode(const QString& dossier, const QString& code)
{
    return EntreeEleve(dossier, code, extensionScores);
}

// An open score file, locked while it is open, whose every step after the open must succeed.
class TFichierOuvert
{
public:
    // The pupil's file opened and locked, or nothing when it is absent.
    static std::unique_ptr<TFichierOuvert> ouvrir(const QString& dossier, const QString& code,
                                                  TVerrouFichier::TType type)
    {
        for (int essai = 1;; ++essai) {
            const QString chemin = entreeDuCode(dossier, CodeCoupe(code));
            if (chemin.isEmpty())
                return nullptr;
            TDescripteur fd = OuvrirFichierOrdinaire(chemin, TLiens::Refuses);
            if (!fd.estOuvert())
                return nullptr;
            auto fichier =
                std::unique_ptr<TFichierOuvert>(new TFichierOuvert(chemin, std::move(fd), type));
            // Another program may have replaced the file while we waited for the lock.
            if (essai == essaisOuverture || EstToujoursLeFichier(fichier->descripteur(), chemin))
                return fichier;
        }
    }

    // The file at `chemin` opened for reading under the shared lock, or nothing with the errno
    // of the open in `erreur` (0 for an entry that is not a regular file). A file replaced while
    // we wait is read as it was: its new content has a new listing entry.
    static std::unique_ptr<TFichierOuvert> ouvrirPourLire(const QString& chemin, int& erreur)
    {
        TDescripteur fd = OuvrirFichierOrdinaire(chemin, TLiens::Refuses, false, &erreur);
        if (!fd.estOuvert())
            return nullptr;
        return std::unique_ptr<TFichierOuvert>(
            new TFichierOuvert(chemin, std::move(fd), TVerrouFichier::TType::Partage));
    }

    const QString& chemin() const { return m_chemin; }
    int descripteur() const { return m_fd.fd(); }
    const TDescripteur& fd() const { return m_fd; }

    TFicheEleve lireFiche()
    {
        const QByteArray octets = LireA(m_fd.fd(), 0, TFicheEleve::taille, m_chemin);
        if (octets.size() < TFicheEleve::taille) {
            TracerEchec(traceScores, QStringLiteral("read (identity cut short)"), m_chemin, 0);
            throw ErreurFichier(
                QStringLiteral("Le fichier de scores « %1 » est trop court : l'identité de "
                               "l'élève (%2 octets) est incomplète.")
                    .arg(CheminAffichable(m_chemin))
                    .arg(TFicheEleve::taille));
        }
        return TFicheEleve::depuisOctets(octets);
    }

    // Hands the bytes of each whole line after the identity to `traiter` until it returns true,
    // or `maximum` lines have gone by. Returns the position after the last whole line read,
    // and whether a whole line was left unread.
    template <typename F> std::pair<qint64, bool> parcourirLignes(F&& traiter, qsizetype maximum)
    {
        qint64 position = TFicheEleve::taille;
        qsizetype vues = 0;
        for (;;) {
            const QByteArray bloc =
                LireA(m_fd.fd(), position, lignesParBloc * TLigneScore::taille, m_chemin);
            const qsizetype lignes = bloc.size() / TLigneScore::taille;
            for (qsizetype i = 0; i < lignes; ++i, ++vues, position += TLigneScore::taille) {
                if (vues == maximum)
                    return {position, true};
                if (traiter(bloc.constData() + i * TLigneScore::taille))
                    return {position, false};
            }
            if (lignes < lignesParBloc)
                return {position, false};
        }
    }

    // The whole file as it is now, at most `maximum` lines; a file shorter than an identity is
    // Illisible.
    TLectureScores lireTout(qsizetype maximum)
    {
        TLectureScores lecture;
        struct stat etat = {};
        if (::fstat(m_fd.fd(), &etat) != 0)
            throw ErreurFichier(QStringLiteral("Erreur de lecture dans le fichier « %1 ».")
                                    .arg(CheminAffichable(m_chemin)));
        const qint64 apresIdentite = qint64(etat.st_size) - TFicheEleve::taille;
        const qint64 presentes = std::max<qint64>(apresIdentite, 0) / TLigneScore::taille;
        lecture.coupees = presentes > maximum;
        const qint64 aLire = lecture.coupees ? TFicheEleve::taille + maximum * TLigneScore::taille
                                             : qint64(etat.st_size);
        // A file cut short since the look keeps what is still there.
        const QByteArray octets = LireA(m_fd.fd(), 0, aLire, m_chemin);
        if (octets.size() < TFicheEleve::taille) {
            lecture.etat = TLectureScores::TEtat::Illisible;
            lecture.raison = RaisonScoresTropCourt(octets.size());
            return lecture;
        }
        lecture.etat = TLectureScores::TEtat::Lue;
        decoder(octets, lecture);
        return lecture;
    }

    // The position of the first line of the pair of `cle`, or after the last whole line; the
    // line found, if any.
    std::pair<qint64, std::optional<TLigneScore>> chercher(const TLigneScore& cle)
    {
        std::optional<TLigneScore> trouvee;
        const auto [position, coupees] = parcourirLignes(
            [&](const char* ligne) {
                // Only the line found is decoded.
                if (cle.memePaire(ligne))
                    trouvee = TLigneScore::depuisOctets(ligne);
                return trouvee.has_value();
            },
            std::numeric_limits<qsizetype>::max());
        Q_UNUSED(coupees);
        return {position, trouvee};
    }

    void ecrire(qint64 position, const QByteArray& octets)
    {
        EcrireA(m_fd.fd(), position, octets, m_chemin);
    }

    void fermer()
    {
        m_verrou.reset();
        if (!m_fd.fermer()) {
            TracerEchec(traceScores, QStringLiteral("close"), m_chemin, errno);
            throw ErreurFichier(QStringLiteral("Impossible de fermer le fichier de scores « %1 ».")
                                    .arg(CheminAffichable(m_chemin)));
        }
    }

private:
    static void decoder(const QByteArray& octets, TLectureScores& lecture)
    {
        const char* const debut = octets.constData();
        lecture.fiche = TFicheEleve::depuisOctets(octets);
        lecture.identiteAbimee = !TFicheEleve::estLisible(debut);
        const qsizetype nombre = (octets.size() - TFicheEleve::taille) / TLigneScore::taille;
        lecture.fragment = (octets.size() - TFicheEleve::taille) % TLigneScore::taille;
        lecture.lignes.reserve(nombre);
        for (qsizetype k = 0; k < nombre; ++k) {
            const char* const ligne = debut + TFicheEleve::taille + k * TLigneScore::taille;
            if (!TLigneScore::estLisible(ligne))
                lecture.abimees.append(k);
            lecture.lignes.append(TLigneScore::depuisOctets(ligne));
        }
    }

    TFichierOuvert(const QString& chemin, TDescripteur fd, TVerrouFichier::TType type)
        : m_chemin(chemin), m_fd(std::move(fd)),
          m_verrou(std::make_unique<TVerrouFichier>(m_fd.fd(), m_chemin, type))
    {
    }

    QString m_chemin;
    TDescripteur m_fd;
    // Declared after the descriptor: let go before the file is closed.
    std::unique_ptr<TVerrouFichier> m_verrou;
};

using TType = TVerrouFichier::TType;

void viderIdentite(TFicheEleve& fiche)
{
    fiche.Nom.vider();
    fiche.Prenom.vider();
    fiche.Classe.vider();
}

// Writes `ligne` over the line of its pair or after the last whole line. A final fragment (a
// line cut short) is written over: a line appended behind it would sit off the 22-byte grid,
// where no program of the family would ever find it again.
void ecrireLigneDansFichier(TFichierOuvert& fichier, const TLigneScore& ligne)
{
    fichier.lireFiche();
    const qint64 position = fichier.chercher(ligne).first;
    fichier.ecrire(position, ligne.versOctets());
    SupprimerTemporairesAbandonnes(fichier.chemin());
}
} // namespace

// The pupil's regular file, whatever the case of its name. The usual spellings are opened by
// name first, so a folder that may be entered but not listed still finds them; they depend on
// the code's letters only, so every spelling of a code reaches the same file. Then the first
// match of the listing in name order, then the code as typed.
QString EntreeEleve(const QString& dossier, const QString& code, const QString& extension)
{
    if (dossier.isEmpty() || !EstCodeEleve(code))
        return {};
    const QDir repertoire(dossier);
    for (const QString& nom : NomsUsuels(code, extension))
        if (EstFichierOrdinaire(repertoire.filePath(nom)))
            return repertoire.filePath(nom);
    const QStringList listes =
        repertoire.entryList({code + extension}, toutesLesEntrees, QDir::Name);
    for (const QString& nom : listes + QStringList{code + extension})
        if (EstFichierOrdinaire(repertoire.filePath(nom)))
            return repertoire.filePath(nom);
    return {};
}

void LireFiche(const QString& dossier, const QString& code, TFicheEleve& fiche)
{
    const QString avantLePoint = CodeCoupe(code).section(pointFinal, 0, 0);
    const auto fichier = TFichierOuvert::ouvrir(dossier, avantLePoint, TType::Partage);
    if (!fichier) {
        viderIdentite(fiche);
        return;
    }
    const TFicheEleve lue = fichier->lireFiche();
    fichier->fermer();
    fiche = lue;
}

bool CreerFiche(const QString& dossier, const QString& code, const TFicheEleve& fiche)
{
    const QString code8 = CodeCoupe(code);
    if (dossier.isEmpty() || !EstCodeEleve(code8))
        return false;
    const auto ancien = TFichierOuvert::ouvrir(dossier, code8, TType::Exclusif);
    if (ancien) {
        // The old file stays whole until the new one is complete on disk, where the folder
        // lets a new file take its place.
        RemplacerFichier(ancien->chemin(), fiche.versOctets(), ancien->fd(), natureFichierScores);
        SupprimerTemporairesAbandonnes(ancien->chemin());
        ancien->fermer();
        return true;
    }
    const QString chemin = QDir(dossier).filePath(code8 + extensionScores);
    // A file we may not write, and whatever has the name without being a regular file, stay as
    // they are.
    if (!entreeDuCode(dossier, code8).isEmpty() || EntreeExiste(chemin))
        return false;
    if (RemplacerFichier(chemin, fiche.versOctets(), TDescripteur(), natureFichierScores,
                         TModeNouveau::DuDossier) == TRemplacement::Refuse)
        return false;
    SupprimerTemporairesAbandonnes(chemin);
    return true;
}

TCreationFiche CreerFicheNeuve(const QString& dossier, const QString& code,
                               const TFicheEleve& fiche)
{
    return CreerFichesNeuves(dossier, {{code, fiche}}).constFirst();
}

QList<TCreationFiche> CreerFichesNeuves(const QString& dossier, const QList<TFicheACreer>& fiches)
{
    QList<TCreationFiche> resultats;
    resultats.reserve(fiches.size());
    // Every entry's name once, in upper case: a code reaches its file in any case.
    QSet<QString> pris;
    const QDir repertoire(dossier);
    if (!dossier.isEmpty())
        for (const QString& nom : repertoire.entryList(toutesLesEntrees | QDir::AllEntries))
            pris.insert(nom.toUpper());
    std::vector<TDescripteur> crees;
    for (const TFicheACreer& aCreer : fiches) {
        const QString code8 = CodeCoupe(aCreer.code);
        if (dossier.isEmpty() || !EstCodeEleve(code8)) {
            resultats << TCreationFiche::Refusee;
            continue;
        }
        const QString nom = code8 + extensionScores;
        // The listing stands for every spelling; O_EXCL guards the name itself.
        if (pris.contains(nom.toUpper())) {
            resultats << TCreationFiche::Existe;
            continue;
        }
        TDescripteur fd;
        switch (CreerFichierExclusif(repertoire.filePath(nom), aCreer.fiche.versOctets(),
                                     natureFichierScores, fd)) {
        case TCreation::Creee:
            pris.insert(nom.toUpper());
            crees.push_back(std::move(fd));
            resultats << TCreationFiche::Creee;
            break;
        case TCreation::Existe:
            resultats << TCreationFiche::Existe;
            break;
        case TCreation::Refusee:
            resultats << TCreationFiche::Refusee;
            break;
        }
    }
    SynchroniserFichiers(crees, dossier, natureFichierScores);
    return resultats;
}

bool ModifierFiche(const QString& dossier, const QString& code,
                   const std::function<bool(TFicheEleve&)>& changer)
{
    const auto fichier = TFichierOuvert::ouvrir(dossier, code, TType::Exclusif);
    if (!fichier)
        return false;
    // Only a whole identity is replaced: a file too short is no pupil's.
    TFicheEleve fiche = fichier->lireFiche();
    const bool ecrire = changer(fiche);
    if (ecrire)
        fichier->ecrire(0, fiche.versOctets());
    fichier->fermer();
    return ecrire;
}

void ChercherLigne(const QString& dossier, const QString& code, TLigneScore& ligne,
                   TFicheEleve& fiche)
{
    ligne.NbEssais = 0;
    ligne.Resultat = 0;
    const auto fichier = TFichierOuvert::ouvrir(dossier, code, TType::Partage);
    if (!fichier)
        return;
    fiche = fichier->lireFiche();
    if (const auto trouvee = fichier->chercher(ligne).second)
        ligne = *trouvee;
    fichier->fermer();
}

void EcrireLigne(const QString& dossier, const QString& code, const TLigneScore& ligne)
{
    const auto fichier = TFichierOuvert::ouvrir(dossier, code, TType::Exclusif);
    if (!fichier)
        return;
    ecrireLigneDansFichier(*fichier, ligne);
    fichier->fermer();
}

bool EnregistrerNote(const QString& dossier, const QString& code, TLigneScore& ligne, quint16 note,
                     TFicheEleve& fiche)
{
    ligne.NbEssais = 0;
    ligne.Resultat = 0;
    const auto fichier = TFichierOuvert::ouvrir(dossier, code, TType::Exclusif);
    if (fichier) {
        fiche = fichier->lireFiche();
        if (const auto trouvee = fichier->chercher(ligne).second)
            ligne = *trouvee;
    }
    // The count stops at its largest value rather than starting again from zero.
    if (ligne.NbEssais < std::numeric_limits<quint16>::max())
        ++ligne.NbEssais;
    ligne.Resultat = note;
    if (!fichier)
        return false;
    ecrireLigneDansFichier(*fichier, ligne);
    fichier->fermer();
    return true;
}

std::optional<TLignesLues> LireLignes(const QString& dossier, const QString& code,
                                      qsizetype maximum)
{
    const auto fichier = TFichierOuvert::ouvrir(dossier, code, TType::Partage);
    if (!fichier)
        return std::nullopt;
    fichier->lireFiche();
    TLectureScores lecture = fichier->lireTout(maximum);
    fichier->fermer();
    return TLignesLues{std::move(lecture.lignes), lecture.coupees};
}

TLectureScores LireScores(const QString& chemin, qsizetype maximum)
{
    TLectureScores lecture;
    int erreur = 0;
    try {
        const auto fichier = TFichierOuvert::ouvrirPourLire(chemin, erreur);
        if (!fichier) {
            // Gone since the listing, or a link or a FIFO swapped in: passed over as in a listing.
            if (erreur == 0 || erreur == ENOENT || erreur == ELOOP)
                return lecture;
            lecture.etat = TLectureScores::TEtat::Illisible;
            lecture.raison = RaisonOuverture(RaisonSysteme(erreur));
            return lecture;
        }
        lecture = fichier->lireTout(maximum);
        fichier->fermer();
    } catch (const ErreurFichier& echec) {
        lecture = {};
        lecture.etat = TLectureScores::TEtat::Illisible;
        lecture.raison = echec.message();
    }
    return lecture;
}

QStringList TLectureScores::remarques() const
{
    QStringList textes;
    if (!abimees.isEmpty()) {
        QList<qsizetype> numeros;
        numeros.reserve(abimees.size());
        for (const qsizetype position : abimees)
            numeros.append(position + 1);
        textes.append(RaisonLignesScoreIllisibles(numeros));
    }
    if (fragment != 0)
        textes.append(RaisonLigneIncomplete(fragment));
    if (coupees)
        textes.append(RaisonLignesNonLues(lignes.size()));
    return textes;
}

TAccesFiche AccesFiche(const QString& dossier, const QString& code)
{
    const QString chemin =
        entreeDuCode(dossier, CodeCoupe(code).section(pointFinal, 0, 0));
    if (chemin.isEmpty())
        return TAccesFiche::Absente;
    if (OuvrirFichierOrdinaire(chemin, TLiens::Refuses).estOuvert())
        return TAccesFiche::Ouverte;
    struct stat etat = {};
    if (::lstat(QFile::encodeName(chemin).constData(), &etat) == 0 && etat.st_uid != ::geteuid())
        return TAccesFiche::AutreCompte;
    return TAccesFiche::Protegee;
}

QStringList ListerCodes(const QString& dossier)
{
    if (dossier.isEmpty())
        return {};
    const QDir repertoire(dossier);
    const QStringList noms =
        repertoire.entryList({QLatin1Char('*') + extensionScores}, toutesLesEntrees, QDir::Name);
    QStringList codes;
    QSet<QString> dejaVus;
    for (const QString& nom : noms) {
        const QString code = nom.chopped(extensionScores.size());
        // Only files that a code reaches are listed, each pupil once.
        if (!EstCodeEleve(code) || !EstFichierOrdinaire(repertoire.filePath(nom)))
            continue;
        if (!dejaVus.contains(CleEleve(code))) {
            dejaVus.insert(CleEleve(code));
            codes.append(code);
        }
    }
    return codes;
}
