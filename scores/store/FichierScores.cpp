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

// An open score file, locked while it is open, whose every step after the open must succeed.
class TFichierOuvert
{
public:
    // The pupil's file opened and locked, or nothing when it is absent.
    static std::unique_ptr<TFichierOuvert> ouvrir(const QString& dossier, const QString& code,
                                                  TVerrouFichier::TType type)
    {
        for (int essai = 1;; ++essai) {
            const QString chemin = entreeDuCode(dossier, code.left(longueurMaxCode));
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

    const QString& chemin() const { return m_chemin; }
    int descripteur() const { return m_fd.fd(); }
    const TDescripteur& fd() const { return m_fd; }

    TFicheEleve lireFiche()
    {
        const QByteArray octets = LireA(m_fd.fd(), 0, TFicheEleve::taille, m_chemin);
        if (octets.size() < TFicheEleve::taille)
            throw ErreurFichier(
                QStringLiteral("Le fichier de scores « %1 » est trop court : l'identité de "
                               "l'élève (%2 octets) est incomplète.")
                    .arg(texteChemin(m_chemin))
                    .arg(TFicheEleve::taille));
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
        if (!m_fd.fermer())
            throw ErreurFichier(QStringLiteral("Impossible de fermer le fichier de scores « %1 ».")
                                    .arg(texteChemin(m_chemin)));
    }

private:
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
    if (dossier.isEmpty() || !estCodeSur(code))
        return {};
    const QDir repertoire(dossier);
    const QString majuscules = code.toUpper();
    const QString minuscules = code.toLower();
    const QString extensionMinuscules = extension.toLower();
    const QString extensionMajuscules = extension.toUpper();
    const QStringList usuels = {majuscules + extensionMinuscules, majuscules + extensionMajuscules,
                                minuscules + extensionMinuscules, minuscules + extensionMajuscules};
    for (const QString& nom : usuels)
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
        const QString code8 = aCreer.code.left(longueurMaxCode);
        if (dossier.isEmpty() || !estCodeSur(code8)) {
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
    TLignesLues lues;
    lues.coupees = fichier
                       ->parcourirLignes(
                           [&lues](const char* ligne) {
                               lues.lignes.append(TLigneScore::depuisOctets(ligne));
                               return false;
                           },
                           maximum)
                       .second;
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
