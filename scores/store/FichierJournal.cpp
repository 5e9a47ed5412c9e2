// SPDX-License-Identifier: GPL-3.0-or-later
#include "FichierJournal.h"

#include "ErreurFichier.h"
#include "FichierDisque.h"
#include "FichierScores.h"
#include "RaisonsFichier.h"
#include "VerrouFichier.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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
const char ModeMarquer[] = "marquer";
const char ModeLire[] = "lire";
const QLatin1Char Separateur(';');
const QLatin1Char SeparateurErreurs('|');
const QLatin1Char SeparateurCible(' ');
const QByteArray MarqueUtf8("\xEF\xBB\xBF");

// The journal's fields are ASCII: they are read as bytes, without decoding the file first.
using TOctets = QByteArrayView;

bool EstChiffre(char c)
{
    return c >= '0' && c <= '9';
}

bool EstLettreOuChiffre(char c)
{
    return EstChiffre(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool EstCaractereDeCode(char c)
{
    return EstChiffre(c) || (c >= 'a' && c <= 'z') || c == '_';
}

// The first `c` from `debut`, or -1. The journal's fields are a few bytes long: a plain loop beats
// a call to a general search for each.
qsizetype Chercher(TOctets texte, char c, qsizetype debut = 0)
{
    const char* const octets = texte.data();
    for (qsizetype i = debut; i < texte.size(); ++i)
        if (octets[i] == c)
            return i;
    return -1;
}

// A whole number of one to five digits, no sign, within 0..max.
std::optional<int> LireEntier(TOctets texte, int max)
{
    constexpr qsizetype chiffresMax = 5;
    if (texte.isEmpty() || texte.size() > chiffresMax)
        return std::nullopt;
    int valeur = 0;
    for (const char c : texte) {
        if (!EstChiffre(c))
            return std::nullopt;
        valeur = valeur * 10 + (c - '0');
    }
    if (valeur > max)
        return std::nullopt;
    return valeur;
}

// "-?d{1,6}(.d{1,6})?" in the C locale. The digits make a whole number below 2^53 and a power of
// ten, whose quotient the division rounds once: the nearest double, as strtod would give.
std::optional<double> LireNombre(TOctets texte)
{
    constexpr int chiffresMax = 6;
    qsizetype i = 0;
    const bool negatif = !texte.isEmpty() && texte[0] == '-';
    if (negatif)
        ++i;
    qint64 chiffres = 0;
    qint64 diviseur = 1;
    int avant = 0;
    for (; i < texte.size() && EstChiffre(texte[i]); ++i, ++avant) {
        if (avant == chiffresMax)
            return std::nullopt;
        chiffres = chiffres * 10 + (texte[i] - '0');
    }
    if (avant == 0)
        return std::nullopt;
    if (i < texte.size() && texte[i] == '.') {
        int apres = 0;
        for (++i; i < texte.size() && EstChiffre(texte[i]); ++i, ++apres) {
            if (apres == chiffresMax)
                return std::nullopt;
            chiffres = chiffres * 10 + (texte[i] - '0');
            diviseur *= 10;
        }
        if (apres == 0)
            return std::nullopt;
    }
    if (i != texte.size())
        return std::nullopt;
    const double valeur = double(chiffres) / double(diviseur);
    return negatif ? -valeur : valeur;
}

QString EcrireNombre(double valeur)
{
    // + 0.0 so that a -0 is written 0.
    return QString::number(valeur + 0.0, 'g', ChiffresSignificatifs);
}

// The texts that come back on every line (program, themes, codes of kinds of error) share one
// copy each.
QString Interne(TOctets octets)
{
    constexpr qsizetype tailleMax = 64;
    thread_local QList<QString> connus;
    for (const QString& connu : connus)
        if (connu.size() == octets.size() && QLatin1String(octets.data(), octets.size()) == connu)
            return connu;
    QString nouveau = QString::fromLatin1(octets.data(), octets.size());
    if (connus.size() < tailleMax)
        connus.append(nouveau);
    return nouveau;
}

// A local date and time, as the instant it was with its offset from UTC then. Asking the
// system's time zone rules is slow (microseconds), so the offset of a day whose offset does not
// change is kept; on the days the clocks change each time is asked. A time the clocks skipped
// keeps the offset of the start of its day, so it still writes back as it was read.
QDateTime HeureLocale(QDate date, QTime heure)
{
    struct TJour
    {
        QDate date;
        int decalage = 0;
        bool uniforme = false;
    };
    constexpr qint64 nbJoursGardes = 256;
    thread_local std::array<TJour, nbJoursGardes> jours;
    TJour& jour = jours[std::size_t(date.toJulianDay() & (nbJoursGardes - 1))];
    if (jour.date != date) {
        const QDateTime debut(date, QTime(0, 0));
        const QDateTime fin(date, QTime(23, 59, 59));
        jour.date = date;
        jour.decalage = debut.isValid() ? debut.offsetFromUtc() : fin.offsetFromUtc();
        jour.uniforme =
            debut.isValid() && fin.isValid() && debut.offsetFromUtc() == fin.offsetFromUtc();
    }
    int decalage = jour.decalage;
    if (!jour.uniforme) {
        const QDateTime locale(date, heure);
        if (locale.isValid() && locale.date() == date && locale.time() == heure)
            decalage = locale.offsetFromUtc();
    }
    return QDateTime(date, heure, Qt::OffsetFromUTC, decalage);
}

int Nombre(TOctets texte, qsizetype debut, qsizetype longueur)
{
    int valeur = 0;
    for (qsizetype i = debut; i < debut + longueur; ++i)
        valeur = valeur * 10 + (texte[i] - '0');
    return valeur;
}

// 2026-12-24T16:40:00
std::optional<QDateTime> LireHorodatage(TOctets texte)
{
    static const char motif[] = "0000-00-00T00:00:00";
    constexpr qsizetype longueur = sizeof motif - 1;
    if (texte.size() != longueur)
        return std::nullopt;
    for (qsizetype i = 0; i < longueur; ++i)
        if (motif[i] == '0' ? !EstChiffre(texte[i]) : texte[i] != motif[i])
            return std::nullopt;
    const int annee = Nombre(texte, 0, 4);
    const int mois = Nombre(texte, 5, 2);
    const int jour = Nombre(texte, 8, 2);
    const int heure = Nombre(texte, 11, 2);
    const int minute = Nombre(texte, 14, 2);
    const int seconde = Nombre(texte, 17, 2);
    if (!QDate::isValid(annee, mois, jour) || !QTime::isValid(heure, minute, seconde))
        return std::nullopt;
    return HeureLocale(QDate(annee, mois, jour), QTime(heure, minute, seconde));
}

// Programme and theme: the ASCII identifiers of a score line.
bool EstIdentifiant(TOctets texte)
{
    constexpr qsizetype longueurMax = 8;
    return !texte.isEmpty() && texte.size() <= longueurMax &&
           std::all_of(texte.begin(), texte.end(), [](char c) { return EstLettreOuChiffre(c); });
}

std::optional<std::pair<double, double>> LireCible(TOctets texte)
{
    const qsizetype espace = Chercher(texte, ' ');
    if (espace < 0)
        return std::nullopt;
    const auto x = LireNombre(texte.first(espace));
    const auto y = LireNombre(texte.sliced(espace + 1));
    if (!x || !y)
        return std::nullopt;
    return std::make_pair(*x, *y);
}

// The number of codes of a field of kinds of error, each added to `codes` when given.
std::optional<qsizetype> LireErreurs(TOctets texte, QStringList* codes)
{
    if (texte.isEmpty())
        return 0;
    qsizetype nombre = 0;
    qsizetype debut = 0;
    for (;;) {
        qsizetype fin = Chercher(texte, '|', debut);
        if (fin < 0)
            fin = texte.size();
        const TOctets code = texte.sliced(debut, fin - debut);
        if (code.isEmpty() ||
            !std::all_of(code.begin(), code.end(), [](char c) { return EstCaractereDeCode(c); }))
            return std::nullopt;
        ++nombre;
        if (codes)
            codes->append(Interne(code));
        if (fin == texte.size())
            return nombre;
        debut = fin + 1;
    }
}

QString Question(int index, const char* quoi)
{
    return QStringLiteral("question %1 : %2").arg(index + 1).arg(QString::fromUtf8(quoi));
}

using TChamps = std::array<TOctets, NbChamps>;

// Checks the four fields of one question, giving a reason when they are wrong; fills `question`
// when there is one.
bool LireQuestion(const TChamps& champs, int index, QString& raison, TQuestionJournal* question)
{
    const std::size_t debut = ChampsEnTete + ChampsParQuestion * std::size_t(index);
    const auto cible = LireCible(champs[debut]);
    const auto essais = LireEntier(champs[debut + 1], EssaisMax);
    const TOctets passee = champs[debut + 2];
    const auto erreurs = LireErreurs(champs[debut + 3], question ? &question->erreurs : nullptr);
    if (!cible)
        raison = Question(index, "cible illisible");
    else if (!essais)
        raison = Question(index, "nombre d'essais illisible");
    else if (passee != TOctets("0") && passee != TOctets("1"))
        raison = Question(index, "« passée » doit valoir 0 ou 1");
    else if (!erreurs)
        raison = Question(index, "erreurs illisibles");
    else if (*erreurs > *essais)
        raison = Question(index, "plus d'erreurs que d'essais");
    if (!raison.isEmpty())
        return false;
    if (question) {
        question->cibleX = cible->first;
        question->cibleY = cible->second;
        question->essais = *essais;
        question->passee = passee == TOctets("1");
    }
    return true;
}

bool QuestionVide(const TChamps& champs, int index)
{
    const std::size_t debut = ChampsEnTete + ChampsParQuestion * std::size_t(index);
    for (std::size_t i = 0; i < ChampsParQuestion; ++i)
        if (!champs[debut + i].isEmpty())
            return false;
    return true;
}

bool Echec(QString* raison, const QString& texte)
{
    if (raison)
        *raison = texte;
    return false;
}

QString TexteChemin(const QString& chemin)
{
    return QDir::toNativeSeparators(chemin);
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

TOctets SansRetourChariot(TOctets texte)
{
    return texte.endsWith('\r') ? texte.chopped(1) : texte;
}

// Cuts a line at each ';' into `champs`, as far as it has room; returns the number of fields.
qsizetype Decouper(TOctets ligne, TChamps& champs)
{
    const char* const octets = ligne.data();
    qsizetype nombre = 0;
    qsizetype debut = 0;
    for (qsizetype i = 0; i <= ligne.size(); ++i) {
        if (i < ligne.size() && octets[i] != ';')
            continue;
        if (nombre < NbChamps)
            champs[std::size_t(nombre)] = TOctets(octets + debut, i - debut);
        ++nombre;
        debut = i + 1;
    }
    return nombre;
}

// Checks every field of a line, giving in `seance` the fields of the run and, when `questions` is
// given, the questions reached. Each line goes through here, read in full or summarised.
bool AnalyserOctets(TOctets texte, QString* raison, TSeanceJournal& seance,
                    QList<TQuestionJournal>* questions)
{
    TChamps champs;
    const qsizetype nombre = Decouper(SansRetourChariot(texte), champs);
    if (nombre != NbChamps)
        return Echec(raison, QStringLiteral("%1 champs au lieu de %2").arg(nombre).arg(NbChamps));
    const auto horodatage = LireHorodatage(champs[0]);
    if (!horodatage)
        return Echec(raison, QStringLiteral("date et heure illisibles"));
    seance.horodatage = *horodatage;
    if (!EstIdentifiant(champs[1]))
        return Echec(raison, QStringLiteral("nom du programme illisible"));
    seance.programme = champs[1];
    if (!EstIdentifiant(champs[2]))
        return Echec(raison, QStringLiteral("thème illisible"));
    seance.theme = champs[2];
    if (champs[3] != TOctets(ModeMarquer) && champs[3] != TOctets(ModeLire))
        return Echec(raison, QStringLiteral("mode inconnu (marquer ou lire)"));
    seance.lecture = champs[3] == TOctets(ModeLire);
    const auto niveau = LireEntier(champs[4], NiveauMax);
    if (!niveau)
        return Echec(raison, QStringLiteral("niveau illisible"));
    seance.niveau = *niveau;
    const auto score = LireEntier(champs[5], ScoreMax);
    if (!score)
        return Echec(raison, QStringLiteral("score illisible (de 0 à 100)"));
    seance.score = *score;

    seance.erreurs = {};
    if (questions)
        questions->reserve(NbQuestionsJournal);
    for (int i = 0; i < NbQuestionsJournal; ++i) {
        if (QuestionVide(champs, i)) {
            for (int j = i + 1; j < NbQuestionsJournal; ++j)
                if (!QuestionVide(champs, j))
                    return Echec(raison, Question(j, "remplie après une question vide"));
            break;
        }
        QString pourquoi;
        TQuestionJournal question;
        if (!LireQuestion(champs, i, pourquoi, questions ? &question : nullptr))
            return Echec(raison, pourquoi);
        seance.erreurs[std::size_t(i)] =
            champs[ChampsEnTete + ChampsParQuestion * std::size_t(i) + ChampsParQuestion - 1];
        if (questions)
            questions->append(std::move(question));
    }
    return true;
}

std::optional<TLigneJournal> AnalyserLigne(TOctets texte, QString* raison)
{
    TSeanceJournal seance;
    TLigneJournal ligne;
    if (!AnalyserOctets(texte, raison, seance, &ligne.questions))
        return std::nullopt;
    ligne.horodatage = seance.horodatage;
    ligne.programme = Interne(seance.programme);
    ligne.theme = Interne(seance.theme);
    ligne.lecture = seance.lecture;
    ligne.niveau = seance.niveau;
    ligne.score = seance.score;
    return ligne;
}

// Reads the file's bytes into `octets`, or tells in `lecture` why it cannot.
bool LireOctetsJournal(const QString& chemin, TLectureJournal& lecture, QByteArray& octets)
{
    int erreur = 0;
    const TDescripteur descripteur =
        OuvrirFichierOrdinaire(chemin, TLiens::Refuses, false, &erreur);
    if (!descripteur.estOuvert()) {
        // No journal, or one gone since it was listed: the pupil has no journal.
        if (erreur != ENOENT)
            lecture = Illisible(erreur == 0 ? QStringLiteral("ce n'est pas un fichier ordinaire")
                                            : RaisonSysteme(erreur));
        return false;
    }
    const int fd = descripteur.fd();
    struct stat etat = {};
    if (::fstat(fd, &etat) != 0) {
        lecture = Illisible(RaisonSysteme(errno));
        return false;
    }
    if (etat.st_size > TailleMax) {
        lecture = Illisible(QStringLiteral("le fichier est trop grand"));
        return false;
    }
    std::optional<QByteArray> lus;
    try {
        const TVerrouFichier verrou(fd, chemin, TVerrouFichier::TType::Partage);
        lus = LireTout(fd);
    } catch (const ErreurFichier& erreur) {
        lecture = Illisible(erreur.message());
        return false;
    }
    if (!lus) {
        lecture = Illisible(QStringLiteral("erreur de lecture ou fichier trop grand"));
        return false;
    }
    octets = std::move(*lus);
    if (octets.startsWith(MarqueUtf8))
        octets.remove(0, MarqueUtf8.size());
    lecture.etat = TLectureJournal::TEtat::Lu;
    return true;
}

// Gives every line after the header to `analyser`, which returns false with a reason for a damaged
// one; the header and the damaged lines go to lecture.abimees.
template <typename TAnalyse>
void ParcourirLignes(TOctets texte, TLectureJournal& lecture, TAnalyse&& analyser)
{
    qsizetype debut = 0;
    QString raison;
    for (int numero = 1; debut < texte.size(); ++numero) {
        qsizetype fin = texte.indexOf('\n', debut);
        if (fin < 0)
            fin = texte.size();
        const TOctets ligne = texte.sliced(debut, fin - debut);
        debut = fin + 1;
        if (numero == 1) {
            if (SansRetourChariot(ligne) != TOctets(EnTeteJournal))
                lecture.abimees.append({numero, QStringLiteral("en-tête du journal attendu")});
            continue;
        }
        if (!analyser(ligne, raison))
            lecture.abimees.append({numero, raison});
    }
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
                          QLatin1String(ligne.lecture ? ModeLire : ModeMarquer),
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
    return AnalyserLigne(texte.toUtf8(), raison);
}

QString CheminJournal(const QString& dossier, const QString& code)
{
    return EntreeEleve(dossier, CodeCoupe(code), QLatin1String(ExtensionJournal));
}

bool AjouterAuJournal(const QString& dossier, const QString& code, const TLigneJournal& ligne)
{
    const QString code8 = CodeCoupe(code);
    const QString fichierScores = EntreeEleve(dossier, code8, QLatin1String(ExtensionScores));
    if (fichierScores.isEmpty())
        return false;
    QString chemin = CheminJournal(dossier, code8);
    // Beside the score file, with its spelling, so both sort together.
    if (chemin.isEmpty())
        chemin = fichierScores.chopped(qsizetype(std::size(ExtensionScores)) - 1) +
                 QLatin1String(ExtensionJournal);

    const QString texte = FormaterLigneJournal(ligne);
    QString raison;
    if (!AnalyserLigneJournal(texte, &raison))
        EchouerJournal(chemin, QStringLiteral("ligne incorrecte, %1").arg(raison));

    int fd = OuvrirPourAjouter(chemin, O_RDWR | O_APPEND | O_CREAT);
    // A journal that may be written and not read (a drop folder) is still appended to.
    if (fd < 0 && errno == EACCES)
        fd = OuvrirPourAjouter(chemin, O_WRONLY | O_APPEND | O_CREAT);
    if (fd < 0)
        EchouerJournal(chemin, RaisonSysteme(errno, TAcces::Ecriture));
    TDescripteur descripteur(fd);
    struct stat etat = {};
    if (!DesigneUnFichierOrdinaire(fd, etat))
        EchouerJournal(chemin, QStringLiteral("ce n'est pas un fichier ordinaire"));
    {
        const TVerrouFichier verrou(fd, chemin, TVerrouFichier::TType::Exclusif);
        // The size is read under the lock: another program may have just created the file.
        if (::fstat(fd, &etat) != 0)
            EchouerJournal(chemin, RaisonSysteme(errno, TAcces::Ecriture));
        QByteArray octets;
        if (etat.st_size == 0)
            octets = QByteArray(EnTeteJournal) + '\n';
        else if (!FinitParFinDeLigne(fd, etat.st_size))
            octets = "\n"; // keeps the new line apart from one left unfinished
        octets += texte.toUtf8() + '\n';
        if (!EcrireTout(fd, octets))
            EchouerJournal(chemin, RaisonSysteme(errno, TAcces::Ecriture));
    }
    if (!descripteur.fermer())
        EchouerJournal(chemin, RaisonSysteme(errno, TAcces::Ecriture));
    return true;
}

TLectureJournal LireJournal(const QString& chemin)
{
    TLectureJournal lecture;
    QByteArray octets;
    if (!LireOctetsJournal(chemin, lecture, octets))
        return lecture;
    ParcourirLignes(octets, lecture, [&lecture](TOctets ligne, QString& raison) {
        auto lue = AnalyserLigne(ligne, &raison);
        if (lue)
            lecture.lignes.append(std::move(*lue));
        return lue.has_value();
    });
    return lecture;
}

TLectureJournal ParcourirJournal(const QString& chemin,
                                 const std::function<void(const TSeanceJournal&)>& parSeance)
{
    TLectureJournal lecture;
    QByteArray octets;
    if (!LireOctetsJournal(chemin, lecture, octets))
        return lecture;
    TSeanceJournal seance;
    ParcourirLignes(octets, lecture, [&](TOctets ligne, QString& raison) {
        if (!AnalyserOctets(ligne, &raison, seance, nullptr))
            return false;
        parSeance(seance);
        return true;
    });
    return lecture;
}
