// SPDX-License-Identifier: GPL-3.0-or-later
#include "FichierScores.h"

#include "ArchivesEleves.h"
#include "CheminAffichable.h"
#include "FichierDisque.h"
#include "RaisonsFichier.h"
#include "TraceFichiers.h"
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

QString EntreeDuCode(const QString& dossier, const QString& code)
{
    return EntreeEleve(dossier, code, extensionScores);
}

// Another spelling of the pupil's file: the first match of the listing in name order, then the
// code as typed.
QString EntreeListee(const QDir& repertoire, const QString& code, const QString& extension)
{
    const QStringList listes =
        repertoire.entryList({code + extension}, toutesLesEntrees, QDir::Name);
    for (const QString& nom : listes + QStringList{code + extension})
        if (EstFichierOrdinaire(repertoire.filePath(nom)))
            return repertoire.filePath(nom);
    return {};
}

// The pupil's score file opened, found as EntreeEleve finds it: a usual spelling is opened at
// once, without a look of its own first. `chemin` receives its path.
TDescripteur OuvrirEntree(const QString& dossier, const QString& code, QString& chemin,
                          TEtatOuvert& ouvert)
{
    if (dossier.isEmpty() || !EstCodeEleve(code))
        return {};
    const QDir repertoire(dossier);
    for (const QString& nom : NomsUsuels(code, extensionScores)) {
        chemin = repertoire.filePath(nom);
        TDescripteur fd = OuvrirFichierOrdinaire(chemin, TLiens::Refuses, true, nullptr, &ouvert);
        // The first usual spelling that is a regular file is the pupil's, opened or not.
        if (fd.EstOuvert() || EstFichierOrdinaire(chemin))
            return fd;
    }
    chemin = EntreeListee(repertoire, code, extensionScores);
    if (chemin.isEmpty())
        return {};
    return OuvrirFichierOrdinaire(chemin, TLiens::Refuses, true, nullptr, &ouvert);
}

// The pupil's score file opened for writing under its lock folder, taken before the open: another
// machine never has the file open while we change it. The file is found as EntreeEleve finds it;
// the first usual spelling, in upper case, is opened at once when the code is typed so, as a
// class list's import and most registrations make it. `fd` stays closed when there is none that
// may be opened.
std::unique_ptr<TVerrouDossier> OuvrirSousDossierVerrou(const QString& dossier, const QString& code,
                                                        QString& chemin, TDescripteur& fd,
                                                        TEtatOuvert& ouvert)
{
    if (dossier.isEmpty() || !EstCodeEleve(code))
        return nullptr;
    const QString premier = QDir(dossier).filePath(NomsUsuels(code, extensionScores).first());
    std::unique_ptr<TVerrouDossier> dossierVerrou;
    const bool tentePremier = code == code.toUpper();
    if (tentePremier) {
        chemin = premier;
        dossierVerrou = TVerrouDossier::SiLeDossierExiste(chemin, TVerrouFichier::attenteParDefaut);
        if (dossierVerrou)
            fd = OuvrirEnEcritureSansRegarder(chemin, ouvert);
        if (fd.EstOuvert())
            return dossierVerrou;
        dossierVerrou.reset();
    }
    chemin = EntreeDuCode(dossier, code);
    // The first spelling, just tried, is the pupil's file, which this account may not open.
    if (chemin.isEmpty() || (tentePremier && chemin == premier))
        return nullptr;
    dossierVerrou = std::make_unique<TVerrouDossier>(chemin, TVerrouFichier::attenteParDefaut);
    fd = OuvrirEnEcritureSansRegarder(chemin, ouvert);
    return dossierVerrou;
}

// What a reading of the whole file found.
struct TParcours
{
    TFicheEleve fiche;
    // After the last whole line read.
    qint64 position = TFicheEleve::taille;
    // A whole line was left unread.
    bool coupees = false;
};

