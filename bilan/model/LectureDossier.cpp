// SPDX-License-Identifier: GPL-3.0-or-later
#include "LectureDossier.h"

#include "JournalEleve.h"
#include "TraceBilan.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <scores/store/CheminAffichable.h>
#include <scores/store/CodePage.h>
#include <scores/store/FichierJournal.h>
#include <scores/store/RaisonsFichier.h>
#include <scores/store/TraceFichiers.h>
#include <sys/stat.h>
#include <vector>

namespace {
const QString ExtensionDesScores = QString::fromLatin1(ExtensionScores);
const QString ExtensionDuJournal = QString::fromLatin1(ExtensionJournal);
constexpr qint64 NanosecondesParSeconde = 1000000000;

bool aExtension(const QString& nom, const QString& extension)
{
    return nom.endsWith(extension, Qt::CaseInsensitive) && nom.size() > extension.size();
}

bool estFichierSuivi(const QString& nom)
{
    return aExtension(nom, ExtensionDesScores) || aExtension(nom, ExtensionDuJournal);
}

TSignature signatureDe(const struct stat& etat)
{
    return {qint64(etat.st_size),
            qint64(etat.st_mtim.tv_sec) * NanosecondesParSeconde + etat.st_mtim.tv_nsec,
            quint64(etat.st_ino)};
}

TSignature signatureDe(const TEtatFichier& etat)
{
    return {etat.taille, etat.modification, etat.inode};
}

QString raisonDossier(const QString& dossier, const char* comment, int erreur)
{
    return QStringLiteral("Le dossier « %1 » %2 : %3.")
        .arg(CheminAffichable(dossier), QString::fromUtf8(comment), RaisonSysteme(erreur));
}

// A name of the listing, kept as the system gave it to look at it again.
struct TNomListe
{
    QByteArray systeme;
    QString nom;
    // The listing says it is a regular file.
    bool ordinaire = false;
};

// A name of the listing and what a look at its entry found.
struct TExamen
{
    TNomListe nom;
    struct stat etat = {};
    bool ordinaire = false;
    // Looked at: `etat` is its signature.
    bool examinee = false;
};

void Examiner(int fd, TExamen& examen)
{
    examen.examinee = true;
    examen.ordinaire =
        ::fstatat(fd, examen.nom.systeme.constData(), &examen.etat, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(examen.etat.st_mode);
}

// A name of the listing as text. The pupils' codes are ASCII, which reads the same in every
// locale's encoding: only other names go through the locale's decoder, which is far slower.
QString nomDuSysteme(QByteArrayView nom)
{
    constexpr uchar PremierNonAscii = 0x80;
    const bool ascii =
        std::all_of(nom.begin(), nom.end(), [](char c) { return uchar(c) < PremierNonAscii; });
    return ascii ? QString::fromLatin1(nom) : QFile::decodeName(nom.toByteArray());
}

// The names of the listing that may be score files or journals, or the errno of the listing.
int lireNoms(DIR* repertoire, std::vector<TNomListe>& noms)
{
    for (;;) {
        // readdir leaves errno alone at the end of the folder.
        errno = 0;
        const dirent* entree = ::readdir(repertoire);
        if (!entree)
            return errno;
        if (entree->d_type != DT_REG && entree->d_type != DT_UNKNOWN)
            continue;
        const QByteArrayView systeme(entree->d_name);
        QString nom = nomDuSysteme(systeme);
        if (estFichierSuivi(nom))
            noms.push_back({systeme.toByteArray(), std::move(nom), entree->d_type == DT_REG});
    }
}

void noterTheme(TEleve& eleve, const TLigneScore& ligne)
{
    const int theme = IndexThemeCartilo(ligne.Theme.Vue(), ligne.Programme.Vue());
    // Only the first line of a pair is the one the programs find and update.
    if (theme < 0 || eleve.themes[theme].aLigne)
        return;
    TCelluleTheme& cellule = eleve.themes[theme];
    cellule.aLigne = true;
    cellule.nbEssais = ligne.NbEssais;
    cellule.dernier = ligne.Resultat;
}

// The whole lines of the reading but the damaged ones.
QList<TLigneScore> lignesLisibles(TLectureScores& lecture)
{
    if (lecture.abimees.isEmpty())
        return std::move(lecture.lignes);
    QList<TLigneScore> lisibles;
    lisibles.reserve(lecture.lignes.size() - lecture.abimees.size());
    auto abimee = lecture.abimees.cbegin();
    for (qsizetype k = 0; k < lecture.lignes.size(); ++k) {
        if (abimee != lecture.abimees.cend() && *abimee == k) {
            ++abimee;
            continue;
        }
        lisibles.append(lecture.lignes[k]);
    }
    return lisibles;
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

// Names every spelling but the one the family's programs reach, which is returned.
QString signalerAutresOrthographes(QStringList noms, const QString& extension,
                                   QList<TFichierIllisible>& illisibles)
{
    QString atteint = NomAtteint(noms, extension);
    std::sort(noms.begin(), noms.end());
    for (const QString& nom : noms)
        if (nom != atteint)
            signaler(illisibles, nom,
                     QStringLiteral("même élève que %1, que les logiciels lisent à sa place : "
                                    "ignoré")
                         .arg(atteint));
    return atteint;
}

void lireJournalDe(const QString& dossier, const QString& nom, TEleve& eleve,
                   QList<TFichierIllisible>& illisibles, QHash<QString, TSignature>& signes)
{
    const TLectureJournal journal = LireJournalEleve(cheminDans(dossier, nom), eleve);
    if (journal.etatFichier.EstConnu())
        signes.insert(nom, signatureDe(journal.etatFichier));
    if (journal.etat == TLectureJournal::TEtat::Lu)
        eleve.fichierJournal = nom;
    for (const QString& remarque : RaisonsJournal(journal))
        signaler(illisibles, nom, remarque);
}
} // namespace

QString CleDuFichier(const QString& nom)
{
    return CleEleve(sansExtension(nom));
}

TListeDossier ListerDossierClasse(const QString& dossier,
                                  const std::function<void(const QString&)>& avantExamen,
                                  QThreadPool* lecteurs, TExamenEntrees examen)
{
    TListeDossier liste;
    DIR* repertoire = ::opendir(QFile::encodeName(dossier).constData());
    if (!repertoire) {
        TracerEchec(traceBilan, QStringLiteral("open folder"), dossier, errno);
        liste.raison = raisonDossier(dossier, "ne peut pas être lu", errno);
        return liste;
    }
    // The names first, then each one looked at: a file gone in between is simply gone, and
    // only a failure of the listing itself says that the folder was read in part.
    std::vector<TNomListe> noms;
    const int erreurLecture = lireNoms(repertoire, noms);
    if (erreurLecture != 0) {
        ::closedir(repertoire);
        TracerEchec(traceBilan, QStringLiteral("read folder"), dossier, erreurLecture);
        liste.raison = raisonDossier(dossier, "n'a pu être lu qu'en partie", erreurLecture);
        return liste;
    }
    const int fd = ::dirfd(repertoire);
    std::vector<TExamen> examens;
    examens.reserve(noms.size());
    for (TNomListe& nom : noms)
        examens.push_back({std::move(nom)});
    const bool toutes = examen == TExamenEntrees::Toutes;
    const auto examinerUn = [fd, &avantExamen, toutes](TExamen& entree) {
        if (avantExamen)
            avantExamen(entree.nom.nom);
        // Its reader looks at the file anyway, and signs it.
        if (!toutes && entree.nom.ordinaire)
            entree.ordinaire = true;
        else
            Examiner(fd, entree);
    };
    // A first listing whose entries all say their kind looks at none: no thread is woken for it.
    const bool aRegarder =
        toutes || std::any_of(examens.cbegin(), examens.cend(),
                              [](const TExamen& entree) { return !entree.nom.ordinaire; });
    if (lecteurs && aRegarder)
        QtConcurrent::blockingMap(lecteurs, examens, examinerUn);
    else
        std::for_each(examens.begin(), examens.end(), examinerUn);
    liste.entrees.reserve(qsizetype(examens.size()));
    for (TExamen& entree : examens)
        if (entree.ordinaire)
            liste.entrees.append({std::move(entree.nom.nom),
                                  !entree.examinee ? TSignature() : signatureDe(entree.etat)});
    ::closedir(repertoire);
    liste.lisible = true;
    return liste;
}

std::optional<TEleve> EleveDeLaLecture(TLectureScores lecture, QString& raison,
                                       QStringList& remarques)
{
    if (lecture.etat != TLectureScores::TEtat::Lue) {
        raison = lecture.raison;
        return std::nullopt;
    }
    if (lecture.identiteAbimee) {
        raison = RaisonIdentiteIllisible();
        return std::nullopt;
    }
    TEleve eleve;
    eleve.nom = OemVersAnsi(lecture.fiche.Nom);
    eleve.prenom = OemVersAnsi(lecture.fiche.Prenom);
    eleve.classe = OemVersAnsi(lecture.fiche.Classe);
    remarques.append(lecture.Remarques());
    eleve.lignes = lignesLisibles(lecture);
    for (const TLigneScore& ligne : eleve.lignes)
        noterTheme(eleve, ligne);
    return eleve;
}

namespace {
// The pupil's files read, each file whose reader looked at it signed in `signes`.
TLectureCode lireFichiersDuCode(const QString& dossier, const QList<TEntreeDossier>& fichiers,
                                QHash<QString, TSignature>& signes)
{
    TLectureCode lecture;
    QStringList scores;
    QStringList journaux;
    for (const TEntreeDossier& entree : fichiers)
        (aExtension(entree.nom, ExtensionDesScores) ? scores : journaux).append(entree.nom);

    const QString code = fichiers.isEmpty() ? QString() : sansExtension(fichiers.first().nom);
    if (!EstCodeEleve(code)) {
        QStringList noms = scores + journaux;
        std::sort(noms.begin(), noms.end());
        for (const QString& nom : noms)
            signaler(lecture.illisibles, nom,
                     QStringLiteral("ce nom n'est pas un code d'élève (1 à %1 lettres ou chiffres "
                                    "sans accent) : aucun logiciel ne lit ce fichier")
                         .arg(LongueurMaxCode));
        return lecture;
    }
    if (scores.isEmpty()) {
        std::sort(journaux.begin(), journaux.end());
        for (const QString& nom : journaux)
            signaler(lecture.illisibles, nom,
                     QStringLiteral("journal sans fiche d'élève : il n'y a pas de fichier %1")
                         .arg(CleDuFichier(nom) + ExtensionDesScores));
        return lecture;
    }
    const QString nomScores =
        signalerAutresOrthographes(scores, ExtensionDesScores, lecture.illisibles);
    const QString nomJournal =
        journaux.isEmpty()
            ? QString()
            : signalerAutresOrthographes(journaux, ExtensionDuJournal, lecture.illisibles);

    TLectureScores scoresLus = LireScores(cheminDans(dossier, nomScores));
    if (scoresLus.etatFichier.EstConnu())
        signes.insert(nomScores, signatureDe(scoresLus.etatFichier));
    // Gone since the listing, or a link or a FIFO put in its place: passed over, as in a listing.
    if (scoresLus.etat == TLectureScores::TEtat::Absente)
        return lecture;
    QString raison;
    QStringList remarques;
    std::optional<TEleve> eleve = EleveDeLaLecture(std::move(scoresLus), raison, remarques);
    if (!eleve) {
        signaler(lecture.illisibles, nomScores, raison);
        return lecture;
    }
    for (const QString& remarque : remarques)
        signaler(lecture.illisibles, nomScores, remarque);
    eleve->code = sansExtension(nomScores);
    eleve->cle = CleEleve(eleve->code);
    eleve->fichierScores = nomScores;
    if (!nomJournal.isEmpty())
        lireJournalDe(dossier, nomJournal, *eleve, lecture.illisibles, signes);
    lecture.eleve = std::move(eleve);
    return lecture;
}
} // namespace

QList<TEntreeDossier> SignerEntrees(const QString& dossier, QList<TEntreeDossier> fichiers,
                                    const QHash<QString, TSignature>& signes)
{
    for (TEntreeDossier& entree : fichiers) {
        if (entree.signature.taille >= 0)
            continue;
        const auto signe = signes.constFind(entree.nom);
        struct stat etat = {};
        if (signe != signes.constEnd())
            entree.signature = *signe;
        else if (::lstat(QFile::encodeName(cheminDans(dossier, entree.nom)).constData(), &etat) ==
                     0 &&
                 S_ISREG(etat.st_mode))
            entree.signature = signatureDe(etat);
    }
    return fichiers;
}

TLectureCode LireCode(const QString& dossier, const QList<TEntreeDossier>& fichiers)
{
    QHash<QString, TSignature> signes;
    TLectureCode lecture = lireFichiersDuCode(dossier, fichiers, signes);
    lecture.fichiers = SignerEntrees(dossier, fichiers, signes);
    return lecture;
}
