// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArchivesEleves.h"

#include "CheminAffichable.h"
#include "CodesEleves.h"
#include "EleveVerrouille.h"
#include "FichierDisque.h"
#include "FichierScores.h"
#include "RaisonsFichier.h"
#include "TraceFichiers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Moves a pupil's score file and journal between the scores folder and its archive sub-folder, and
// lists what the archive holds. Archiving looks for a number free for both files, then moves the
// score file and after it the journal; bringing back goes in the opposite order. When the second
// move fails, the first is undone if possible, and the refusal says where a file stayed behind.
// Looking up names only proposes a target: the move itself refuses a taken name, so a name taken
// in between is noticed rather than overwritten. A non-empty refus marks failure throughout.
const QLatin1String extensionScores(ExtensionScores);
const QLatin1String extensionJournal(ExtensionJournal);
// Keeps the permission, set-id and sticky bits of st_mode and drops the file type.
constexpr mode_t bitsDeMode = 07777;
// A name taken at the last moment by another teacher archiving the same code: the next number.
constexpr int essaisNumero = 100;

// CODE.sco, CODE.jnl, CODE.2.sco...
const QRegularExpression& formeArchive()
{
    // Captures the code, the number and the extension: "AB12.3.jnl" gives AB12, 3 and jnl, while
    // "AB12.sco" leaves the number empty. At most six digits are accepted, so the number fits an
    // int.
    static const QRegularExpression forme(
        QStringLiteral("^([A-Za-z0-9]{1,8})(?:\\.([1-9][0-9]{0,5}))?\\.(sco|jnl)$"),
        QRegularExpression::CaseInsensitiveOption);
    return forme;
}

// Moves `de` to `vers`, never replacing what has that name (EEXIST then). Where the file system
// cannot rename so, a second name is given and the first removed: one file all along.
bool deplacerSansRemplacer(const QString& de, const QString& vers, int& erreur)
{
    const QByteArray source = QFile::encodeName(de);
    const QByteArray cible = QFile::encodeName(vers);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, cible.constData(), RENAME_NOREPLACE) ==
        0)
        return true;
    // These three errors are taken as a rename without replacement being unsupported here; any
    // other, EEXIST included, is the real outcome and goes to the caller.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        erreur = errno;
        return false;
    }
    // link() also fails with EEXIST on a taken name, so this route keeps the promise not to
    // replace.
    if (::link(source.constData(), cible.constData()) != 0) {
        erreur = errno;
        return false;
    }
    if (::unlink(source.constData()) == 0)
        return true;
    // Saved before the next unlink(), which may change errno.
    erreur = errno;
    // Both names are the same file: the new one goes again, the file stays where it was.
    ::unlink(cible.constData());
    return false;
}

// A drop-box folder (sticky, so that pupils cannot remove each other's files) lets only a file's
// owner and the administrator move it: the teacher is told who can.
bool EstDepotDUnAutre(const QString& chemin)
{
    struct stat dossier = {};
    struct stat fichier = {};
    // The folder is looked at through links, the file as the entry itself. If either cannot be
    // examined the answer is false, and the message simply goes without the advice.
    return ::stat(QFile::encodeName(QFileInfo(chemin).absolutePath()).constData(), &dossier) == 0 &&
           (dossier.st_mode & S_ISVTX) != 0 &&
           ::lstat(QFile::encodeName(chemin).constData(), &fichier) == 0 &&
           fichier.st_uid != ::geteuid();
}

// Logs the failed move and words it for the teacher, so callers only have to store the text. The
// advice about the administrator is added only for a permission error in another owner's sticky
// folder.
QString refusDeplacement(const QString& chemin, int erreur)
{
    TracerEchec(traceScores, QStringLiteral("move"), chemin, erreur);
    QString refus = QStringLiteral("Le fichier « %1 » n'a pas pu être déplacé : %2.")
                        .arg(CheminAffichable(chemin), RaisonSysteme(erreur, TAcces::Ecriture));
    if ((erreur != EPERM && erreur != EACCES) || !EstDepotDUnAutre(chemin))
        return refus;
    return refus + QStringLiteral(" Dans ce dossier de dépôt, seuls l'élève et l'administrateur "
                                  "peuvent déplacer ses fichiers : demandez à l'administrateur.");
}

