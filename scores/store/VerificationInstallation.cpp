// SPDX-License-Identifier: GPL-3.0-or-later
#include "VerificationInstallation.h"

#include "CheminAffichable.h"
#include "DossierScores.h"
#include "ErreurFichier.h"
#include "FichierDisque.h"
#include "FichierIni.h"
#include "ReglagesCartilo.h"
#include "VerrouFichier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <memory>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
using namespace std::chrono_literals;

// Checks, from the account that runs it, whether scores can be recorded here, and writes a French
// report with advice on what to change. VerifierInstallation describes the ini files, finds the
// scores folder, shows the options in force, then tests the folder by creating, locking and
// removing a real file in it. The steps share one TRapport: lines go straight to the stream, while
// problems and warnings wait for Conclure, which has to run last. Its status depends on the
// problems alone.
constexpr int statutPeutEnregistrer = 0;
constexpr int statutNePeutPas = 1;
// A test file's lock is free: a short wait is enough to tell a lock that never comes.
constexpr auto attenteVerrou = 2000ms;
// The six X have to end the name: mkostemp replaces them with characters that make it unique.
const QString modeleFichierEssai = QStringLiteral(".cartilo-verifier-XXXXXX");
// That is setgid (2000), sticky (1000), all rights for owner and group, and write and enter
// without read for the others. Pupils can then create files without listing the folder, new files
// take its group, and an account with no more than the others' rights cannot remove someone else's
// file.
const QString modeDepotConseille = QStringLiteral("3773");
const QString groupeConseille = QStringLiteral("profs");

const QString sectionInstallation = QStringLiteral("Installation");

// Names the report shows: an administrator's terminal gets no control character of a name.
QString Natif(const QString& chemin)
{
    return CheminAffichable(chemin);
}

// A path as an administrator may paste it into a shell.
QString PourLeShell(const QString& chemin)
{
    // A space, a quote or any other character outside this set sends the path to the quoted form.
    // An empty path passes the test for want of characters, hence the second condition below: it
    // comes out as '' and stays one argument.
    const bool sur = std::all_of(chemin.begin(), chemin.end(), [](QChar c) {
        return c.isLetterOrNumber() || QStringLiteral("/._-+,:@%").contains(c);
    });
    if (sur && !chemin.isEmpty())
        return chemin;
    QString cite = chemin;
    // A single-quoted shell string cannot contain a quote, so each one closes the string, adds an
    // escaped quote and opens it again: l'an becomes 'l'\''an'.
    cite.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + cite + QLatin1Char('\'');
}

QString OuiNon(bool oui)
{
    return oui ? QStringLiteral("oui") : QStringLiteral("non");
}

QString NomUtilisateur(uid_t uid)
{
    // The entry belongs to the C library, and a later lookup may overwrite it, so the name is
    // copied at once. An id with no entry, as files on a share may have, is shown as its number.
    const passwd* compte = ::getpwuid(uid);
    return compte ? QString::fromLocal8Bit(compte->pw_name) : QString::number(uid);
}

QString NomGroupe(gid_t gid)
{
    // Copied at once for the same reason as a user's entry, with the same fall back on the number.
    const group* groupe = ::getgrgid(gid);
    return groupe ? QString::fromLocal8Bit(groupe->gr_name) : QString::number(gid);
}

// The account's groups, by name.
QStringList GroupesDuCompte()
{
    // The first call asks for the count, the second fills the array. A failure gives -1 in either:
    // the array is then empty or left unread, and only the effective group is reported.
    const int nombre = ::getgroups(0, nullptr);
    std::vector<gid_t> groupes(size_t(std::max(nombre, 0)));
    const int lus = nombre > 0 ? ::getgroups(nombre, groupes.data()) : 0;
    // getgroups need not include the effective group, so it is put in first; the test in the loop
    // keeps it from appearing twice when it is included.
    QStringList noms{NomGroupe(::getegid())};
    for (int i = 0; i < lus; ++i)
        if (!noms.contains(NomGroupe(groupes[size_t(i)])))
            noms << NomGroupe(groupes[size_t(i)]);
    return noms;
}