// An open score file, locked while it is open, whose every step after the open must succeed.
class TFichierOuvert
{
public:
    // The pupil's file opened and locked, or nothing when it is absent.
    static std::unique_ptr<TFichierOuvert> Ouvrir(const QString& dossier, const QString& code,
                                                  TVerrouFichier::TType type)
    {
        const QString code8 = CodeCoupe(code);
        for (int essai = 1;; ++essai) {
            QString chemin;
            TEtatOuvert ouvert;
            TDescripteur fd;
            std::unique_ptr<TVerrouFichier> verrou;
            if (type == TVerrouFichier::TType::Exclusif) {
                auto dossierVerrou = OuvrirSousDossierVerrou(dossier, code8, chemin, fd, ouvert);
                if (!fd.EstOuvert())
                    return nullptr;
                verrou =
                    std::make_unique<TVerrouFichier>(fd.Fd(), chemin, std::move(dossierVerrou));
            } else {
                fd = OuvrirEntree(dossier, code8, chemin, ouvert);
                if (!fd.EstOuvert())
                    return nullptr;
                verrou = std::make_unique<TVerrouFichier>(fd.Fd(), chemin, type);
            }
            auto fichier = std::unique_ptr<TFichierOuvert>(
                new TFichierOuvert(chemin, std::move(fd), std::move(verrou)));
            // Another program may have replaced the file while we waited for the lock; the size
            // is the one under the lock.
            const bool memeFichier = EstToujoursLeFichier(ouvert, chemin, fichier->m_taille);
            if (essai == essaisOuverture || memeFichier)
                return fichier;
            fichier->m_taille = -1;
        }
    }

    // The file at `chemin` opened for reading under the shared lock, or nothing with the errno
    // of the open in `erreur` (0 for an entry that is not a regular file). The open is not
    // looked at first: the lock is taken, then one look gives the kind and the size under it. A
    // file replaced while we wait is read as it was: its new content has a new listing entry.
    static std::unique_ptr<TFichierOuvert> OuvrirPourLire(const QString& chemin, int& erreur)
    {
        TDescripteur fd = OuvrirSansRegarder(chemin, erreur);
        if (!fd.EstOuvert())
            return nullptr;
        auto verrou =
            std::make_unique<TVerrouFichier>(fd.Fd(), chemin, TVerrouFichier::TSurOrdinaire{});
        struct stat etat = {};
        if (!verrou->EstRefuse() && ::fstat(fd.Fd(), &etat) != 0) {
            erreur = errno;
            return nullptr;
        }
        if (verrou->EstRefuse() || !S_ISREG(etat.st_mode))
            return nullptr;
        verrou->LaisserALaFermeture();
        auto fichier = std::unique_ptr<TFichierOuvert>(
            new TFichierOuvert(chemin, std::move(fd), std::move(verrou)));
        fichier->m_etat = etat;
        fichier->m_etatConnu = true;
        return fichier;
    }

    const QString& Chemin() const { return m_chemin; }
    int Descripteur() const { return m_fd.Fd(); }
    const TDescripteur& Fd() const { return m_fd; }

    TFicheEleve LireFiche()
    {
        const QByteArray octets = LireA(m_fd.Fd(), 0, TFicheEleve::taille, m_chemin);
        VerifierIdentite(octets);
        return TFicheEleve::DepuisOctets(octets);
    }

    // Reads the identity, then hands the bytes of each whole line after it to `traiter` until it
    // returns true, or `maximum` lines have gone by. The identity comes with the first lines and
    // the size known since the lock was taken ends the reading: one read for a usual file.
    template <typename F> TParcours Parcourir(F&& traiter, qsizetype maximum)
    {
        TParcours parcours;
        qint64 position = 0;
        qsizetype vues = 0;
        for (;;) {
            const qint64 demande = ALire(position);
            const QByteArray bloc =
                demande > 0 ? LireA(m_fd.Fd(), position, demande, m_chemin) : QByteArray();
            qsizetype debut = 0;
            if (position == 0) {
                VerifierIdentite(bloc);
                parcours.fiche = TFicheEleve::DepuisOctets(bloc.left(TFicheEleve::taille));
                debut = TFicheEleve::taille;
                position = TFicheEleve::taille;
            }
            const qsizetype lignes = (bloc.size() - debut) / TLigneScore::taille;
            for (qsizetype i = 0; i < lignes; ++i, ++vues, position += TLigneScore::taille) {
                parcours.position = position;
                if (vues == maximum) {
                    parcours.coupees = true;
                    return parcours;
                }
                if (traiter(bloc.constData() + debut + i * TLigneScore::taille))
                    return parcours;
            }
            parcours.position = position;
            if (lignes < lignesParBloc)
                return parcours;
        }
    }