// The archive folder, created with the mode of the scores folder when there is none.
QString preparerArchives(const QString& dossier, QString& refus)
{
    // The path is returned even on failure: the caller must look at refus before using it.
    QString archives = DossierArchives(dossier);
    struct stat etat = {};
    // lstat does not follow links, so a symbolic link named like the archive is refused below,
    // even if it leads to a folder.
    if (::lstat(QFile::encodeName(archives).constData(), &etat) == 0) {
        if (!S_ISDIR(etat.st_mode))
            refus = QStringLiteral("« %1 » n'est pas un dossier : les fiches ne peuvent pas y "
                                   "être rangées.")
                        .arg(CheminAffichable(archives));
        return archives;
    }
    struct stat parent = {};
    // EEXIST is no failure: someone else created the folder since the check above.
    if (::stat(QFile::encodeName(dossier).constData(), &parent) != 0 ||
        (::mkdir(QFile::encodeName(archives).constData(), parent.st_mode & bitsDeMode) != 0 &&
         errno != EEXIST)) {
        TracerEchec(traceScores, QStringLiteral("mkdir"), archives, errno);
        refus = QStringLiteral("Le dossier des archives « %1 » n'a pas pu être créé : %2.")
                    .arg(CheminAffichable(archives), RaisonSysteme(errno, TAcces::Ecriture));
        return archives;
    }
    // The umask took bits away: the archive is as open as the scores folder, never more.
    if (::chmod(QFile::encodeName(archives).constData(), parent.st_mode & bitsDeMode) != 0)
        TracerEchec(traceScores, QStringLiteral("chmod"), archives, errno);
    // A failed chmod is only logged, since the folder exists by now.
    return archives;
}

// Every name of a folder, in upper case.
QSet<QString> nomsEnMajuscules(const QString& dossier)
{
    // Upper case makes names that differ only in case count as the same. A folder that cannot be
    // listed gives an empty set, which is why callers also look names up directly.
    QSet<QString> noms;
    for (const QString& nom : QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden |
                                                      QDir::System | QDir::NoDotAndDotDot))
        noms.insert(nom.toUpper());
    return noms;
}

// `nom` (CODE.sco) as the numero-th archiving names it (CODE.2.sco).
QString nomNumerote(const QString& nom, int numero)
{
    if (numero == 1)
        return nom;
    // The number goes before the last full stop: "CODE.sco" with 2 becomes "CODE" + ".2" + ".sco".
    const qsizetype point = nom.lastIndexOf(QLatin1Char('.'));
    return nom.left(point) + QLatin1Char('.') + QString::number(numero) + nom.mid(point);
}

bool nomLibre(const QString& archives, const QSet<QString>& pris, const QString& nom)
{
    // The set catches other spellings of the name; the direct look-up still works when the folder
    // could not be listed, and sees an entry added since the listing.
    return !pris.contains(nom.toUpper()) && !EntreeExiste(QDir(archives).filePath(nom));
}

// The first number whose names are free for both files in the archive.
int numeroLibre(const QString& archives, const QString& nomScores, const QString& nomJournal,
                int depuis)
{
    // Both names must be free under one number, so that the two files of an archiving stay paired.
    // With CODE.sco and CODE.2.jnl in the archive, 1 and 2 are both refused and the answer is 3.
    const QSet<QString> pris = nomsEnMajuscules(archives);
    int numero = depuis;
    while (!nomLibre(archives, pris, nomNumerote(nomScores, numero)) ||
           !nomLibre(archives, pris, nomNumerote(nomJournal, numero)))
        ++numero;
    return numero;
}

// Whether anything of the code's files is in `dossier`, in any case.
bool codePresent(const QString& dossier, const QString& code)
{
    const QDir repertoire(dossier);
    for (const QString& extension : {QString(extensionScores), QString(extensionJournal)})
        for (const QString& nom : NomsUsuels(code, extension))
            if (EntreeExiste(repertoire.filePath(nom)))
                return true;
    // Spellings that NomsUsuels does not give are found only by listing. The set is in upper case,
    // so the extensions are too.
    const QSet<QString> noms = nomsEnMajuscules(dossier);
    return noms.contains(CleEleve(code) + QString(extensionScores).toUpper()) ||
           noms.contains(CleEleve(code) + QString(extensionJournal).toUpper());
}

// ".sco" as the name spells it.
QString extensionDe(const QString& nom)
{
    return nom.mid(nom.lastIndexOf(QLatin1Char('.')));
}

QString texteNumero(const TEleveArchive& archive)
{
    return archive.numero == 1 ? QString()
                               : QStringLiteral(" (archivage n° %1)").arg(archive.numero);
}
} // namespace

QString DossierArchives(const QString& dossier)
{
    return QDir(dossier).filePath(QLatin1String(NomDossierArchives));
}

