// SPDX-License-Identifier: GPL-3.0-or-later
#include "FichierJournal.h"

#include "ErreurFichier.h"
#include "FichierDisque.h"
#include "FichierScores.h"
#include "VerrouFichier.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int LongueurMaxCode = 8;
constexpr int ChampsParQuestion = 4;
constexpr int ChampsEnTete = 6;
constexpr int NbChamps = ChampsEnTete + ChampsParQuestion * NbQuestionsJournal;
constexpr int NiveauMax = 32767;
constexpr int ScoreMax = 100;
constexpr int EssaisMax = 9999;
constexpr int ChiffresSignificatifs = 15;
// A journal grows by about 200 bytes a run: this is tens of thousands of runs.
constexpr qint64 TailleMax = qint64(16) * 1024 * 1024;

const QString FormatHorodatage = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
const QLatin1String ExtensionScores(".sco");
const QLatin1String ModeMarquer("marquer");
const QLatin1String ModeLire("lire");
const QLatin1Char Separateur(';');
const QLatin1Char SeparateurErreurs('|');
const QLatin1Char SeparateurCible(' ');
const QByteArray MarqueUtf8("\xEF\xBB\xBF");

QRegularExpression Ancre(const char* motif)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(motif)));
}

bool Correspond(const QRegularExpression& motif, QStringView texte)
{
    return motif.match(texte).hasMatch();
}

const QRegularExpression& MotifChiffres()
{
    static const QRegularExpression motif = Ancre("[0-9]{1,5}");
    return motif;
}

const QRegularExpression& MotifHorodatage()
{
    static const QRegularExpression motif =
        Ancre("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}");
    return motif;
}

// Programme and theme: the ASCII identifiers of a score line.
const QRegularExpression& MotifIdentifiant()
{
    static const QRegularExpression motif = Ancre("[A-Za-z0-9]{1,8}");
    return motif;
}

const QRegularExpression& MotifCible()
{
    static const QRegularExpression motif =
        Ancre("(-?[0-9]{1,6}(?:\\.[0-9]{1,6})?) (-?[0-9]{1,6}(?:\\.[0-9]{1,6})?)");
    return motif;
}

const QRegularExpression& MotifErreurs()
{
    static const QRegularExpression motif = Ancre("[a-z0-9_]+(?:\\|[a-z0-9_]+)*");
    return motif;
}

// A whole number of at most five digits, no sign, within 0..max.
std::optional<int> LireEntier(QStringView texte, int max)
{
    if (!Correspond(MotifChiffres(), texte))
        return std::nullopt;
    const int valeur = texte.toInt();
    if (valeur > max)
        return std::nullopt;
    return valeur;
}

QString EcrireNombre(double valeur)
{
    // + 0.0 so that a -0 is written 0.
    return QString::number(valeur + 0.0, 'g', ChiffresSignificatifs);
}

std::optional<QDateTime> LireHorodatage(QStringView texte)
{
    if (!Correspond(MotifHorodatage(), texte))
        return std::nullopt;
    const QDate date = QDate::fromString(texte.left(10).toString(), QStringLiteral("yyyy-MM-dd"));
    const QTime heure = QTime::fromString(texte.mid(11).toString(), QStringLiteral("HH:mm:ss"));
    if (!date.isValid() || !heure.isValid())
        return std::nullopt;
    return QDateTime(date, heure);
}

std::optional<std::pair<double, double>> LireCible(QStringView texte)
{
    const QRegularExpressionMatch m = MotifCible().match(texte);
    if (!m.hasMatch())
        return std::nullopt;
    return std::make_pair(m.capturedView(1).toDouble(), m.capturedView(2).toDouble());
}

std::optional<QStringList> LireErreurs(QStringView texte)
{
    if (texte.isEmpty())
        return QStringList();
    if (!Correspond(MotifErreurs(), texte))
        return std::nullopt;
    return texte.toString().split(SeparateurErreurs);
}

QString Question(int index, const char* quoi)
{
    return QStringLiteral("question %1 : %2").arg(index + 1).arg(QString::fromUtf8(quoi));
}