    // The whole file as it is now, at most `maximum` lines; a file shorter than an identity is
    // Illisible.
    TLectureScores LireTout(qsizetype maximum)
    {
        TLectureScores lecture;
        struct stat etat = m_etat;
        // Looked at once under the lock when opened to be read.
        if (!m_etatConnu && ::fstat(m_fd.Fd(), &etat) != 0)
            throw ErreurFichier(QStringLiteral("Erreur de lecture dans le fichier « %1 ».")
                                    .arg(CheminAffichable(m_chemin)));
        lecture.etatFichier = EtatDe(etat);
        const qint64 apresIdentite = qint64(etat.st_size) - TFicheEleve::taille;
        const qint64 presentes = std::max<qint64>(apresIdentite, 0) / TLigneScore::taille;
        lecture.coupees = presentes > maximum;
        const qint64 aLire = lecture.coupees ? TFicheEleve::taille + maximum * TLigneScore::taille
                                             : qint64(etat.st_size);
        // A file cut short since the look keeps what is still there.
        const QByteArray octets = LireA(m_fd.Fd(), 0, aLire, m_chemin);
        if (octets.size() < TFicheEleve::taille) {
            lecture.etat = TLectureScores::TEtat::Illisible;
            lecture.raison = RaisonScoresTropCourt(octets.size());
            return lecture;
        }
        lecture.etat = TLectureScores::TEtat::Lue;
        Decoder(octets, lecture);
        return lecture;
    }

    // The identity, the position of the first line of the pair of `cle` (or after the last whole
    // line) and the line found, if any.
    std::pair<TParcours, std::optional<TLigneScore>> Chercher(const TLigneScore& cle)
    {
        std::optional<TLigneScore> trouvee;
        const TParcours parcours = Parcourir(
            [&](const char* ligne) {
                // Only the line found is decoded.
                if (cle.MemePaire(ligne))
                    trouvee = TLigneScore::DepuisOctets(ligne);
                return trouvee.has_value();
            },
            std::numeric_limits<qsizetype>::max());
        return {parcours, trouvee};
    }

    void Ecrire(qint64 position, const QByteArray& octets)
    {
        EcrireA(m_fd.Fd(), position, octets, m_chemin);
    }

    void Fermer()
    {
        // The fcntl lock goes with the close, the lock folder after it.
        const std::unique_ptr<TVerrouDossier> dossierVerrou =
            m_verrou ? m_verrou->ConfierALaFermeture() : nullptr;
        m_verrou.reset();
        if (!m_fd.Fermer()) {
            TracerEchec(traceScores, QStringLiteral("close"), m_chemin, errno);
            throw ErreurFichier(QStringLiteral("Impossible de fermer le fichier de scores « %1 ».")
                                    .arg(CheminAffichable(m_chemin)));
        }
    }

private:
    static void Decoder(const QByteArray& octets, TLectureScores& lecture)
    {
        const char* const debut = octets.constData();
        lecture.fiche = TFicheEleve::DepuisOctets(octets);
        lecture.identiteAbimee = !TFicheEleve::EstLisible(debut);
        const qsizetype nombre = (octets.size() - TFicheEleve::taille) / TLigneScore::taille;
        lecture.fragment = (octets.size() - TFicheEleve::taille) % TLigneScore::taille;
        lecture.lignes.reserve(nombre);
        for (qsizetype k = 0; k < nombre; ++k) {
            const char* const ligne = debut + TFicheEleve::taille + k * TLigneScore::taille;
            if (!TLigneScore::EstLisible(ligne))
                lecture.abimees.append(k);
            lecture.lignes.append(TLigneScore::DepuisOctets(ligne));
        }
    }

    TFichierOuvert(const QString& chemin, TDescripteur fd, std::unique_ptr<TVerrouFichier> verrou)
        : m_chemin(chemin), m_fd(std::move(fd)), m_verrou(std::move(verrou))
    {
    }

    // How many bytes to ask for at `position`: a block of lines (and the identity first), no
    // further than the size of the file when it is known.
    qint64 ALire(qint64 position) const
    {
        qint64 demande = lignesParBloc * TLigneScore::taille;
        if (position == 0)
            demande += TFicheEleve::taille;
        if (m_taille >= 0)
            demande = std::min(demande, std::max<qint64>(m_taille - position, 0));
        return demande;
    }

    void VerifierIdentite(const QByteArray& octets) const
    {
        if (octets.size() < TFicheEleve::taille) {
            TracerEchec(traceScores, QStringLiteral("read (identity cut short)"), m_chemin, 0);
            throw ErreurFichier(
                QStringLiteral("Le fichier de scores « %1 » est trop court : l'identité de "
                               "l'élève (%2 octets) est incomplète.")
                    .arg(CheminAffichable(m_chemin))
                    .arg(TFicheEleve::taille));
        }
    }

    QString m_chemin;
    TDescripteur m_fd;
    // Declared after the descriptor: let go before the file is closed.
    std::unique_ptr<TVerrouFichier> m_verrou;
    // The size of the file once it is locked, -1 when unknown.
    qint64 m_taille = -1;
    // The file as it was looked at under the lock when opened to be read.
    struct stat m_etat = {};
    bool m_etatConnu = false;
};

