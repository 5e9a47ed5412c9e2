// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReglagesClasse.h"

#include "CheminAffichable.h"
#include "CodePage.h"
#include "ErreurFichier.h"
#include "FichierDisque.h"
#include "FichierIni.h"
#include "TraceFichiers.h"
#include "VerrouFichier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <grp.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using namespace std::chrono_literals;

const QString Section = QStringLiteral("Cartilo");
const QString CleCoach = QStringLiteral("Coach");
const QString CleNiveau = QStringLiteral("Niveau");
const QString CleMode = QStringLiteral("Mode");
const QByteArray ModeMarquer = "marquer";
const QByteArray ModeLire = "lire";
constexpr int NiveauMin = 1;
constexpr int NiveauMax = 4;
// A value is shown in a reason up to this many characters.
constexpr int LongueurValeurMontree = 24;
// Readers never wait longer than this for a writer: the program just goes on without the file.
constexpr auto AttenteLecture = 200ms;
const QString NatureReglages = QStringLiteral("les réglages de la classe");
const QByteArray FinDeLigne = "\r\n";

const QString EnTete = QStringLiteral(
    "; Réglages de la classe pour Cartilo, pour tous les postes qui utilisent ce dossier.\r\n"
    "; Écrits par « Réglages de la classe » de cartilo-bilan. Un réglage du quorvel.ini d'un\r\n"
    "; compte l'emporte ; /etc/quorvel/quorvel.ini ne vaut que là où ce fichier ne dit rien.\r\n");

TLectureReglagesClasse ignore(const QString& raison)
{
    TLectureReglagesClasse lecture;
    lecture.etat = TEtatReglagesClasse::Ignore;
    lecture.raison = raison;
    return lecture;
}

QString valeurMontree(const QByteArray& octets)
{
    QString texte = OemVersAnsi(octets.left(LongueurValeurMontree));
    if (octets.size() > LongueurValeurMontree)
        texte += QStringLiteral("…");
    // The same escapes as a file name: a value can neither break a line nor act on a terminal.
    return CheminAffichable(texte);
}

QString valeurRefusee(const QString& cle, const QByteArray& valeur, const QString& attendu)
{
    return QStringLiteral("il est abîmé : la valeur « %1 » de %2 n'est pas %3")
        .arg(valeurMontree(valeur), cle, attendu);
}

// The key's value, trimmed; nothing when it is missing or empty.
std::optional<QByteArray> ValeurDe(const QByteArray& contenu, const QString& cle)
{
    auto valeur = ValeurIniDans(contenu, Section, cle);
    if (!valeur || valeur->isEmpty())
        return std::nullopt;
    return valeur;
}

QByteArray texteNiveau(int niveau)
{
    return QByteArray::number(niveau);
}

// Whether the account that owns the file may set the class's options: where every account may
// create files in the folder (a drop box), only root, the folder's owner, a member of the folder's
// group (the teachers) or the account itself.
bool proprietaireAdmis(const struct stat& fichier, const struct stat& dossier)
{
    if ((dossier.st_mode & S_IWOTH) == 0 || fichier.st_uid == 0 ||
        fichier.st_uid == dossier.st_uid || fichier.st_uid == ::geteuid())
        return true;
    const passwd* compte = ::getpwuid(fichier.st_uid);
    if (!compte)
        return false;
    if (compte->pw_gid == dossier.st_gid)
        return true;
    const group* groupe = ::getgrgid(dossier.st_gid);
    if (!groupe)
        return false;
    for (char* const* membre = groupe->gr_mem; membre && *membre; ++membre)
        if (std::strcmp(*membre, compte->pw_name) == 0)
            return true;
    return false;
}

QString nomDuCompte(uid_t uid)
{
    const passwd* compte = ::getpwuid(uid);
    return compte ? QString::fromLocal8Bit(compte->pw_name) : QString::number(uid);
}

QString raisonSysteme(int erreur)
{
    return QString::fromLocal8Bit(std::strerror(erreur));
}

