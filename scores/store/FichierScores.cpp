// SPDX-License-Identifier: GPL-3.0-or-later
#include "FichierScores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <memory>

namespace {
constexpr int longueurMaxCode = 8;
const QString extensionScores = QStringLiteral(".sco");
const QChar pointFinal = QLatin1Char('.');

// Entries of every kind count, as they do for the family's directory search.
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

// An open score file whose every step after the open must succeed.
class TFichierOuvert
{
public:
    explicit TFichierOuvert(const QString& chemin) : m_fichier(chemin) {}

    // Opens an existing file for reading and writing; any failure means the file is absent.
    bool ouvrir()
    {
        return m_fichier.open(QIODevice::ReadWrite | QIODevice::ExistingOnly |
                              QIODevice::Unbuffered);
    }

    TFicheEleve lireFiche()
    {
        const QByteArray octets = lireAuPlus(TFicheEleve::taille);
        if (octets.size() < TFicheEleve::taille)
            echouer(QStringLiteral("Le fichier de scores « %1 » est trop court : l'identité de "
                                   "l'élève (%2 octets) est incomplète.")
                        .arg(texteChemin(m_fichier.fileName()))
                        .arg(TFicheEleve::taille));
        return TFicheEleve::depuisOctets(octets);
    }

    // A score line, or nothing at the end of the file, where a fragment is ignored.
    std::optional<TLigneScore> lireLigne()
    {
        const QByteArray octets = lireAuPlus(TLigneScore::taille);
        if (octets.size() < TLigneScore::taille)
            return std::nullopt;
        return TLigneScore::depuisOctets(octets);
    }

    qint64 position() const { return m_fichier.pos(); }

    void positionner(qint64 position)
    {
        if (!m_fichier.seek(position))
            echouerSur(QStringLiteral("Impossible de se positionner dans le fichier de scores"));
    }

    void ecrire(const QByteArray& octets)
    {
        if (m_fichier.write(octets) != octets.size())
            echouerSur(QStringLiteral("Impossible d'écrire dans le fichier de scores"));
    }

    void fermer()
    {
        const bool vide = m_fichier.flush();
        m_fichier.close();
        if (!vide || m_fichier.error() != QFileDevice::NoError)
            echouerSur(QStringLiteral("Impossible de fermer le fichier de scores"));
    }

private:
    QByteArray lireAuPlus(int nombre)
    {
        QByteArray octets(nombre, '\0');
        const qint64 lus = m_fichier.read(octets.data(), nombre);
        if (lus < 0)
            echouerSur(QStringLiteral("Erreur de lecture dans le fichier de scores"));
        octets.truncate(static_cast<int>(lus));
        return octets;
    }

    [[noreturn]] void echouerSur(const QString& quoi)
    {
        echouer(QStringLiteral("%1 « %2 ».").arg(quoi, texteChemin(m_fichier.fileName())));
    }

    [[noreturn]] void echouer(const QString& message)
    {
        m_fichier.close();
        throw ErreurFichier(message);
    }

    QFile m_fichier;
};

// Opens the pupil's file, or gives nothing when it is absent.
std::unique_ptr<TFichierOuvert> ouvrirFichier(const QString& dossier, const QString& code)
{
    const QString chemin = entreeDuCode(dossier, code.left(longueurMaxCode));
    if (chemin.isEmpty())
        return nullptr;
    auto fichier = std::make_unique<TFichierOuvert>(chemin);
    if (!fichier->ouvrir())
        return nullptr;
    return fichier;
}

void viderIdentite(TFicheEleve& fiche)
{
    fiche.Nom.vider();
    fiche.Prenom.vider();
    fiche.Classe.vider();
}

// Only a regular file the program may write can be replaced.
bool peutRemplacer(const QString& chemin)
{
    const QFileInfo info(chemin);
    return info.isFile() && info.isWritable();
}
} // namespace

// When several spellings exist the first in name order wins, so that one code always reaches the
// same file.
QString EntreeEleve(const QString& dossier, const QString& code, const QString& extension)
{
    if (dossier.isEmpty() || !estCodeSur(code))
        return {};
    const QDir repertoire(dossier);
    const QStringList noms = repertoire.entryList({code + extension}, toutesLesEntrees, QDir::Name);
    return noms.isEmpty() ? QString() : repertoire.filePath(noms.first());
}

void LireFiche(const QString& dossier, const QString& code, TFicheEleve& fiche)
{
    const QString avantLePoint = code.left(longueurMaxCode).section(pointFinal, 0, 0);
    const auto fichier = ouvrirFichier(dossier, avantLePoint);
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
    QString chemin = entreeDuCode(dossier, code8);
    if (chemin.isEmpty())
        chemin = QDir(dossier).filePath(code8 + extensionScores);
    else if (!peutRemplacer(chemin))
        return false;

    // The old file stays whole until the new one is complete on disk.
    QSaveFile fichier(chemin);
    // Unbuffered, so that a short write (a full disk) is seen here: a buffered flush may miss it.
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray octets = fiche.versOctets();
    if (fichier.write(octets) != octets.size() || !fichier.commit())
        throw ErreurFichier(QStringLiteral("Impossible d'écrire le fichier de scores « %1 ».")
                                .arg(texteChemin(chemin)));
    return true;
}

void ChercherLigne(const QString& dossier, const QString& code, TLigneScore& ligne,
                   TFicheEleve& fiche)
{
    ligne.NbEssais = 0;
    ligne.Resultat = 0;
    const auto fichier = ouvrirFichier(dossier, code);
    if (!fichier)
        return;
    fiche = fichier->lireFiche();
    while (const auto lue = fichier->lireLigne()) {
        if (lue->memePaire(ligne)) {
            ligne = *lue;
            break;
        }
    }
    fichier->fermer();
}

void EcrireLigne(const QString& dossier, const QString& code, const TLigneScore& ligne)
{
    const auto fichier = ouvrirFichier(dossier, code);
    if (!fichier)
        return;
    fichier->lireFiche();
    qint64 position = fichier->position();
    while (const auto lue = fichier->lireLigne()) {
        if (lue->memePaire(ligne))
            break;
        position = fichier->position();
    }
    // Over the matching line, or after the last whole line. A final fragment (a line cut short)
    // is written over: a line appended behind it would sit off the 22-byte grid, where no
    // program of the family would ever find it again.
    fichier->positionner(position);
    fichier->ecrire(ligne.versOctets());
    fichier->fermer();
}

std::optional<QList<TLigneScore>> LireLignes(const QString& dossier, const QString& code)
{
    const auto fichier = ouvrirFichier(dossier, code);
    if (!fichier)
        return std::nullopt;
    fichier->lireFiche();
    QList<TLigneScore> lignes;
    while (const auto lue = fichier->lireLigne())
        lignes.append(*lue);
    fichier->fermer();
    return lignes;
}

QStringList ListerCodes(const QString& dossier)
{
    if (dossier.isEmpty())
        return {};
    const QStringList noms = QDir(dossier).entryList({QStringLiteral("*") + extensionScores},
                                                     toutesLesEntrees, QDir::Name);
    QStringList codes;
    QSet<QString> dejaVus;
    for (const QString& nom : noms) {
        const QString code = nom.chopped(extensionScores.size());
        // Only files that a code reaches are listed, each pupil once.
        if (code.size() > longueurMaxCode || !estCodeSur(code))
            continue;
        if (!dejaVus.contains(code.toUpper())) {
            dejaVus.insert(code.toUpper());
            codes.append(code);
        }
    }
    return codes;
}