using TType = TVerrouFichier::TType;

void ViderIdentite(TFicheEleve& fiche)
{
    fiche.Nom.Vider();
    fiche.Prenom.Vider();
    fiche.Classe.Vider();
}
} // namespace

// The pupil's regular file, whatever the case of its name. The usual spellings are looked at by
// name first, so a folder that may be entered but not listed still finds them; then the listing.
QString EntreeEleve(const QString& dossier, const QString& code, const QString& extension)
{
    if (dossier.isEmpty() || !EstCodeEleve(code))
        return {};
    const QDir repertoire(dossier);
    for (const QString& nom : NomsUsuels(code, extension))
        if (EstFichierOrdinaire(repertoire.filePath(nom)))
            return repertoire.filePath(nom);
    return EntreeListee(repertoire, code, extension);
}

void LireFiche(const QString& dossier, const QString& code, TFicheEleve& fiche)
{
    const QString avantLePoint = CodeCoupe(code).section(pointFinal, 0, 0);
    const auto fichier = TFichierOuvert::Ouvrir(dossier, avantLePoint, TType::Partage);
    if (!fichier) {
        ViderIdentite(fiche);
        return;
    }
    const TFicheEleve lue = fichier->LireFiche();
    fichier->Fermer();
    fiche = lue;
}