// The mode as `ls -l` shows it, with its octal form: drwxrwx-wt (3773).
QString TexteMode(mode_t mode, bool dossier)
{
    QString texte = dossier ? QStringLiteral("d") : QStringLiteral("-");
    constexpr std::array<mode_t, 3> lecture = {S_IRUSR, S_IRGRP, S_IROTH};
    constexpr std::array<mode_t, 3> ecriture = {S_IWUSR, S_IWGRP, S_IWOTH};
    constexpr std::array<mode_t, 3> execution = {S_IXUSR, S_IXGRP, S_IXOTH};
    constexpr std::array<mode_t, 3> speciaux = {S_ISUID, S_ISGID, S_ISVTX};
    constexpr std::array<char, 3> lettreSpeciale = {'s', 's', 't'};
    // Each turn writes three characters, for the owner, the group, then the others, a special bit
    // being shown in the place of x. For a folder in 3773 the turns give rwx, rws (setgid with x)
    // and -wt (sticky with x), so the text is drwxrws-wt (3773).
    for (size_t i = 0; i < lecture.size(); ++i) {
        texte += (mode & lecture[i]) ? QLatin1Char('r') : QLatin1Char('-');
        texte += (mode & ecriture[i]) ? QLatin1Char('w') : QLatin1Char('-');
        const bool x = (mode & execution[i]) != 0;
        // The letter is lower case when the execute bit is set as well and upper case when it is
        // not: 1770 ends in --T, 1771 in --t.
        if (mode & speciaux[i])
            texte += x ? QLatin1Char(lettreSpeciale[i])
                       : QLatin1Char(char(lettreSpeciale[i] - 'a' + 'A'));
        else
            texte += x ? QLatin1Char('x') : QLatin1Char('-');
    }
    // The mask drops the file type bits that st_mode also carries, and the width of 4 keeps a
    // leading zero: 640 is shown as 0640.
    return QStringLiteral("%1 (%2)").arg(texte).arg(mode & 07777, 4, 8, QLatin1Char('0'));
}