// The four fields of one question, or a reason.
std::optional<TQuestionJournal> LireQuestion(const QList<QStringView>& champs, int index,
                                             QString& raison)
{
    TQuestionJournal question;
    const qsizetype debut = ChampsEnTete + ChampsParQuestion * index;
    const auto cible = LireCible(champs[debut]);
    const auto essais = LireEntier(champs[debut + 1], EssaisMax);
    const QStringView passee = champs[debut + 2];
    const auto erreurs = LireErreurs(champs[debut + 3]);
    if (!cible)
        raison = Question(index, "cible illisible");
    else if (!essais)
        raison = Question(index, "nombre d'essais illisible");
    else if (passee != QLatin1String("0") && passee != QLatin1String("1"))
        raison = Question(index, "« passée » doit valoir 0 ou 1");
    else if (!erreurs)
        raison = Question(index, "erreurs illisibles");
    else if (erreurs->size() > *essais)
        raison = Question(index, "plus d'erreurs que d'essais");
    if (!raison.isEmpty())
        return std::nullopt;
    question.cibleX = cible->first;
    question.cibleY = cible->second;
    question.essais = *essais;
    question.passee = passee == QLatin1String("1");
    question.erreurs = *erreurs;
    return question;
}

bool QuestionVide(const QList<QStringView>& champs, int index)
{
    const qsizetype debut = ChampsEnTete + ChampsParQuestion * index;
    for (int i = 0; i < ChampsParQuestion; ++i)
        if (!champs[debut + i].isEmpty())
            return false;
    return true;
}

std::optional<TLigneJournal> Echec(QString* raison, const QString& texte)
{
    if (raison)
        *raison = texte;
    return std::nullopt;
}

QString TexteChemin(const QString& chemin)
{
    return QDir::toNativeSeparators(chemin);
}

// A plain French reason for a failed system call.
QString RaisonSysteme(int erreur)
{
    switch (erreur) {
    case ELOOP:
        return QStringLiteral("c'est un lien, il n'est pas suivi");
    case EACCES:
    case EPERM:
        return QStringLiteral("accès refusé");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("le disque est plein");
    case EROFS:
        return QStringLiteral("le support est en lecture seule");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("le dossier n'existe pas");
    case EISDIR:
        return QStringLiteral("c'est un dossier");
    default:
        return QStringLiteral("erreur du système n° %1").arg(erreur);
    }
}