// The file's content when it may be followed, else why not.
std::optional<QByteArray> LireContenu(const QString& chemin, TLectureReglagesClasse& refus)
{
    int erreur = 0;
    const TDescripteur fd = OuvrirFichierOrdinaire(chemin, TLiens::Refuses, false, &erreur);
    if (!fd.EstOuvert()) {
        TracerEchec(traceScores, QStringLiteral("open"), chemin, erreur);
        refus = ignore(
            erreur == 0 ? QStringLiteral("ce n'est pas un fichier ordinaire")
                        : QStringLiteral("il ne peut pas être lu (%1)").arg(raisonSysteme(erreur)));
        return std::nullopt;
    }
    struct stat fichier = {};
    struct stat dossier = {};
    if (::fstat(fd.Fd(), &fichier) != 0 ||
        ::stat(QFile::encodeName(QFileInfo(chemin).absolutePath()).constData(), &dossier) != 0) {
        refus = ignore(QStringLiteral("il ne peut pas être lu (%1)").arg(raisonSysteme(errno)));
        return std::nullopt;
    }
    if (qint64(fichier.st_size) > TailleMaxReglagesClasse) {
        refus = ignore(QStringLiteral("il est trop grand pour un fichier de réglages (%1 octets, "
                                      "%2 au plus)")
                           .arg(qint64(fichier.st_size))
                           .arg(TailleMaxReglagesClasse));
        return std::nullopt;
    }
    if (!proprietaireAdmis(fichier, dossier)) {
        refus = ignore(QStringLiteral("il appartient au compte « %1 », qui ne règle pas la classe "
                                      "(ni root, ni le propriétaire du dossier, ni un membre de "
                                      "son groupe)")
                           .arg(nomDuCompte(fichier.st_uid)));
        return std::nullopt;
    }
    try {
        // A file written in place by another account's writer is read once it is whole.
        const TVerrouFichier verrou(fd.Fd(), chemin, TVerrouFichier::TType::Partage,
                                    AttenteLecture);
        QByteArray contenu = LireA(fd.Fd(), 0, TailleMaxReglagesClasse + 1, chemin);
        if (contenu.size() > TailleMaxReglagesClasse) {
            refus = ignore(QStringLiteral("il est trop grand pour un fichier de réglages"));
            return std::nullopt;
        }
        return contenu;
    } catch (const ErreurFichier&) {
        refus = ignore(QStringLiteral("il est occupé ou ne peut pas être lu"));
        return std::nullopt;
    }
}

// Whether a writer may take the content's place: ours, or what a crash leaves (nothing, blanks,
// bytes 0).
bool remplacable(const QByteArray& contenu)
{
    if (SectionIniPresente(contenu, Section))
        return true;
    for (const char octet : contenu)
        if (octet != '\0' && !QChar::isSpace(uchar(octet)))
            return false;
    return true;
}

[[noreturn]] void EchouerEcriture(const QString& chemin, const QString& raison)
{
    TracerEchec(traceScores, QStringLiteral("write (%1)").arg(raison), chemin, 0);
    throw ErreurFichier(QStringLiteral("Impossible d'écrire les réglages de la classe « %1 » : %2.")
                            .arg(CheminAffichable(chemin), raison));
}
} // namespace

QString CheminReglagesClasse(const QString& dossierScores)
{
    return QDir(dossierScores).filePath(QString::fromLatin1(NomReglagesClasse));
}

TLectureReglagesClasse AnalyserReglagesClasse(const QByteArray& contenu)
{
    if (contenu.contains('\0'))
        return ignore(QStringLiteral("il est abîmé : il contient des octets nuls"));
    if (!SectionIniPresente(contenu, Section))
        return ignore(QStringLiteral("ce n'est pas un fichier de réglages de Cartilo (il n'a pas "
                                     "de section [Cartilo])"));
    TLectureReglagesClasse lecture;
    lecture.etat = TEtatReglagesClasse::Lu;
    if (const auto coach = ValeurDe(contenu, CleCoach)) {
        if (*coach != "0" && *coach != "1")
            return ignore(valeurRefusee(CleCoach, *coach, QStringLiteral("0 ou 1")));
        lecture.valeurs.coaching = *coach == "1";
    }
    if (const auto niveau = ValeurDe(contenu, CleNiveau)) {
        bool nombre = false;
        const int valeur = niveau->toInt(&nombre);
        if (!nombre || valeur < NiveauMin || valeur > NiveauMax || *niveau != texteNiveau(valeur))
            return ignore(valeurRefusee(CleNiveau, *niveau, QStringLiteral("un niveau de 1 à 4")));
        lecture.valeurs.niveau = valeur;
    }
    if (const auto mode = ValeurDe(contenu, CleMode)) {
        const QByteArray minuscules = mode->toLower();
        if (minuscules != ModeMarquer && minuscules != ModeLire)
            return ignore(valeurRefusee(CleMode, *mode, QStringLiteral("« marquer » ou « lire »")));
        lecture.valeurs.lecture = minuscules == ModeLire;
    }
    return lecture;
}