QString TexteDuree(std::chrono::steady_clock::duration duree)
{
    // QString::number writes a point whatever the locale, so it is replaced by the French decimal
    // comma: 1.5 gives « 1,50 ms ».
    const double ms = std::chrono::duration<double, std::milli>(duree).count();
    return QString::number(ms, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')) +
           QStringLiteral(" ms");
}

// What the report says, and what it asks to change.
class TRapport
{
public:
    explicit TRapport(QTextStream& sortie) : m_sortie(sortie) {}

    void Titre(const QString& texte) { m_sortie << '\n' << texte << '\n'; }
    void Ligne(const QString& texte) { m_sortie << "  " << texte << '\n'; }
    // Something that keeps Cartilo from recording.
    void Probleme(const QString& texte) { m_problemes << texte; }
    // Something to look at, though Cartilo records.
    void Attention(const QString& texte) { m_attentions << texte; }

    // Warnings are listed but leave the status at 0; a single problem makes it 1. A problem or
    // warning added after this call would not be shown.
    int Conclure()
    {
        Lister(QStringLiteral("À corriger :"), m_problemes);
        Lister(QStringLiteral("Attention :"), m_attentions);
        const bool peut = m_problemes.isEmpty();
        m_sortie << '\n'
                 << (peut ? QStringLiteral("Résultat : Cartilo peut enregistrer les scores ici.")
                          : QStringLiteral("Résultat : Cartilo ne peut pas enregistrer les "
                                           "scores ici."))
                 << '\n';
        m_sortie.flush();
        return peut ? statutPeutEnregistrer : statutNePeutPas;
    }

private:
    void Lister(const QString& entete, const QStringList& elements)
    {
        if (elements.isEmpty())
            return;
        m_sortie << '\n' << entete << '\n';
        // Messages may have several lines: the four spaces put after each newline line them up
        // with the text behind the "  - " of the first. The replacement is made on a copy because
        // the list is const.
        for (const QString& element : elements)
            m_sortie << "  - " << QString(element).replace(u'\n', QStringLiteral("\n    ")) << '\n';
    }

    QTextStream& m_sortie;
    QStringList m_problemes;
    QStringList m_attentions;
};

QString TexteEtatIni(TEtatFichierIni etat)
{
    switch (etat) {
    case TEtatFichierIni::Absent:
        return QStringLiteral("absent");
    case TEtatFichierIni::Lisible:
        return QStringLiteral("lu");
    case TEtatFichierIni::PasUnFichier:
        return QStringLiteral("ignoré : ce n'est pas un fichier ordinaire");
    case TEtatFichierIni::Illisible:
        return QStringLiteral("ignoré : il ne peut pas être lu");
    }
    // Every enumerator listed above has returned; without a default case, a compiler can warn when
    // a new state is not handled.
    return {};
}

void DecrireFichierIni(TRapport& rapport, const QString& qui, const QString& chemin,
                       const char* variable)
{
    const TEtatFichierIni etat = EtatFichierIni(chemin);
    QString texte = QStringLiteral("%1 : %2 — %3").arg(qui, Natif(chemin), TexteEtatIni(etat));
    // The variable is mentioned only when it is set and not empty.
    if (!qEnvironmentVariableIsEmpty(variable))
        texte += QStringLiteral(" (nommé par %1)").arg(QLatin1String(variable));
    rapport.Ligne(texte);
    // An absent file is an ordinary case and gets no warning. One that is there but cannot be read
    // does, since its owner would expect its settings to count.
    if (etat == TEtatFichierIni::PasUnFichier || etat == TEtatFichierIni::Illisible)
        rapport.Attention(
            QStringLiteral("Le fichier « %1 » ne peut pas être lu : ses réglages ne comptent pas.\n"
                           "Rendez-le lisible par ce compte (chmod a+r), ou retirez-le.")
                .arg(Natif(chemin)));
}

void DecrireReglages(TRapport& rapport)
{
    rapport.Titre(QStringLiteral("Réglages en vigueur"));
    const TFichierIni ini(CheminFichierIni());
    struct TReglage
    {
        // A reference is enough: it names a string of namespace scope, which outlives this local
        // table.
        const QString& section;
        QString cle;
        QString parDefaut;
    };
    const TReglage reglages[] = {
        {sectionInstallation, QStringLiteral("Scores"), QStringLiteral("(non réglé)")},
        {sectionInstallation, QStringLiteral("Dossier"), QStringLiteral("(non réglé)")},
    };
    for (const TReglage& reglage : reglages) {
        const auto valeur = ini.Chercher(reglage.section, reglage.cle);
        // A key that is present but empty counts as not set: the report then shows the default
        // text and source, although Chercher found an entry.
        const bool regle = valeur && !valeur->octets.isEmpty();
        const QString source = !regle               ? QStringLiteral("valeur par défaut")
                               : valeur->desDefauts ? QStringLiteral("fichier du système")
                                                    : QStringLiteral("fichier du compte");
        // Given several strings at once, arg replaces all the markers in one pass, so a "%1"
        // inside a setting's value is printed as it is. Chained calls would take it for a marker.
        rapport.Ligne(QStringLiteral("[%1] %2 = %3   (%4)")
                          .arg(reglage.section, reglage.cle,
                               regle ? TFichierIni::Decoder(valeur->octets) : reglage.parDefaut,
                               source));
    }
}

QString texteSource(TSourceReglage source)
{
    switch (source) {
    case TSourceReglage::Compte:
        return QStringLiteral("fichier du compte");
    case TSourceReglage::Classe:
        return QStringLiteral("fichier de la classe");
    case TSourceReglage::Systeme:
        return QStringLiteral("fichier du système");
    case TSourceReglage::Defaut:
        break;
    }
    // Also the answer for Defaut, whose case only leaves the switch.
    return QStringLiteral("valeur par défaut");
}

// Cartilo's options in force, each with its source, and the class file of the scores folder.
void DecrireReglagesCartilo(TRapport& rapport, const QString& dossier)
{
    const QString chemin = CheminReglagesClasse(dossier);
    // Read here for its state and its reason only; the options themselves come from
    // LireReglagesCartilo below, each with the source it was taken from.
    const TLectureReglagesClasse classe = LireReglagesClasse(dossier);
    switch (classe.etat) {
    case TEtatReglagesClasse::Absent:
        rapport.Ligne(QStringLiteral("fichier de la classe : %1 — absent").arg(Natif(chemin)));
        break;
    case TEtatReglagesClasse::Lu:
        rapport.Ligne(QStringLiteral("fichier de la classe : %1 — lu").arg(Natif(chemin)));
        break;
    case TEtatReglagesClasse::Ignore:
        rapport.Ligne(QStringLiteral("fichier de la classe : %1 — ignoré : %2")
                          .arg(Natif(chemin), classe.raison));
        // Kept as a warning and not a problem, so an ignored class file does not change the result
        // of the check.
        rapport.Attention(QStringLiteral("Le fichier de la classe « %1 » est ignoré : %2.\n"
                                         "Enregistrez les réglages de la classe dans "
                                         "cartilo-bilan, ou retirez ce fichier.")
                              .arg(Natif(chemin), classe.raison));
        break;
    }
    const TReglagesCartilo reglages = LireReglagesCartilo(dossier);
    const auto afficher = [&rapport](const QString& cle, const QString& valeur,
                                     TSourceReglage source) {
        rapport.Ligne(
            QStringLiteral("[Cartilo] %1 = %2   (%3)").arg(cle, valeur, texteSource(source)));
    };
    afficher(QStringLiteral("Coach"), reglages.coaching ? QStringLiteral("1") : QStringLiteral("0"),
             reglages.sourceCoaching);
    afficher(QStringLiteral("Niveau"), QString::number(reglages.niveau), reglages.sourceNiveau);
    afficher(QStringLiteral("Mode"),
             reglages.lecture ? QStringLiteral("lire") : QStringLiteral("marquer"),
             reglages.sourceMode);
}

// The nearest folder that exists on the way to `chemin`, itself included.
QString PremierDossierExistant(QString chemin)
{
    // Climbs one level per turn. The root is its own parent, which ends the loop even when nothing
    // on the way is found. If only /home/eleve exists, /home/eleve/a/quorvel.ini gives
    // /home/eleve.
    while (!QFileInfo::exists(chemin) && QFileInfo(chemin).absolutePath() != chemin)
        chemin = QFileInfo(chemin).absolutePath();
    return chemin;
}

// Whether the lookup would have to write "Scores" into the account's file, and whether it could.
void VerifierEcritureIni(TRapport& rapport, const TDossierTrouve& trouve)
{
    const QString compte = CheminFichierIni();
    const auto deja =
        TFichierIni(compte, QString()).LireOctets(sectionInstallation, QStringLiteral("Scores"));
    // The file has to be written when no ini file names the folder, or when the account's file
    // names it but what it holds under "Scores" is not the value found, for example because that
    // value came from the key "Dossier".
    const bool aEcrire = trouve.source == TSourceDossier::Defaut ||
                         (trouve.source == TSourceDossier::Compte && deja != trouve.octets);
    // A folder named by the system's file is not copied into the account's, so whether the account
    // can write there does not matter.
    if (trouve.source == TSourceDossier::Systeme) {
        rapport.Ligne(QStringLiteral("le quorvel.ini du compte n'est pas modifié : le dossier suit "
                                     "le fichier du système"));
        return;
    }
    if (!aEcrire) {
        rapport.Ligne(QStringLiteral("le quorvel.ini du compte le nomme déjà : il n'est pas "
                                     "modifié"));
        return;
    }
    rapport.Ligne(
        QStringLiteral("Cartilo l'écrira sous « Scores » dans « %1 »").arg(Natif(compte)));
    const bool existe = QFileInfo::exists(compte);
    const QByteArray cible = QFile::encodeName(existe ? compte : PremierDossierExistant(compte));
    // An existing file must be both readable as an ini file and writable. For a missing one, the
    // nearest existing folder decides: creating an entry there takes the right to write and the
    // right to enter.
    const bool possible = existe ? EtatFichierIni(compte) == TEtatFichierIni::Lisible &&
                                       ::access(cible.constData(), W_OK) == 0
                                 : ::access(cible.constData(), W_OK | X_OK) == 0;
    // A problem and not a warning, even if the folder itself turns out to be usable: as the
    // message says, Cartilo would stop before recording anything.
    if (!possible)
        rapport.Probleme(
            QStringLiteral("Le fichier « %1 » ne peut pas être écrit : Cartilo s'arrêterait à "
                           "l'identification.\nPermettez à ce compte d'y écrire, ou nommez le "
                           "dossier des scores dans\n« %2 » (Scores=...).")
                .arg(Natif(compte), Natif(CheminFichierIniSysteme())));
}

QString OrigineDuDossier(const TDossierTrouve& trouve)
{
    // A folder named by the key "Dossier" is not used as it stands: the report says that EXER6 is
    // added to it, which explains why the path shown differs from the setting.
    const QString plus =
        trouve.cle == QLatin1String("Dossier") ? QStringLiteral(", plus EXER6") : QString();
    switch (trouve.source) {
    case TSourceDossier::Compte:
        return QStringLiteral("« %1 » du fichier du compte%2").arg(trouve.cle, plus);
    case TSourceDossier::Systeme:
        return QStringLiteral("« %1 » du fichier du système%2").arg(trouve.cle, plus);
    case TSourceDossier::Defaut:
        break;
    }
    return QStringLiteral("aucun quorvel.ini ne le nomme : c'est le dossier Quorvel du compte");
}

// What the account may do in the folder, as the system says.
struct TDroitsDossier
{
    struct stat etat = {};
    bool existe = false;
    // A folder on the way may not be entered: whether it exists cannot be told.
    bool cache = false;
    bool estDossier = false;
    bool entrer = false;
    bool lister = false;
};

TDroitsDossier DroitsDuDossier(const QString& dossier)
{
    TDroitsDossier droits;
    const QByteArray nom = QFile::encodeName(dossier);
    // stat follows symbolic links, so a link to a folder passes for a folder, and the mode and
    // owner reported are those of its target.
    droits.existe = ::stat(nom.constData(), &droits.etat) == 0;
    // errno has to be read before another call can change it. EACCES means that a folder on the
    // way refused passage, and gets other advice than a folder that is simply not there.
    droits.cache = !droits.existe && errno == EACCES;
    droits.estDossier = droits.existe && S_ISDIR(droits.etat.st_mode);
    // The rights to enter and to list keep their initial false, so a caller has to look at
    // `cache`, `existe` and `estDossier` before giving them a meaning.
    if (!droits.estDossier)
        return droits;
    // Asking the system takes into account access lists and root's privileges, which the mode bits
    // alone would not show.
    droits.entrer = ::access(nom.constData(), X_OK) == 0;
    // Opening the folder is itself the test of the right to list it. The unique_ptr closes it on
    // return and does not call closedir for a null pointer.
    const std::unique_ptr<DIR, int (*)(DIR*)> repertoire(::opendir(nom.constData()), ::closedir);
    droits.lister = repertoire != nullptr;
    return droits;
}

// The test file, removed when the check ends.
struct TFichierEssai
{
    QByteArray nom;
    TDescripteur fd;
    ~TFichierEssai()
    {
        // Without an open descriptor mkostemp made no file, so there is nothing to remove.
        // Otherwise the file goes on every way out of VerifierEcriture, an exception included.
        if (fd.EstOuvert())
            ::unlink(nom.constData());
    }
};

// The lock folder that recording takes beside a pupil's file, which keeps two machines apart
// where the share keeps fcntl locks to each machine.
void VerifierDossierVerrou(TRapport& rapport, const QString& chemin)
{
    // The inner block ends the lock's life before the report is written, as the line says that the
    // folder was made and also removed.
    bool tenu = false;
    {
        const TVerrouDossier verrou(chemin, attenteVerrou);
        tenu = verrou.EstTenu();
    }
    if (tenu) {
        rapport.Ligne(QStringLiteral("dossier de verrou « %1 » : créé et retiré")
                          .arg(QFileInfo(TVerrouDossier::Chemin(chemin)).fileName()));
        return;
    }
    rapport.Ligne(QStringLiteral("dossier de verrou : impossible à créer ici"));
    // Only a warning: at this point the lock on the file itself has already been obtained.
    rapport.Attention(QString::fromUtf8(ConseilMontagePartage));
}

void VerifierVerrou(TRapport& rapport, const TFichierEssai& essai, const QString& chemin)
{
    // There are three outcomes: the lock is taken, which leads on to the lock folder; the file
    // system offers none, which is a warning; or ErreurFichier is thrown, which is a problem,
    // because recording would fail the same way.
    try {
        const auto debut = std::chrono::steady_clock::now();
        bool pose = false;
        {
            // The block releases the lock before the clock is read again, so the duration covers
            // both taking and releasing it.
            const TVerrouFichier verrou(essai.fd.Fd(), chemin, TVerrouFichier::TType::Exclusif,
                                        attenteVerrou);
            pose = verrou.EstPose();
        }
        const auto duree = std::chrono::steady_clock::now() - debut;
        if (!pose) {
            rapport.Ligne(QStringLiteral("verrou sur un fichier d'essai : non offert par ce "
                                         "système de fichiers"));
            rapport.Attention(QStringLiteral(
                "Ce système de fichiers n'offre pas de verrou : deux programmes qui enregistrent "
                "en même\ntemps pour le même élève pourraient perdre un score. Sur un partage NFS, "
                "montez-le sans\nl'option « nolock » ; sur un partage SMB, vérifiez les verrous "
                "de byte-range (« nobrl » absent)."));
            return;
        }
        // Released: a second descriptor of the file gets it at once.
        const TDescripteur autre = OuvrirFichierOrdinaire(chemin, TLiens::Refuses);
        if (autre.EstOuvert()) {
            // With a wait of 0 ms, a lock that was not really released gets no time to go away. An
            // exception thrown here ends in the same catch as one from the first lock.
            const TVerrouFichier encore(autre.Fd(), chemin, TVerrouFichier::TType::Exclusif, 0ms);
        }
        rapport.Ligne(QStringLiteral("verrou sur un fichier d'essai : pris et relâché en %1")
                          .arg(TexteDuree(duree)));
        VerifierDossierVerrou(rapport, chemin);
    } catch (const ErreurFichier& erreur) {
        rapport.Ligne(QStringLiteral("verrou sur un fichier d'essai : impossible"));
        rapport.Probleme(QStringLiteral("%1\nCartilo ne pourrait enregistrer aucun score. Sur un "
                                        "partage réseau, activez les verrous\n(NFS : service "
                                        "« rpc-statd » ; SMB : verrous de byte-range).")
                             .arg(erreur.Message()));
    }
}

void VerifierNouveauxFichiers(TRapport& rapport, const TFichierEssai& essai, const QString& dossier,
                              const TDroitsDossier& droits)
{
    // The mode is given to a real file and then read back with fstat, so the report shows what the
    // file system kept and not what was asked for. mkostemp creates files in 0600, hence the
    // warning about the sole owner when this fails.
    const bool donne = DonnerModeDuDossier(essai.fd.Fd(), dossier);
    struct stat etat = {};
    if (!donne || ::fstat(essai.fd.Fd(), &etat) != 0) {
        rapport.Attention(QStringLiteral("Le mode des nouvelles fiches n'a pas pu être donné : "
                                         "elles resteraient à leur seul propriétaire."));
        return;
    }
    // Private means that no right at all is left to the others: 0660 is private, 0664 and even
    // 0661 are not.
    const bool privees = (etat.st_mode & S_IRWXO) == 0;
    rapport.Ligne(QStringLiteral("nouvelles fiches : %1, groupe %2 : %3")
                      .arg(TexteMode(etat.st_mode, false), NomGroupe(etat.st_gid),
                           privees ? QStringLiteral("privées (aucun droit pour les autres comptes)")
                                   : QStringLiteral("lisibles par tous les comptes")));
    if (!privees)
        rapport.Attention(
            QStringLiteral("Tous les comptes peuvent lister le dossier et lire les fiches (noms et "
                           "résultats\ndes élèves). Pour une classe, faites-en un dossier de "
                           "dépôt :\n  chgrp %1 %2 && chmod %3 %2")
                .arg(groupeConseille, PourLeShell(dossier), modeDepotConseille));
    // Where the sticky bit is missing, the right to write in a folder lets an account remove or
    // rename the files of others, whatever their own modes. A folder in 0775 gets the warning;
    // 1775 does not, nor does 0755, where the owner alone writes.
    const mode_t ecrivains = droits.etat.st_mode & (S_IWGRP | S_IWOTH);
    if (ecrivains != 0 && (droits.etat.st_mode & S_ISVTX) == 0)
        rapport.Attention(QStringLiteral("Le dossier n'a pas le bit collant : un compte qui peut y "
                                         "écrire peut remplacer ou\nsupprimer la fiche d'un "
                                         "autre élève. Ajoutez-le : chmod +t %1")
                              .arg(PourLeShell(dossier)));
}

// Pupil files already there that every account may read (only when this account can list).
void VerifierFichiersExistants(TRapport& rapport, const QString& dossier)
{
    const QStringList noms =
        QDir(dossier).entryList({QStringLiteral("*.sco"), QStringLiteral("*.SCO"),
                                 QStringLiteral("*.jnl"), QStringLiteral("*.JNL")},
                                QDir::Files | QDir::Hidden | QDir::System);
    int ouverts = 0;
    for (const QString& nom : noms) {
        struct stat etat = {};
        // lstat looks at the entry itself: a symbolic link is not a regular file and is left out
        // of the second count, although the first may include it. A file that vanished since the
        // listing is left out too.
        if (::lstat(QFile::encodeName(QDir(dossier).filePath(nom)).constData(), &etat) == 0 &&
            S_ISREG(etat.st_mode) && (etat.st_mode & (S_IROTH | S_IWOTH)) != 0)
            ++ouverts;
    }
    rapport.Ligne(QStringLiteral("fiches et journaux présents : %1, dont %2 ouverts à tous les "
                                 "comptes")
                      .arg(noms.size())
                      .arg(ouverts));
    if (ouverts > 0)
        rapport.Attention(QStringLiteral("%1 fichiers d'élèves peuvent être lus ou modifiés par "
                                         "tous les comptes :\n  chmod o-rwx %2/*.sco %2/*.jnl")
                              .arg(ouverts)
                              .arg(PourLeShell(dossier)));
}

QString CommandeDepot(const QString& dossier)
{
    return QStringLiteral("install -d -o root -g %1 -m %2 %3")
        .arg(groupeConseille, modeDepotConseille, PourLeShell(dossier));
}

// Whether a new file can be made; then the lock and the modes on it.
void VerifierEcriture(TRapport& rapport, const QString& dossier, const TDroitsDossier& droits)
{
    TFichierEssai essai;
    // The whole path is the pattern, so that the file is made in the scores folder itself: a test
    // elsewhere would say nothing about this folder's rights or its file system.
    essai.nom = QFile::encodeName(QDir(dossier).filePath(modeleFichierEssai));
    // mkostemp writes the final name over the X in `nom`, which the destructor later passes to
    // unlink. O_CLOEXEC keeps the descriptor from any program started meanwhile.
    essai.fd = TDescripteur(::mkostemp(essai.nom.data(), O_CLOEXEC));
    rapport.Ligne(QStringLiteral("on peut y écrire : %1").arg(OuiNon(essai.fd.EstOuvert())));
    if (!essai.fd.EstOuvert()) {
        rapport.Probleme(QStringLiteral("Ce compte ne peut pas créer de fiche dans « %1 ».\n"
                                        "Pour une classe : chmod %2 %3 (chaque élève y crée sa "
                                        "fiche, sans voir les autres).")
                             .arg(Natif(dossier), modeDepotConseille, PourLeShell(dossier)));
        return;
    }
    // Converted only after mkostemp, as until then the name still held the X. Both checks that
    // follow need `essai` alive, since its destruction removes the file.
    const QString chemin = QFile::decodeName(essai.nom);
    VerifierVerrou(rapport, essai, chemin);
    VerifierNouveauxFichiers(rapport, essai, dossier, droits);
}

void VerifierDossier(TRapport& rapport, const TDossierTrouve& trouve)
{
    const QString& dossier = trouve.dossier;
    rapport.Titre(QStringLiteral("Dossier des scores : %1").arg(Natif(dossier)));
    rapport.Ligne(QStringLiteral("d'où il vient : %1").arg(OrigineDuDossier(trouve)));
    // Done before the folder's own checks, whose early returns would otherwise hide a problem with
    // the ini file.
    VerifierEcritureIni(rapport, trouve);
    const TDroitsDossier droits = DroitsDuDossier(dossier);
    // From here each test relies on the ones before it: the mode means nothing without a folder,
    // and no file can be tried in one that cannot be entered. The first failure adds its problem
    // and returns, so its consequences are not listed as further problems.
    if (droits.cache) {
        rapport.Ligne(QStringLiteral("existe : on ne peut pas le savoir, un dossier qui le "
                                     "contient est fermé à ce compte"));
        rapport.Probleme(QStringLiteral("Ce compte ne peut pas atteindre « %1 » : un dossier qui "
                                        "le contient lui est fermé.\nDonnez à tous le droit d'y "
                                        "entrer, dossier par dossier : chmod a+x DOSSIER")
                             .arg(Natif(dossier)));
        return;
    }
    rapport.Ligne(QStringLiteral("existe : %1").arg(OuiNon(droits.existe)));
    if (!droits.existe) {
        rapport.Probleme(QStringLiteral("Le dossier des scores « %1 » n'existe pas. Créez-le, par "
                                        "exemple en dossier de dépôt :\n  %2")
                             .arg(Natif(dossier), CommandeDepot(dossier)));
        return;
    }
    if (!droits.estDossier) {
        rapport.Probleme(QStringLiteral("« %1 » n'est pas un dossier : nommez un vrai dossier sous "
                                        "« Scores= ».")
                             .arg(Natif(dossier)));
        return;
    }
    rapport.Ligne(QStringLiteral("droits : %1, propriétaire %2, groupe %3")
                      .arg(TexteMode(droits.etat.st_mode, true), NomUtilisateur(droits.etat.st_uid),
                           NomGroupe(droits.etat.st_gid)));
    rapport.Ligne(QStringLiteral("on peut y entrer : %1").arg(OuiNon(droits.entrer)));
    if (!droits.entrer) {
        rapport.Probleme(QStringLiteral("Ce compte ne peut pas entrer dans « %1 » (ni dans un "
                                        "dossier qui le contient).\nDonnez le droit d'entrer à "
                                        "tous : chmod a+x %2")
                             .arg(Natif(dossier), PourLeShell(dossier)));
        return;
    }
    rapport.Ligne(QStringLiteral("on peut le lister : %1%2")
                      .arg(OuiNon(droits.lister),
                           droits.lister ? QString()
                                         : QStringLiteral(" (dossier de dépôt : chaque élève ne "
                                                          "voit que sa propre fiche)")));
    // Being unable to list is normal for a drop folder, so it adds neither a problem nor a
    // warning: the files already there are just not counted, and writing is tested all the same.
    if (droits.lister)
        VerifierFichiersExistants(rapport, dossier);
    VerifierEcriture(rapport, dossier, droits);
}
} // namespace

