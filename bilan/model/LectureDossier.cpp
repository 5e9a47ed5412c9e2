// SPDX-License-Identifier: GPL-3.0-or-later
#include "LectureDossier.h"

#include "CheminAffichable.h"
#include "CodePage.h"
#include "ErreurFichier.h"
#include "FichierDisque.h"
#include "FichierJournal.h"
#include "JournalEleve.h"
#include "TraceBilan.h"
#include "TraceFichiers.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {
const QString ExtensionScores = QStringLiteral(".sco");
const QString ExtensionDuJournal = QString::fromLatin1(ExtensionJournal);
constexpr int LongueurMaxCode = 8;
constexpr qint64 NanosecondesParSeconde = 1000000000;

// The capacities of the identity's and the line's length bytes, as laid out on disk.
constexpr int PositionsLongueursIdentite[] = {0, 21, 42};
constexpr int CapacitesIdentite[] = {20, 20, 10};
constexpr int PositionLongueurProgramme = 9;
constexpr int CapaciteTheme = 8;
constexpr int CapaciteProgramme = 8;

bool aExtension(const QString& nom, const QString& extension)
{
    return nom.endsWith(extension, Qt::CaseInsensitive) && nom.size() > extension.size();
}

bool estFichierSuivi(const QString& nom)
{
    return aExtension(nom, ExtensionScores) || aExtension(nom, ExtensionDuJournal);
}

bool estLettreOuChiffreAscii(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// The codes the family's programs can reach: 1 to 8 plain letters or digits.
bool estCode(const QString& code)
{
    return !code.isEmpty() && code.size() <= LongueurMaxCode &&
           std::all_of(code.begin(), code.end(), estLettreOuChiffreAscii);
}

QString raisonSysteme(int erreur)
{
    switch (erreur) {
    case ENOENT:
        return QStringLiteral("il n'existe pas");
    case EACCES:
    case EPERM:
        return QStringLiteral("la lecture n'est pas autorisée");
    case ENOTDIR:
        return QStringLiteral("ce n'est pas un dossier");
    case EIO:
        return QStringLiteral("erreur du disque ou du réseau");
    default:
        return QStringLiteral("erreur système %1").arg(erreur);
    }
}

TSignature signatureDe(const struct stat& etat)
{
    return {qint64(etat.st_size),
            qint64(etat.st_mtim.tv_sec) * NanosecondesParSeconde + etat.st_mtim.tv_nsec,
            quint64(etat.st_ino)};
}

struct TContenu
{
    // Set when the file could not be read; the bytes are then empty.
    QString raison;
    // A link or a FIFO took the file's place since the listing, or it is gone: passed over, as
    // in a listing.
    bool nonRegulier = false;
    QByteArray octets;
};

TContenu lireFichierBorne(const QString& chemin, qint64 tailleMax)
{
    TContenu contenu;
    const TDescripteur fichier = OuvrirFichierOrdinaire(chemin, TLiens::Refuses, false);
    if (!fichier.estOuvert()) {
        if (EstFichierOrdinaire(chemin))
            contenu.raison = QStringLiteral("impossible de l'ouvrir : la lecture n'est pas "
                                            "autorisée");
        else
            contenu.nonRegulier = true;
        return contenu;
    }
    struct stat etat = {};
    if (::fstat(fichier.fd(), &etat) != 0) {
        contenu.raison = QStringLiteral("impossible de l'ouvrir : %1").arg(raisonSysteme(errno));
        return contenu;
    }
    if (etat.st_size > tailleMax) {
        contenu.raison = QStringLiteral("fichier trop grand (%1 octets, au plus %2 attendus)")
                             .arg(etat.st_size)
                             .arg(tailleMax);
        return contenu;
    }
    try {
        // A file cut short while it is read keeps what was there.
        contenu.octets = LireA(fichier.fd(), 0, etat.st_size, chemin);
    } catch (const ErreurFichier&) {
        contenu.raison = QStringLiteral("erreur de lecture du disque ou du réseau");
    }
    return contenu;
}

bool longueursIdentiteValides(const QByteArray& octets)
{
    for (std::size_t i = 0; i < std::size(PositionsLongueursIdentite); ++i)
        if (quint8(octets[PositionsLongueursIdentite[i]]) > CapacitesIdentite[i])
            return false;
    return true;
}

bool ligneValide(const char* ligne)
{
    return quint8(ligne[0]) <= CapaciteTheme &&
           quint8(ligne[PositionLongueurProgramme]) <= CapaciteProgramme;
}

void ajouterLigne(TEleve& eleve, const TLigneScore& ligne)
{
    eleve.lignes.append(ligne);
    const int theme = IndexThemeCartilo(ligne.Theme.octets(), ligne.Programme.octets());
    // Only the first line of a pair is the one the programs find and update.
    if (theme < 0 || eleve.themes[theme].aLigne)
        return;
    TCelluleTheme& cellule = eleve.themes[theme];
    cellule.aLigne = true;
    cellule.nbEssais = ligne.NbEssais;
    cellule.dernier = ligne.Resultat;
}

QString sansExtension(const QString& nom)
{
    return nom.left(nom.lastIndexOf(QLatin1Char('.')));
}

QString cheminDans(const QString& dossier, const QString& nom)
{
    return dossier + QLatin1Char('/') + nom;
}

void signaler(QList<TFichierIllisible>& illisibles, const QString& fichier, const QString& raison)
{
    illisibles.append({fichier, raison});
}

void lireJournalDe(const QString& dossier, const QString& nom, TEleve& eleve,
                   QList<TFichierIllisible>& illisibles)
{
    const TLectureJournal journal = LireJournalEleve(cheminDans(dossier, nom), eleve);
    if (journal.etat == TLectureJournal::TEtat::Lu)
        eleve.fichierJournal = nom;
    for (const QString& remarque : RaisonsJournal(journal))
        signaler(illisibles, nom, remarque);
}
} // namespace