TLectureReglagesClasse LireReglagesClasse(const QString& dossierScores)
{
    if (dossierScores.isEmpty())
        return {};
    const QString chemin = CheminReglagesClasse(dossierScores);
    struct stat entree = {};
    if (::lstat(QFile::encodeName(chemin).constData(), &entree) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        return ignore(QStringLiteral("il ne peut pas être lu (%1)").arg(raisonSysteme(errno)));
    }
    TLectureReglagesClasse refus;
    const auto contenu = LireContenu(chemin, refus);
    if (!contenu)
        return refus;
    return AnalyserReglagesClasse(*contenu);
}

QByteArray ContenuReglagesClasse(const QByteArray& ancien, const TValeursCartilo& valeurs)
{
    QByteArray contenu = ancien;
    // What a crash or a foreign program left is not kept: the new file must read back.
    if (contenu.contains('\0') || !SectionIniPresente(contenu, Section))
        contenu = AnsiVersOem(EnTete) + '[' + Section.toLatin1() + ']' + FinDeLigne;
    if (valeurs.coaching)
        contenu = PoserValeurIni(contenu, Section, CleCoach, *valeurs.coaching ? "1" : "0");
    if (valeurs.niveau)
        contenu = PoserValeurIni(contenu, Section, CleNiveau, texteNiveau(*valeurs.niveau));
    if (valeurs.lecture)
        contenu =
            PoserValeurIni(contenu, Section, CleMode, *valeurs.lecture ? ModeLire : ModeMarquer);
    return contenu;
}

void EcrireReglagesClasse(const QString& dossierScores, const TValeursCartilo& valeurs)
{
    const QString chemin = CheminReglagesClasse(dossierScores);
    // Never beside whatever the current folder happens to be.
    if (dossierScores.isEmpty())
        EchouerEcriture(chemin, QStringLiteral("aucun dossier des scores n'est ouvert"));
    // Said at once: the lock folder would otherwise wait for a share's passing error to end.
    if (!QFileInfo(dossierScores).isDir())
        EchouerEcriture(chemin, QStringLiteral("le dossier des scores n'existe pas"));
    if (valeurs.niveau && (*valeurs.niveau < NiveauMin || *valeurs.niveau > NiveauMax))
        EchouerEcriture(chemin, QStringLiteral("le niveau %1 n'existe pas").arg(*valeurs.niveau));
    // The lock folder before the open, as for the pupil files: another machine never has the
    // file open while we replace it.
    auto dossierVerrou = std::make_unique<TVerrouDossier>(chemin, TVerrouFichier::attenteParDefaut);
    TDescripteur ancien = OuvrirFichierOrdinaire(chemin, TLiens::Refuses);
    std::unique_ptr<TVerrouFichier> verrou;
    if (ancien.EstOuvert()) {
        verrou = std::make_unique<TVerrouFichier>(ancien.Fd(), chemin, std::move(dossierVerrou));
    } else if (EntreeExiste(chemin)) {
        // Written by another teacher's account: read under the shared lock, then replaced.
        ancien = OuvrirFichierOrdinaire(chemin, TLiens::Refuses, false);
        if (!ancien.EstOuvert())
            EchouerEcriture(chemin, QStringLiteral("ce nom est déjà pris par autre chose qu'un "
                                                   "fichier de réglages lisible ; retirez-le"));
        verrou =
            std::make_unique<TVerrouFichier>(ancien.Fd(), chemin, TVerrouFichier::TType::Partage);
    }
    QByteArray contenu;
    if (ancien.EstOuvert()) {
        contenu = LireA(ancien.Fd(), 0, TailleMaxReglagesClasse + 1, chemin);
        if (contenu.size() > TailleMaxReglagesClasse)
            EchouerEcriture(chemin, QStringLiteral("le fichier présent est trop grand pour être "
                                                   "le nôtre ; retirez-le"));
        if (!remplacable(contenu))
            EchouerEcriture(chemin, QStringLiteral("le fichier présent n'est pas un fichier de "
                                                   "réglages de Cartilo ; il est laissé tel quel"));
    }
    const QByteArray nouveau = ContenuReglagesClasse(contenu, valeurs);
    if (ancien.EstOuvert() && nouveau == contenu)
        return;
    TRemplacement resultat = TRemplacement::Refuse;
    try {
        resultat = RemplacerFichier(chemin, nouveau, ancien, NatureReglages,
                                    TModeNouveau::DuDossierLisible);
    } catch (const ErreurFichier& erreur) {
        EchouerEcriture(chemin, erreur.Message());
    }
    if (resultat == TRemplacement::Refuse)
        EchouerEcriture(chemin, QStringLiteral("le dossier refuse ce fichier"));
    verrou.reset();
    SupprimerTemporairesAbandonnes(chemin);
}