int VerifierInstallation(QTextStream& sortie)
{
    TRapport rapport(sortie);
    // The effective user is named, so that an administrator who keeps several reports can tell
    // which account each one speaks for.
    sortie << QStringLiteral("Vérification de Cartilo pour le compte « %1 » (groupes : %2)")
                  .arg(NomUtilisateur(::geteuid()), GroupesDuCompte().join(QStringLiteral(", ")))
           << '\n';
    rapport.Titre(QStringLiteral("Fichiers quorvel.ini"));
    DecrireFichierIni(rapport, QStringLiteral("du compte"), CheminFichierIni(), "QUORVEL_WINDIR");
    DecrireFichierIni(rapport, QStringLiteral("du système"), CheminFichierIniSysteme(),
                      "QUORVEL_ETC");
    // Looked up before the options are shown, because the class file is read from this folder and
    // may decide some of them.
    const TDossierTrouve trouve = TrouverDossierScores();
    DecrireReglages(rapport);
    DecrireReglagesCartilo(rapport, trouve.dossier);
    VerifierDossier(rapport, trouve);
    // Permission tests that root passes say little about a pupil's account. As a warning, this
    // leaves the status as the tests made it.
    if (::geteuid() == 0)
        rapport.Attention(QStringLiteral("Ce compte est root, que les droits des fichiers "
                                         "n'arrêtent pas : lancez aussi\n« cartilo --verifier » "
                                         "depuis le compte d'un élève et celui d'un enseignant."));
    return rapport.Conclure();
}
