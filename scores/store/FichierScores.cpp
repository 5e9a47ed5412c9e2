// SPDX-License-Identifier: GPL-3.0-or-later
#include "FichierScores.h"

#include "FichierDisque.h"
#include "VerrouFichier.h"

#include <QDir>
#include <QSet>
#include <algorithm>
#include <limits>
#include <memory>

namespace {
constexpr int longueurMaxCode = 8;
const QString extensionScores = QStringLiteral(".sco");
const QChar pointFinal = QLatin1Char('.');
const QString natureFichierScores = QStringLiteral("le fichier de scores");

// Lines are read this many at a time: one read per block, not one per line.
constexpr qint64 lignesParBloc = 4096;
// A file replaced while we waited for its lock is opened again, this many times at most.
constexpr int essaisOuverture = 3;

// Every entry of a name, as the family's directory search sees them; only regular files are kept.
constexpr QDir::Filters toutesLesEntrees =
    QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

bool estLettreOuChiffreAscii(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// Only plain letters and digits may become a file name: no separator, "..", colon or control
// character ever reaches the file system.
bool estCodeSur(const QString& code)
{
    return !code.isEmpty() && std::all_of(code.begin(), code.end(), estLettreOuChiffreAscii);
}

QString texteChemin(const QString& chemin)
{
    return QDir::toNativeSeparators(chemin);
}

QString entreeDuCode(const QString& dossier, const QString& code)
{
    return EntreeEleve(dossier, code, extensionScores);
}

// The usual spellings of the pupil's file, tried by name first. They depend on the code's letters
// only, so every spelling of a code reaches the same file.
QStringList nomsUsuels(const QString& code, const QString& extension)
{
    const QString majuscules = code.toUpper();
    const QString minuscules = code.toLower();
    const QString extensionMinuscules = extension.toLower();
    const QString extensionMajuscules = extension.toUpper();
    return {majuscules + extensionMinuscules, majuscules + extensionMajuscules,
            minuscules + extensionMinuscules, minuscules + extensionMajuscules};
}

// Another spelling of the pupil's file: the first match of the listing in name order, then the
// code as typed.
QString entreeListee(const QDir& repertoire, const QString& code, const QString& extension)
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
TDescripteur ouvrirEntree(const QString& dossier, const QString& code, QString& chemin,
                          TEtatOuvert& ouvert)
{
    if (dossier.isEmpty() || !estCodeSur(code))
        return {};
    const QDir repertoire(dossier);
    for (const QString& nom : nomsUsuels(code, extensionScores)) {
        chemin = repertoire.filePath(nom);
        TDescripteur fd = OuvrirFichierOrdinaire(chemin, TLiens::Refuses, true, &ouvert);
        // The first usual spelling that is a regular file is the pupil's, opened or not.
        if (fd.estOuvert() || EstFichierOrdinaire(chemin))
            return fd;
    }
    chemin = entreeListee(repertoire, code, extensionScores);
    if (chemin.isEmpty())
        return {};
    return OuvrirFichierOrdinaire(chemin, TLiens::Refuses, true, &ouvert);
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
    static std::unique_ptr<TFichierOuvert> ouvrir(const QString& dossier, const QString& code,
                                                  TVerrouFichier::TType type)
    {
        const QString code8 = code.left(longueurMaxCode);
        for (int essai = 1;; ++essai) {
            QString chemin;
            TEtatOuvert ouvert;
            TDescripteur fd;
            std::unique_ptr<TVerrouFichier> verrou;
            if (type == TVerrouFichier::TType::Exclusif) {
                // The lock folder before the open: another machine never has the file open while
                // we change it.
                chemin = entreeDuCode(dossier, code8);
                if (chemin.isEmpty())
                    return nullptr;
                auto dossierVerrou =
                    std::make_unique<TVerrouDossier>(chemin, TVerrouFichier::attenteParDefaut);
                fd = OuvrirFichierOrdinaire(chemin, TLiens::Refuses, true, &ouvert);
                if (!fd.estOuvert())
                    return nullptr;
                verrou =
                    std::make_unique<TVerrouFichier>(fd.fd(), chemin, std::move(dossierVerrou));
            } else {
                fd = ouvrirEntree(dossier, code8, chemin, ouvert);
                if (!fd.estOuvert())
                    return nullptr;
                verrou = std::make_unique<TVerrouFichier>(fd.fd(), chemin, type);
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

    const QString& chemin() const { return m_chemin; }
    int descripteur() const { return m_fd.fd(); }
    const TDescripteur& fd() const { return m_fd; }

    TFicheEleve lireFiche()
    {
        const QByteArray octets = LireA(m_fd.fd(), 0, TFicheEleve::taille, m_chemin);
        verifierIdentite(octets);
        return TFicheEleve::depuisOctets(octets);
    }

    // Reads the identity, then hands the bytes of each whole line after it to `traiter` until it
    // returns true, or `maximum` lines have gone by. The identity comes with the first lines and
    // the size known since the lock was taken ends the reading: one read for a usual file.
    template <typename F> TParcours parcourir(F&& traiter, qsizetype maximum)
    {
        TParcours parcours;
        qint64 position = 0;
        qsizetype vues = 0;
        for (;;) {
            const qint64 demande = aLire(position);
            const QByteArray bloc =
                demande > 0 ? LireA(m_fd.fd(), position, demande, m_chemin) : QByteArray();
            qsizetype debut = 0;
            if (position == 0) {
                verifierIdentite(bloc);
                parcours.fiche = TFicheEleve::depuisOctets(bloc.left(TFicheEleve::taille));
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

    // The identity, the position of the first line of the pair of `cle` (or after the last whole
    // line) and the line found, if any.
    std::pair<TParcours, std::optional<TLigneScore>> chercher(const TLigneScore& cle)
    {
        std::optional<TLigneScore> trouvee;
        const TParcours parcours = parcourir(
            [&](const char* ligne) {
                // Only the line found is decoded.
                if (cle.memePaire(ligne))
                    trouvee = TLigneScore::depuisOctets(ligne);
                return trouvee.has_value();
            },
            std::numeric_limits<qsizetype>::max());
        return {parcours, trouvee};
    }

    void ecrire(qint64 position, const QByteArray& octets)
    {
        EcrireA(m_fd.fd(), position, octets, m_chemin);
    }

    void fermer()
    {
        m_verrou.reset();
        if (!m_fd.fermer())
            throw ErreurFichier(QStringLiteral("Impossible de fermer le fichier de scores « %1 ».")
                                    .arg(texteChemin(m_chemin)));
    }

private:
    TFichierOuvert(const QString& chemin, TDescripteur fd, std::unique_ptr<TVerrouFichier> verrou)
        : m_chemin(chemin), m_fd(std::move(fd)), m_verrou(std::move(verrou))
    {
    }

    // How many bytes to ask for at `position`: a block of lines (and the identity first), no
    // further than the size of the file when it is known.
    qint64 aLire(qint64 position) const
    {
        qint64 demande = lignesParBloc * TLigneScore::taille;
        if (position == 0)
            demande += TFicheEleve::taille;
        if (m_taille >= 0)
            demande = std::min(demande, std::max<qint64>(m_taille - position, 0));
        return demande;
    }

    void verifierIdentite(const QByteArray& octets) const
    {
        if (octets.size() < TFicheEleve::taille)
            throw ErreurFichier(
                QStringLiteral("Le fichier de scores « %1 » est trop court : l'identité de "
                               "l'élève (%2 octets) est incomplète.")
                    .arg(texteChemin(m_chemin))
                    .arg(TFicheEleve::taille));
    }

    QString m_chemin;
    TDescripteur m_fd;
    // Declared after the descriptor: let go before the file is closed.
    std::unique_ptr<TVerrouFichier> m_verrou;
    // The size of the file once it is locked, -1 when unknown.
    qint64 m_taille = -1;
};

using TType = TVerrouFichier::TType;

void viderIdentite(TFicheEleve& fiche)
{
    fiche.Nom.vider();
    fiche.Prenom.vider();
    fiche.Classe.vider();
}
} // namespace

// The pupil's regular file, whatever the case of its name. The usual spellings are looked at by
// name first, so a folder that may be entered but not listed still finds them; then the listing.
QString EntreeEleve(const QString& dossier, const QString& code, const QString& extension)
{
    if (dossier.isEmpty() || !estCodeSur(code))
        return {};
    const QDir repertoire(dossier);
    for (const QString& nom : nomsUsuels(code, extension))
        if (EstFichierOrdinaire(repertoire.filePath(nom)))
            return repertoire.filePath(nom);
    return entreeListee(repertoire, code, extension);
}

void LireFiche(const QString& dossier, const QString& code, TFicheEleve& fiche)
{
    const QString avantLePoint = code.left(longueurMaxCode).section(pointFinal, 0, 0);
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
    const QString code8 = code.left(longueurMaxCode);
    if (dossier.isEmpty() || !estCodeSur(code8))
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
    if (RemplacerFichier(chemin, fiche.versOctets(), TDescripteur(), natureFichierScores) ==
        TRemplacement::Refuse)
        return false;
    SupprimerTemporairesAbandonnes(chemin);
    return true;
}

void ChercherLigne(const QString& dossier, const QString& code, TLigneScore& ligne,
                   TFicheEleve& fiche)
{
    ligne.NbEssais = 0;
    ligne.Resultat = 0;
    const auto fichier = TFichierOuvert::ouvrir(dossier, code, TType::Partage);
    if (!fichier)
        return;
    const auto [parcours, trouvee] = fichier->chercher(ligne);
    fiche = parcours.fiche;
    if (trouvee)
        ligne = *trouvee;
    fichier->fermer();
}

// Replaces the first line of the same pair, or adds `ligne` after the last whole line. A final
// fragment (a line cut short) is written over: a line appended behind it would sit off the
// 22-byte grid, where no program of the family would ever find it again.
void EcrireLigne(const QString& dossier, const QString& code, const TLigneScore& ligne)
{
    const auto fichier = TFichierOuvert::ouvrir(dossier, code, TType::Exclusif);
    if (!fichier)
        return;
    fichier->ecrire(fichier->chercher(ligne).first.position, ligne.versOctets());
    fichier->fermer();
}

bool EnregistrerNote(const QString& dossier, const QString& code, TLigneScore& ligne, quint16 note,
                     TFicheEleve& fiche)
{
    ligne.NbEssais = 0;
    ligne.Resultat = 0;
    const auto fichier = TFichierOuvert::ouvrir(dossier, code, TType::Exclusif);
    qint64 position = 0;
    if (fichier) {
        const auto [parcours, trouvee] = fichier->chercher(ligne);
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
    fichier->ecrire(position, ligne.versOctets());
    fichier->fermer();
    return true;
}

std::optional<TLignesLues> LireLignes(const QString& dossier, const QString& code,
                                      qsizetype maximum)
{
    const auto fichier = TFichierOuvert::ouvrir(dossier, code, TType::Partage);
    if (!fichier)
        return std::nullopt;
    TLignesLues lues;
    lues.coupees = fichier
                       ->parcourir(
                           [&lues](const char* ligne) {
                               lues.lignes.append(TLigneScore::depuisOctets(ligne));
                               return false;
                           },
                           maximum)
                       .coupees;
    fichier->fermer();
    return lues;
}

QStringList ListerCodes(const QString& dossier)
{
    if (dossier.isEmpty())
        return {};
    const QDir repertoire(dossier);
    const QStringList noms =
        repertoire.entryList({QStringLiteral("*") + extensionScores}, toutesLesEntrees, QDir::Name);
    QStringList codes;
    QSet<QString> dejaVus;
    for (const QString& nom : noms) {
        const QString code = nom.chopped(extensionScores.size());
        // Only files that a code reaches are listed, each pupil once.
        if (code.size() > longueurMaxCode || !estCodeSur(code) ||
            !EstFichierOrdinaire(repertoire.filePath(nom)))
            continue;
        if (!dejaVus.contains(code.toUpper())) {
            dejaVus.insert(code.toUpper());
            codes.append(code);
        }
    }
    return codes;
}