QString CleDuFichier(const QString& nom)
{
    return sansExtension(nom).toUpper();
}

TListeDossier ListerDossierClasse(const QString& dossier)
{
    TListeDossier liste;
    const QByteArray chemin = QFile::encodeName(dossier);
    DIR* repertoire = ::opendir(chemin.constData());
    if (!repertoire) {
        TracerEchec(traceBilan, QStringLiteral("open folder"), dossier, errno);
        liste.raison = QStringLiteral("Le dossier « %1 » ne peut pas être lu : %2.")
                           .arg(CheminAffichable(dossier), raisonSysteme(errno));
        return liste;
    }
    const int fd = ::dirfd(repertoire);
    errno = 0;
    while (const dirent* entree = ::readdir(repertoire)) {
        if (entree->d_type != DT_REG && entree->d_type != DT_UNKNOWN)
            continue;
        const QString nom = QFile::decodeName(entree->d_name);
        if (!estFichierSuivi(nom))
            continue;
        struct stat etat = {};
        if (::fstatat(fd, entree->d_name, &etat, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(etat.st_mode))
            continue;
        liste.entrees.append({nom, signatureDe(etat)});
    }
    const int erreurLecture = errno;
    ::closedir(repertoire);
    if (erreurLecture != 0) {
        TracerEchec(traceBilan, QStringLiteral("read folder"), dossier, erreurLecture);
        liste.raison = QStringLiteral("Le dossier « %1 » n'a pu être lu qu'en partie : %2.")
                           .arg(CheminAffichable(dossier), raisonSysteme(erreurLecture));
        liste.entrees.clear();
        return liste;
    }
    liste.lisible = true;
    return liste;
}

std::optional<TEleve> LireContenuScores(const QByteArray& octets, QString& raison,
                                        QStringList& remarques)
{
    if (octets.size() < TFicheEleve::taille) {
        raison = QStringLiteral("fichier trop court (%1 octets) : l'identité d'un élève en "
                                "occupe %2")
                     .arg(octets.size())
                     .arg(TFicheEleve::taille);
        return std::nullopt;
    }
    if (!longueursIdentiteValides(octets)) {
        raison = QStringLiteral("ce n'est pas une fiche d'élève : le nom, le prénom ou la classe "
                                "ne peut pas être lu");
        return std::nullopt;
    }
    TEleve eleve;
    const TFicheEleve fiche = TFicheEleve::depuisOctets(octets);
    eleve.nom = OemVersAnsi(fiche.Nom);
    eleve.prenom = OemVersAnsi(fiche.Prenom);
    eleve.classe = OemVersAnsi(fiche.Classe);
    const qsizetype nombreLignes = (octets.size() - TFicheEleve::taille) / TLigneScore::taille;
    QList<int> lignesIllisibles;
    for (qsizetype k = 0; k < nombreLignes; ++k) {
        const char* debut = octets.constData() + TFicheEleve::taille + k * TLigneScore::taille;
        if (!ligneValide(debut)) {
            lignesIllisibles.append(int(k + 1));
            continue;
        }
        ajouterLigne(
            eleve, TLigneScore::depuisOctets(QByteArray::fromRawData(debut, TLigneScore::taille)));
    }
    if (!lignesIllisibles.isEmpty()) {
        QStringList numeros;
        for (const int numero : lignesIllisibles)
            numeros.append(QString::number(numero));
        remarques.append((lignesIllisibles.size() == 1
                              ? QStringLiteral("ligne de score n° %1 illisible, "
                                               "ignorée")
                              : QStringLiteral("lignes de score n° %1 illisibles, "
                                               "ignorées"))
                             .arg(numeros.join(QStringLiteral(", "))));
    }
    const qsizetype reste = (octets.size() - TFicheEleve::taille) % TLigneScore::taille;
    if (reste != 0)
        remarques.append(
            QStringLiteral("la fin du fichier est une ligne incomplète (%1 octets), ignorée")
                .arg(reste));
    return eleve;
}

TLectureCode LireCode(const QString& dossier, const QList<TEntreeDossier>& fichiers)
{
    TLectureCode lecture;
    QStringList scores;
    QStringList journaux;
    for (const TEntreeDossier& entree : fichiers)
        (aExtension(entree.nom, ExtensionScores) ? scores : journaux).append(entree.nom);
    // The family's programs reach the first spelling in name order.
    std::sort(scores.begin(), scores.end());
    std::sort(journaux.begin(), journaux.end());

    const QString code = fichiers.isEmpty() ? QString() : sansExtension(fichiers.first().nom);
    if (!estCode(code)) {
        for (const QString& nom : scores + journaux)
            signaler(lecture.illisibles, nom,
                     QStringLiteral("ce nom n'est pas un code d'élève (1 à 8 lettres ou chiffres "
                                    "sans accent) : aucun logiciel ne lit ce fichier"));
        return lecture;
    }
    if (scores.isEmpty()) {
        for (const QString& nom : journaux)
            signaler(lecture.illisibles, nom,
                     QStringLiteral("journal sans fiche d'élève : il n'y a pas de fichier %1")
                         .arg(CleDuFichier(nom) + ExtensionScores));
        return lecture;
    }
    for (const QStringList* noms : {&scores, &journaux})
        for (qsizetype i = 1; i < noms->size(); ++i)
            signaler(lecture.illisibles, noms->at(i),
                     QStringLiteral("même élève que %1, que les logiciels lisent à sa place : "
                                    "ignoré")
                         .arg(noms->first()));

    const QString& nomScores = scores.first();
    const TContenu contenu = lireFichierBorne(cheminDans(dossier, nomScores), TailleMaxScores);
    if (contenu.nonRegulier)
        return lecture;
    if (!contenu.raison.isEmpty()) {
        signaler(lecture.illisibles, nomScores, contenu.raison);
        return lecture;
    }
    QString raison;
    QStringList remarques;
    std::optional<TEleve> eleve = LireContenuScores(contenu.octets, raison, remarques);
    if (!eleve) {
        signaler(lecture.illisibles, nomScores, raison);
        return lecture;
    }
    for (const QString& remarque : remarques)
        signaler(lecture.illisibles, nomScores, remarque);
    eleve->code = sansExtension(nomScores);
    eleve->cle = eleve->code.toUpper();
    eleve->fichierScores = nomScores;
    if (!journaux.isEmpty())
        lireJournalDe(dossier, journaux.first(), *eleve, lecture.illisibles);
    lecture.eleve = std::move(eleve);
    return lecture;
}