bool CreerFiche(const QString& dossier, const QString& code, const TFicheEleve& fiche)
{
    const QString code8 = CodeCoupe(code);
    if (dossier.isEmpty() || !EstCodeEleve(code8))
        return false;
    const auto ancien = TFichierOuvert::Ouvrir(dossier, code8, TType::Exclusif);
    if (ancien) {
        // The old file stays whole until the new one is complete on disk, where the folder
        // lets a new file take its place.
        RemplacerFichier(ancien->Chemin(), fiche.VersOctets(), ancien->Fd(), natureFichierScores);
        SupprimerTemporairesAbandonnes(ancien->Chemin());
        ancien->Fermer();
        return true;
    }
    const QString chemin = QDir(dossier).filePath(code8 + extensionScores);
    // A file we may not write, and whatever has the name without being a regular file, stay as
    // they are.
    if (!EntreeDuCode(dossier, code8).isEmpty() || EntreeExiste(chemin) ||
        EstCodeArchive(dossier, code8))
        return false;
    if (RemplacerFichier(chemin, fiche.VersOctets(), TDescripteur(), natureFichierScores,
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
    // An archived pupil keeps the code, so that the pupil can be brought back.
    for (const QString& code : CodesArchives(dossier))
        pris.insert(code + QString(extensionScores).toUpper());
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
        switch (CreerFichierExclusif(repertoire.filePath(nom), aCreer.fiche.VersOctets(),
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
    const auto fichier = TFichierOuvert::Ouvrir(dossier, code, TType::Exclusif);
    if (!fichier)
        return false;
    // Only a whole identity is replaced: a file too short is no pupil's.
    TFicheEleve fiche = fichier->LireFiche();
    const bool ecrire = changer(fiche);
    if (ecrire)
        fichier->Ecrire(0, fiche.VersOctets());
    fichier->Fermer();
    return ecrire;
}

void ChercherLigne(const QString& dossier, const QString& code, TLigneScore& ligne,
                   TFicheEleve& fiche)
{
    ligne.NbEssais = 0;
    ligne.Resultat = 0;
    const auto fichier = TFichierOuvert::Ouvrir(dossier, code, TType::Partage);
    if (!fichier)
        return;
    const auto [parcours, trouvee] = fichier->Chercher(ligne);
    fiche = parcours.fiche;
    if (trouvee)
        ligne = *trouvee;
    fichier->Fermer();
}

// Replaces the first line of the same pair, or adds `ligne` after the last whole line. A final
// fragment (a line cut short) is written over: a line appended behind it would sit off the
// 22-byte grid, where no program of the family would ever find it again.
void EcrireLigne(const QString& dossier, const QString& code, const TLigneScore& ligne)
{
    const auto fichier = TFichierOuvert::Ouvrir(dossier, code, TType::Exclusif);
    if (!fichier)
        return;
    fichier->Ecrire(fichier->Chercher(ligne).first.position, ligne.VersOctets());
    fichier->Fermer();
}

bool EnregistrerNote(const QString& dossier, const QString& code, TLigneScore& ligne, quint16 note,
                     TFicheEleve& fiche)
{
    return EnregistrerNote(dossier, code, ligne, note, fiche, {});
}

bool EnregistrerNote(const QString& dossier, const QString& code, TLigneScore& ligne, quint16 note,
                     TFicheEleve& fiche, const std::function<void(const QString&)>& ensuite)
{
    ligne.NbEssais = 0;
    ligne.Resultat = 0;
    const auto fichier = TFichierOuvert::Ouvrir(dossier, code, TType::Exclusif);
    qint64 position = 0;
    if (fichier) {
        const auto [parcours, trouvee] = fichier->Chercher(ligne);
        fiche = parcours.fiche;
        position = parcours.position;
        if (trouvee)
            ligne = *trouvee;
    }
    // The count stops at its largest value rather than starting again from zero.
    if (ligne.NbEssais < std::numeric_limits<quint16>::max())
        ++ligne.NbEssais;
    ligne.Resultat = note;
    if (!fichier)
        return false;
    // Where the line was read, or after the last whole line: the file is locked all along.
    fichier->Ecrire(position, ligne.VersOctets());
    if (ensuite)
        ensuite(fichier->Chemin());
    fichier->Fermer();
    return true;
}

std::optional<TLignesLues> LireLignes(const QString& dossier, const QString& code,
                                      qsizetype maximum)
{
    const auto fichier = TFichierOuvert::Ouvrir(dossier, code, TType::Partage);
    if (!fichier)
        return std::nullopt;
    fichier->LireFiche();
    TLectureScores lecture = fichier->LireTout(maximum);
    fichier->Fermer();
    return TLignesLues{std::move(lecture.lignes), lecture.coupees};
}

TLectureScores LireScores(const QString& chemin, qsizetype maximum)
{
    TLectureScores lecture;
    int erreur = 0;
    try {
        const auto fichier = TFichierOuvert::OuvrirPourLire(chemin, erreur);
        if (!fichier) {
            // Gone since the listing, or a link or a FIFO swapped in: passed over as in a listing.
            if (erreur == 0 || erreur == ENOENT || erreur == ELOOP)
                return lecture;
            lecture.etat = TLectureScores::TEtat::Illisible;
            lecture.raison = RaisonOuverture(RaisonSysteme(erreur));
            return lecture;
        }
        lecture = fichier->LireTout(maximum);
        fichier->Fermer();
    } catch (const ErreurFichier& echec) {
        lecture = {};
        lecture.etat = TLectureScores::TEtat::Illisible;
        lecture.raison = echec.Message();
    }
    return lecture;
}

QStringList TLectureScores::Remarques() const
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
    const QString chemin = EntreeDuCode(dossier, CodeCoupe(code).section(pointFinal, 0, 0));
    if (chemin.isEmpty())
        return TAccesFiche::Absente;
    if (OuvrirFichierOrdinaire(chemin, TLiens::Refuses).EstOuvert())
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

class TFicheVerrouillee::TInterne
{
public:
    explicit TInterne(std::unique_ptr<TFichierOuvert> fichier) : m_fichier(std::move(fichier)) {}
    std::unique_ptr<TFichierOuvert> m_fichier;
};

std::unique_ptr<TFicheVerrouillee> TFicheVerrouillee::Ouvrir(const QString& dossier,
                                                             const QString& code)
{
    auto fichier = TFichierOuvert::Ouvrir(dossier, code, TType::Exclusif);
    if (!fichier)
        return nullptr;
    return std::unique_ptr<TFicheVerrouillee>(
        new TFicheVerrouillee(std::make_unique<TInterne>(std::move(fichier))));
}

TFicheVerrouillee::TFicheVerrouillee(std::unique_ptr<TInterne> interne)
    : m_interne(std::move(interne))
{
}

TFicheVerrouillee::~TFicheVerrouillee() = default;

const QString& TFicheVerrouillee::Chemin() const
{
    return m_interne->m_fichier->Chemin();
}

QByteArray TFicheVerrouillee::LireOctets(qint64 maximum) const
{
    const TFichierOuvert& fichier = *m_interne->m_fichier;
    QByteArray octets = LireA(fichier.Descripteur(), 0, maximum + 1, fichier.Chemin());
    if (octets.size() > maximum)
        throw ErreurFichier(QStringLiteral("Le fichier de scores « %1 » est trop long.")
                                .arg(CheminAffichable(fichier.Chemin())));
    return octets;
}

void TFicheVerrouillee::Remplacer(const QByteArray& contenu)
{
    const TFichierOuvert& fichier = *m_interne->m_fichier;
    RemplacerFichier(fichier.Chemin(), contenu, fichier.Fd(), natureFichierScores);
}