QList<TEleveArchive> ListerArchives(const QString& dossier)
{
    const QString archives = DossierArchives(dossier);
    const QDir repertoire(archives);
    QList<TEleveArchive> eleves;
    for (const QString& nom :
         repertoire.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        const QRegularExpressionMatch forme = formeArchive().match(nom);
        // The pattern alone is not enough: an entry that is no ordinary file is left out, whatever
        // its name.
        if (!forme.hasMatch() || !EstFichierOrdinaire(repertoire.filePath(nom)))
            continue;
        const QString code = forme.captured(1);
        const int numero = forme.captured(2).isEmpty() ? 1 : forme.captured(2).toInt();
        // Files are paired by code key and number, so abc.sco and ABC.jnl make one pupil.
        auto eleve = std::find_if(eleves.begin(), eleves.end(), [&](const TEleveArchive& e) {
            return CleEleve(e.code) == CleEleve(code) && e.numero == numero;
        });
        if (eleve == eleves.end()) {
            eleves.append(TEleveArchive{code, numero, {}, {}, {}, {}});
            // Appending may move the list's elements, so the iterator is taken again.
            eleve = eleves.end() - 1;
        }
        const bool scores =
            forme.captured(3).compare(QLatin1String("sco"), Qt::CaseInsensitive) == 0;
        QString& fichier = scores ? eleve->fichierScores : eleve->fichierJournal;
        // Two spellings of one file: the first in name order, as the store reaches them.
        if (fichier.isEmpty())
            fichier = nom;
        // True only when this name has just been kept: a second spelling does not overwrite the
        // identity already read. The score file's spelling of the code also wins over the
        // journal's.
        if (scores && fichier == nom) {
            eleve->code = code;
            const TLectureScores lecture = LireScores(repertoire.filePath(nom));
            eleve->fiche = lecture.fiche;
            eleve->raison = lecture.raison;
        }
    }
    // Name order is not enough, as it puts CODE.10.sco before CODE.2.sco; numbers are compared as
    // integers here. RetablirEleve relies on this order to find the last archiving.
    std::sort(eleves.begin(), eleves.end(), [](const TEleveArchive& a, const TEleveArchive& b) {
        return std::make_pair(CleEleve(a.code), a.numero) <
               std::make_pair(CleEleve(b.code), b.numero);
    });
    return eleves;
}

bool EstCodeArchive(const QString& dossier, const QString& code)
{
    const QString code8 = CodeCoupe(code);
    // An empty folder name would make QDir look in the current directory.
    if (dossier.isEmpty() || !EstCodeEleve(code8))
        return false;
    if (codePresent(DossierArchives(dossier), code8))
        return true;
    // codePresent knows only unnumbered names. When CODE.2.sco alone is left, because the first
    // archiving was brought back, only the pattern finds the code.
    return CodesArchives(dossier).contains(CleEleve(code8));
}

QSet<QString> CodesArchives(const QString& dossier)
{
    QSet<QString> codes;
    if (dossier.isEmpty())
        return codes;
    // Takes entries of every kind, unlike ListerArchives: even a folder named like an archived
    // file keeps its code taken.
    for (const QString& nom :
         QDir(DossierArchives(dossier))
             .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch forme = formeArchive().match(nom);
        if (forme.hasMatch())
            codes.insert(CleEleve(forme.captured(1)));
    }
    return codes;
}

TIssueArchive ArchiverEleve(const QString& dossier, const QString& code)
{
    // The lock is held by this local, so it lasts until the moves below have ended.
    const auto eleve = TEleveVerrouille::Verrouiller(dossier, code);
    if (!eleve)
        return {QStringLiteral("L'élève au code « %1 » n'est pas dans le dossier des scores.")
                    .arg(CodeCoupe(code)),
                {}};
    return ArchiverEleveVerrouille(dossier, *eleve);
}