// Opens the journal for appending, creating it when there is none; a link is never followed.
int OuvrirPourAjouter(const QString& chemin, int options)
{
    int fd;
    do
        fd = ::open(QFile::encodeName(chemin).constData(),
                    options | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool DesigneUnFichierOrdinaire(int fd, struct stat& etat)
{
    return ::fstat(fd, &etat) == 0 && S_ISREG(etat.st_mode);
}

bool EcrireTout(int fd, const QByteArray& octets)
{
    qsizetype ecrits = 0;
    while (ecrits < octets.size()) {
        const ssize_t n = ::write(fd, octets.constData() + ecrits, size_t(octets.size() - ecrits));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        ecrits += n;
    }
    return true;
}

// Whether the file's last byte ends a line; unknown (a write-only file) counts as yes.
bool FinitParFinDeLigne(int fd, qint64 taille)
{
    char dernier = '\n';
    if (::pread(fd, &dernier, 1, off_t(taille - 1)) != 1)
        return true;
    return dernier == '\n';
}

[[noreturn]] void EchouerJournal(const QString& chemin, const QString& raison)
{
    throw ErreurFichier(QStringLiteral("Impossible d'écrire le journal « %1 » : %2.")
                            .arg(TexteChemin(chemin), raison));
}

std::optional<QByteArray> LireTout(int fd)
{
    QByteArray octets;
    char bloc[65536];
    for (;;) {
        const ssize_t n = ::read(fd, bloc, sizeof bloc);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return octets;
        octets.append(bloc, n);
        if (octets.size() > TailleMax)
            return std::nullopt;
    }
}

TLectureJournal Illisible(const QString& raison)
{
    TLectureJournal lecture;
    lecture.etat = TLectureJournal::TEtat::Illisible;
    lecture.raison = raison;
    return lecture;
}

QStringView SansRetourChariot(QStringView texte)
{
    return texte.endsWith(QLatin1Char('\r')) ? texte.chopped(1) : texte;
}

} // namespace

bool TQuestionJournal::operator==(const TQuestionJournal& autre) const
{
    return cibleX == autre.cibleX && cibleY == autre.cibleY && essais == autre.essais &&
           passee == autre.passee && erreurs == autre.erreurs;
}

bool TLigneJournal::operator==(const TLigneJournal& autre) const
{
    return horodatage == autre.horodatage && programme == autre.programme && theme == autre.theme &&
           lecture == autre.lecture && niveau == autre.niveau && score == autre.score &&
           questions == autre.questions;
}

QString FormaterLigneJournal(const TLigneJournal& ligne)
{
    QStringList champs = {ligne.horodatage.toString(FormatHorodatage),
                          ligne.programme,
                          ligne.theme,
                          ligne.lecture ? ModeLire : ModeMarquer,
                          QString::number(ligne.niveau),
                          QString::number(ligne.score)};
    for (int i = 0; i < NbQuestionsJournal; ++i) {
        if (i < ligne.questions.size()) {
            const TQuestionJournal& q = ligne.questions[i];
            champs << EcrireNombre(q.cibleX) + SeparateurCible + EcrireNombre(q.cibleY)
                   << QString::number(q.essais) << QString::number(q.passee ? 1 : 0)
                   << q.erreurs.join(SeparateurErreurs);
        } else {
            champs << QString() << QString() << QString() << QString();
        }
    }
    return champs.join(Separateur);
}

std::optional<TLigneJournal> AnalyserLigneJournal(QStringView texte, QString* raison)
{
    const QList<QStringView> champs = SansRetourChariot(texte).split(Separateur);
    if (champs.size() != NbChamps)
        return Echec(raison,
                     QStringLiteral("%1 champs au lieu de %2").arg(champs.size()).arg(NbChamps));
    TLigneJournal ligne;
    const auto horodatage = LireHorodatage(champs[0]);
    if (!horodatage)
        return Echec(raison, QStringLiteral("date et heure illisibles"));
    ligne.horodatage = *horodatage;
    if (!Correspond(MotifIdentifiant(), champs[1]))
        return Echec(raison, QStringLiteral("nom du programme illisible"));
    ligne.programme = champs[1].toString();
    if (!Correspond(MotifIdentifiant(), champs[2]))
        return Echec(raison, QStringLiteral("thème illisible"));
    ligne.theme = champs[2].toString();
    if (champs[3] != ModeMarquer && champs[3] != ModeLire)
        return Echec(raison, QStringLiteral("mode inconnu (marquer ou lire)"));
    ligne.lecture = champs[3] == ModeLire;
    const auto niveau = LireEntier(champs[4], NiveauMax);
    if (!niveau)
        return Echec(raison, QStringLiteral("niveau illisible"));
    ligne.niveau = *niveau;
    const auto score = LireEntier(champs[5], ScoreMax);
    if (!score)
        return Echec(raison, QStringLiteral("score illisible (de 0 à 100)"));
    ligne.score = *score;

    for (int i = 0; i < NbQuestionsJournal; ++i) {
        if (QuestionVide(champs, i)) {
            for (int j = i + 1; j < NbQuestionsJournal; ++j)
                if (!QuestionVide(champs, j))
                    return Echec(raison, Question(j, "remplie après une question vide"));
            break;
        }
        QString pourquoi;
        const auto question = LireQuestion(champs, i, pourquoi);
        if (!question)
            return Echec(raison, pourquoi);
        ligne.questions.append(*question);
    }
    return ligne;
}

QString CheminJournal(const QString& dossier, const QString& code)
{
    return EntreeEleve(dossier, code.left(LongueurMaxCode), QLatin1String(ExtensionJournal));
}

bool AjouterAuJournal(const QString& dossier, const QString& code, const TLigneJournal& ligne)
{
    const QString code8 = code.left(LongueurMaxCode);
    const QString fichierScores = EntreeEleve(dossier, code8, ExtensionScores);
    if (fichierScores.isEmpty())
        return false;
    QString chemin = CheminJournal(dossier, code8);
    // Beside the score file, with its spelling, so both sort together.
    if (chemin.isEmpty())
        chemin = fichierScores.chopped(ExtensionScores.size()) + QLatin1String(ExtensionJournal);

    const QString texte = FormaterLigneJournal(ligne);
    QString raison;
    if (!AnalyserLigneJournal(texte, &raison))
        EchouerJournal(chemin, QStringLiteral("ligne incorrecte, %1").arg(raison));

    int fd = OuvrirPourAjouter(chemin, O_RDWR | O_APPEND | O_CREAT);
    // A journal that may be written and not read (a drop folder) is still appended to.
    if (fd < 0 && errno == EACCES)
        fd = OuvrirPourAjouter(chemin, O_WRONLY | O_APPEND | O_CREAT);
    if (fd < 0)
        EchouerJournal(chemin, RaisonSysteme(errno));
    TDescripteur descripteur(fd);
    struct stat etat = {};
    if (!DesigneUnFichierOrdinaire(fd, etat))
        EchouerJournal(chemin, QStringLiteral("ce n'est pas un fichier ordinaire"));
    {
        const TVerrouFichier verrou(fd, chemin, TVerrouFichier::TType::Exclusif);
        // The size is read under the lock: another program may have just created the file.
        if (::fstat(fd, &etat) != 0)
            EchouerJournal(chemin, RaisonSysteme(errno));
        QByteArray octets;
        if (etat.st_size == 0)
            octets = QByteArray(EnTeteJournal) + '\n';
        else if (!FinitParFinDeLigne(fd, etat.st_size))
            octets = "\n"; // keeps the new line apart from one left unfinished
        octets += texte.toUtf8() + '\n';
        if (!EcrireTout(fd, octets))
            EchouerJournal(chemin, RaisonSysteme(errno));
    }
    if (!descripteur.fermer())
        EchouerJournal(chemin, RaisonSysteme(errno));
    return true;
}

TLectureJournal LireJournal(const QString& chemin)
{
    if (!EntreeExiste(chemin))
        return {};
    const TDescripteur descripteur = OuvrirFichierOrdinaire(chemin, TLiens::Refuses, false);
    if (!descripteur.estOuvert())
        return Illisible(QStringLiteral("ce n'est pas un fichier ordinaire, ou il ne peut pas "
                                        "être lu"));
    const int fd = descripteur.fd();
    struct stat etat = {};
    if (::fstat(fd, &etat) != 0)
        return Illisible(RaisonSysteme(errno));
    if (etat.st_size > TailleMax)
        return Illisible(QStringLiteral("le fichier est trop grand"));
    std::optional<QByteArray> octets;
    try {
        const TVerrouFichier verrou(fd, chemin, TVerrouFichier::TType::Partage);
        octets = LireTout(fd);
    } catch (const ErreurFichier& erreur) {
        return Illisible(erreur.message());
    }
    if (!octets)
        return Illisible(QStringLiteral("erreur de lecture ou fichier trop grand"));
    if (octets->startsWith(MarqueUtf8))
        octets->remove(0, MarqueUtf8.size());

    TLectureJournal lecture;
    lecture.etat = TLectureJournal::TEtat::Lu;
    const QString texte = QString::fromUtf8(*octets);
    QList<QStringView> lignes = QStringView(texte).split(QLatin1Char('\n'));
    // The end of the last line leaves an empty piece behind it.
    if (!lignes.isEmpty() && lignes.last().isEmpty())
        lignes.removeLast();
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        const int numero = int(i + 1);
        if (i == 0) {
            if (SansRetourChariot(lignes[i]) != QLatin1String(EnTeteJournal))
                lecture.abimees.append({numero, QStringLiteral("en-tête du journal attendu")});
            continue;
        }
        QString raison;
        if (const auto ligne = AnalyserLigneJournal(lignes[i], &raison))
            lecture.lignes.append(*ligne);
        else
            lecture.abimees.append({numero, raison});
    }
    return lecture;
}