TIssueArchive ArchiverEleveVerrouille(const QString& dossier, TEleveVerrouille& eleve)
{
    TIssueArchive issue;
    const QString archives = preparerArchives(dossier, issue.refus);
    if (!issue.estFaite())
        return issue;
    const QString scores = eleve.Fiche().Chemin();
    const QString journal = eleve.CheminJournal();
    const QString nomScores = QFileInfo(scores).fileName();
    const QString nomJournal = QFileInfo(journal).fileName();
    const QDir repertoire(archives);
    int numero = 1;
    for (int essai = 0;; ++essai) {
        // The search resumes from the number last tried, so it never goes back to a lower one.
        numero = numeroLibre(archives, nomScores, nomJournal, numero);
        int erreur = 0;
        if (deplacerSansRemplacer(scores, repertoire.filePath(nomNumerote(nomScores, numero)),
                                  erreur))
            break;
        // Only a name taken since the search is worth another number. After 101 attempts that too
        // becomes a refusal; at this point nothing has moved.
        if (erreur != EEXIST || essai == essaisNumero) {
            issue.refus = refusDeplacement(scores, erreur);
            return issue;
        }
    }
    const QString nomScoresArchive = nomNumerote(nomScores, numero);
    if (eleve.AJournal()) {
        int erreur = 0;
        // The journal must take the score file's number, so a taken name is not retried with
        // another one: it is refused and the score file goes back.
        if (!deplacerSansRemplacer(journal, repertoire.filePath(nomNumerote(nomJournal, numero)),
                                   erreur)) {
            issue.refus = refusDeplacement(journal, erreur);
            // The pupil stays whole in the folder: the score file comes back beside its journal.
            int retour = 0;
            // The way back does not replace anything either. If it fails, the message tells the
            // teacher where the score file is.
            if (!deplacerSansRemplacer(repertoire.filePath(nomScoresArchive), scores, retour))
                issue.refus += QStringLiteral(" La fiche est restée dans « %1 ».")
                                   .arg(CheminAffichable(repertoire.filePath(nomScoresArchive)));
            return issue;
        }
    }
    issue.compteRendu = QStringLiteral("Les fichiers de l'élève au code « %1 » sont rangés dans "
                                       "« %2 » (%3).")
                            .arg(eleve.Code(), CheminAffichable(archives), nomScoresArchive);
    return issue;
}

TIssueArchive RetablirEleve(const QString& dossier, const QString& code, int numero)
{
    const QString code8 = CodeCoupe(code);
    QList<TEleveArchive> archives = ListerArchives(dossier);
    // With numero 0 every archiving of the code is kept; otherwise only the one asked for.
    archives.removeIf([&](const TEleveArchive& a) {
        return CleEleve(a.code) != CleEleve(code8) || (numero != 0 && a.numero != numero);
    });
    if (!EstCodeEleve(code8) || archives.isEmpty())
        return {QStringLiteral("Aucun élève archivé au code « %1 ».").arg(code8), {}};
    // The list is sorted by number, so with archivings 1 and 3 and numero 0 this is 3. The
    // reference points into the list, which must not change from here on.
    const TEleveArchive& archive = archives.constLast();
    // Any file of the code blocks the return, even a journal alone, so that two pupils' files are
    // not mixed.
    if (codePresent(dossier, archive.code))
        return {QStringLiteral("Le dossier des scores a de nouveau un fichier au code « %1 » : "
                               "l'élève archivé n'est pas rétabli (fusionnez ou archivez d'abord "
                               "l'autre élève).")
                    .arg(archive.code),
                {}};
    const QDir depuis(DossierArchives(dossier));
    const QDir vers(dossier);
    TIssueArchive issue;
    // The journal first: the pupil appears whole once the score file is back.
    QString journalRetabli;
    int erreur = 0;
    if (!archive.fichierJournal.isEmpty()) {
        const QString de = depuis.filePath(archive.fichierJournal);
        // The number is dropped and both files take the same spelling of the code: CODE.2.jnl
        // comes back as CODE.jnl.
        journalRetabli = vers.filePath(archive.code + extensionDe(archive.fichierJournal));
        if (!deplacerSansRemplacer(de, journalRetabli, erreur))
            return {refusDeplacement(de, erreur), {}};
    }
    // An archiving may hold a journal alone; bringing that back is then enough.
    if (!archive.fichierScores.isEmpty()) {
        const QString de = depuis.filePath(archive.fichierScores);
        const QString cible = vers.filePath(archive.code + extensionDe(archive.fichierScores));
        if (!deplacerSansRemplacer(de, cible, erreur)) {
            issue.refus = refusDeplacement(de, erreur);
            int retour = 0;
            // Puts the journal back under its numbered archive name, so that the archiving is
            // whole again and can be retried.
            if (!journalRetabli.isEmpty() &&
                !deplacerSansRemplacer(journalRetabli, depuis.filePath(archive.fichierJournal),
                                       retour))
                issue.refus += QStringLiteral(" Le journal est resté dans « %1 ».")
                                   .arg(CheminAffichable(journalRetabli));
            return issue;
        }
    }
    issue.compteRendu = QStringLiteral("L'élève au code « %1 »%2 est de retour dans la classe.")
                            .arg(archive.code, texteNumero(archive));
    return issue;
}
