// SPDX-License-Identifier: GPL-3.0-or-later
#include "FichierJournal.h"

#include "CheminAffichable.h"
#include "ErreurFichier.h"
#include "FichierDisque.h"
#include "FichierScores.h"
#include "QuestionsJournal.h"
#include "RaisonsFichier.h"
#include "SortesJournal.h"
#include "TraceFichiers.h"
#include "VerrouFichier.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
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
// The digits of a whole number field.
constexpr int ChiffresEntierMax = 5;

const QString FormatHorodatage = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
const char ModeMarquer[] = "marquer";
const char ModeLire[] = "lire";
const QLatin1Char Separateur(';');
const QLatin1Char SeparateurErreurs('|');
const QLatin1Char SeparateurCible(' ');
const QByteArray MarqueUtf8("\xEF\xBB\xBF");

// The journal's fields are ASCII: they are read as bytes, without decoding the file first.
using TOctets = QByteArrayView;

// What each byte may be in a field, looked up rather than compared: every byte of every line goes
// through here.
enum TSorte : unsigned char
{
    Chiffre = 1,
    // Program and theme names.
    LettreOuChiffre = 2,
    // Codes of kinds of error.
    CaractereDeCode = 4,
};

constexpr std::array<unsigned char, 256> SortesDesOctets()
{
    std::array<unsigned char, 256> sortes{};
    for (std::size_t c = '0'; c <= '9'; ++c)
        sortes[c] = Chiffre | LettreOuChiffre | CaractereDeCode;
    for (std::size_t c = 'a'; c <= 'z'; ++c) {
        sortes[c] = LettreOuChiffre | CaractereDeCode;
        sortes[c - 'a' + 'A'] = LettreOuChiffre;
    }
    sortes[std::size_t('_')] = CaractereDeCode;
    return sortes;
}

constexpr std::array<unsigned char, 256> Sortes = SortesDesOctets();

bool EstDeSorte(char c, TSorte sorte)
{
    return (Sortes[static_cast<unsigned char>(c)] & sorte) != 0;
}

bool EstChiffre(char c)
{
    return EstDeSorte(c, Chiffre);
}

bool EstLettreOuChiffre(char c)
{
    return EstDeSorte(c, LettreOuChiffre);
}

bool EstCaractereDeCode(char c)
{
    return EstDeSorte(c, CaractereDeCode);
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
    if (texte.isEmpty() || texte.size() > ChiffresEntierMax)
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
    qsizetype i = 0;
    const bool negatif = !texte.isEmpty() && texte[0] == '-';
    if (negatif)
        ++i;
    qint64 chiffres = 0;
    qint64 diviseur = 1;
    int avant = 0;
    for (; i < texte.size() && EstChiffre(texte[i]); ++i, ++avant) {
        if (avant == ChiffresNombreMax)
            return std::nullopt;
        chiffres = chiffres * 10 + (texte[i] - '0');
    }
    if (avant == 0)
        return std::nullopt;
    if (i < texte.size() && texte[i] == '.') {
        int apres = 0;
        for (++i; i < texte.size() && EstChiffre(texte[i]); ++i, ++apres) {
            if (apres == ChiffresNombreMax)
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

// What the system's time zone rules give for one day: its offset at its start (at its end when
// its start was skipped), and whether the offset holds all day.
struct TJourLocal
{
    int decalage = 0;
    bool uniforme = false;
};

TJourLocal JourLocal(QDate date)
{
    const QDateTime debut(date, QTime(0, 0));
    const QDateTime fin(date, QTime(23, 59, 59));
    return {debut.isValid() ? debut.offsetFromUtc() : fin.offsetFromUtc(),
            debut.isValid() && fin.isValid() && debut.offsetFromUtc() == fin.offsetFromUtc()};
}

// The days already asked, shared by every thread: a folder's journals cover the same days, and
// asking the rules is slow (microseconds, and a look at the zone file). One word per day, read and
// written whole, so that no reader waits for another: the Julian day in the low half, then
// whether the offset holds all day, then the offset. A zero word is a free slot.
class TJoursLocaux
{
public:
    std::optional<TJourLocal> trouver(qint64 jourJulien) const
    {
        if (!seGarde(jourJulien))
            return std::nullopt;
        const quint64 mot = m_jours[caseDe(jourJulien)].load(std::memory_order_relaxed);
        if ((mot & MasqueJour) != quint64(jourJulien))
            return std::nullopt;
        return TJourLocal{int(qint64(mot >> BitsDecalage) - BiaisDecalage),
                          (mot & BitUniforme) != 0};
    }

    void garder(qint64 jourJulien, TJourLocal jour)
    {
        if (!seGarde(jourJulien) || jour.decalage < -BiaisDecalage ||
            jour.decalage >= BiaisDecalage)
            return;
        const quint64 mot = quint64(qint64(jour.decalage) + BiaisDecalage) << BitsDecalage |
                            (jour.uniforme ? BitUniforme : 0) | quint64(jourJulien);
        m_jours[caseDe(jourJulien)].store(mot, std::memory_order_relaxed);
    }

private:
    // Eleven years of days, 32 KiB.
    static constexpr std::size_t NbJours = 4096;
    static constexpr int BitsJour = 32;
    static constexpr quint64 MasqueJour = (quint64(1) << BitsJour) - 1;
    static constexpr quint64 BitUniforme = quint64(1) << BitsJour;
    static constexpr int BitsDecalage = BitsJour + 1;
    // Offsets are within a day either way.
    static constexpr qint64 BiaisDecalage = qint64(1) << 30;

    static bool seGarde(qint64 jourJulien)
    {
        return jourJulien > 0 && quint64(jourJulien) <= MasqueJour;
    }
    static std::size_t caseDe(qint64 jourJulien) { return std::size_t(jourJulien) % NbJours; }

    std::array<std::atomic<quint64>, NbJours> m_jours{};
};

TJoursLocaux JoursLocaux;

constexpr qint64 MsParSeconde = 1000;
constexpr int SecondesParMinute = 60;
constexpr int MinutesParHeure = 60;
constexpr qint64 SecondesParJour = qint64(24) * MinutesParHeure * SecondesParMinute;
const qint64 JourJulienEpoque = QDate(1970, 1, 1).toJulianDay();

// The offset from UTC of a local time on a day, as the instant it was. The offset of a day whose
// offset does not change is asked once; on the days the clocks change each time is asked. A time
// the clocks skipped keeps the offset of the start of its day, so it still writes back as it was
// read.
int DecalageLocal(qint64 jourJulien, int secondes)
{
    std::optional<TJourLocal> jour = JoursLocaux.trouver(jourJulien);
    if (!jour) {
        jour = JourLocal(QDate::fromJulianDay(jourJulien));
        JoursLocaux.garder(jourJulien, *jour);
    }
    if (jour->uniforme)
        return jour->decalage;
    const QDate date = QDate::fromJulianDay(jourJulien);
    const QTime heure = QTime::fromMSecsSinceStartOfDay(int(secondes * MsParSeconde));
    const QDateTime locale(date, heure);
    if (locale.isValid() && locale.date() == date && locale.time() == heure)
        return locale.offsetFromUtc();
    return jour->decalage;
}

// The value of `longueur` bytes known to be digits.
int Nombre(TOctets texte, qsizetype debut, qsizetype longueur)
{
    int valeur = 0;
    for (qsizetype i = debut; i < debut + longueur; ++i)
        valeur = valeur * 10 + (texte[i] - '0');
    return valeur;
}

// What a date and time read from a journal becomes.
enum class TDecalage
{
    // The local time it was, with its offset from UTC then.
    Local,
    // Only whether it reads: a line checked before it is written asks no time zone rules, which
    // look at the system's files.
    SansFuseau,
};

// Where a word of eight bytes of a date and time has its separators, and which.
struct TSeparateursMot
{
    quint64 masque;
    quint64 valeurs;
};

constexpr qsizetype OctetsMot = 8;

constexpr TSeparateursMot SeparateursDe(const char (&motif)[OctetsMot + 1])
{
    constexpr quint64 octet = 0xFF;
    TSeparateursMot separateurs{0, 0};
    for (int i = 0; i < OctetsMot; ++i)
        if (motif[i] != '0') {
            separateurs.masque |= octet << (OctetsMot * i);
            separateurs.valeurs |= quint64(uchar(motif[i])) << (OctetsMot * i);
        }
    return separateurs;
}

// Its separators where they stand and digits everywhere else, without a branch per byte.
bool MotHorodatage(TOctets texte, qsizetype debut, TSeparateursMot separateurs)
{
    constexpr quint64 octets80 = 0x8080808080808080U;
    constexpr quint64 octets30 = 0x3030303030303030U;
    // Added to a byte below 0x80, it carries into bit 7 from 10 up.
    constexpr quint64 octets76 = 0x7676767676767676U;
    quint64 mot = 0;
    std::memcpy(&mot, texte.data() + debut, sizeof mot);
    mot = qFromLittleEndian(mot);
    const quint64 chiffres =
        ((mot & ~separateurs.masque) | (octets30 & separateurs.masque)) ^ octets30;
    return (mot & separateurs.masque) == separateurs.valeurs &&
           (((chiffres + octets76) | chiffres) & octets80) == 0;
}

constexpr qsizetype LongueurHorodatage = 19;
// Every field the summary gives comes after the date and time and its ';'.
static_assert(OctetsAvantErreurs <= LongueurHorodatage + 1);

// The shape of a date and time, 2026-12-24T16:40:00, checked eight bytes at a time, as every line
// has one: bytes 0-7, 8-15 and 11-18.
bool FormeHorodatage(TOctets texte)
{
    constexpr TSeparateursMot debut = SeparateursDe("0000-00-");
    constexpr TSeparateursMot milieu = SeparateursDe("00T00:00");
    constexpr TSeparateursMot fin = SeparateursDe("00:00:00");
    return texte.size() == LongueurHorodatage && MotHorodatage(texte, 0, debut) &&
           MotHorodatage(texte, OctetsMot, milieu) &&
           MotHorodatage(texte, LongueurHorodatage - OctetsMot, fin);
}

// The Julian day of a journal's date (2026-12-24), or nothing for a day that does not exist. The
// last one read is kept: a journal's lines come in order, several on a day.
std::optional<qint64> JourJulien(TOctets date)
{
    struct TDernier
    {
        std::array<char, 10> texte{};
        std::optional<qint64> jour;
    };
    thread_local TDernier dernier;
    if (std::equal(dernier.texte.begin(), dernier.texte.end(), date.begin(), date.end()))
        return dernier.jour;
    const int annee = Nombre(date, 0, 4);
    const int mois = Nombre(date, 5, 2);
    const int jour = Nombre(date, 8, 2);
    std::copy(date.begin(), date.end(), dernier.texte.begin());
    dernier.jour = QDate::isValid(annee, mois, jour)
                       ? std::optional<qint64>(QDate(annee, mois, jour).toJulianDay())
                       : std::nullopt;
    return dernier.jour;
}

// 2026-12-24T16:40:00 into `horodatage`, from its instant: building it from a date and a time
// asks the calendar again for each line. False, `horodatage` left as it may be, when it does not
// read.
bool LireHorodatage(TOctets texte, THorodatage& horodatage, TDecalage decalage = TDecalage::Local)
{
    constexpr qsizetype longueurDate = 10;
    if (!FormeHorodatage(texte))
        return false;
    const std::optional<qint64> jour = JourJulien(texte.first(longueurDate));
    const int heure = Nombre(texte, 11, 2);
    const int minute = Nombre(texte, 14, 2);
    const int seconde = Nombre(texte, 17, 2);
    if (!jour || !QTime::isValid(heure, minute, seconde))
        return false;
    const int secondes = (heure * MinutesParHeure + minute) * SecondesParMinute + seconde;
    const qint64 locale = (*jour - JourJulienEpoque) * SecondesParJour + secondes;
    const int ecart = decalage == TDecalage::SansFuseau ? 0 : DecalageLocal(*jour, secondes);
    horodatage = THorodatage((locale - ecart) * MsParSeconde, ecart);
    return true;
}

// Whether `texte` is the word `mot`, compared without a call: every line has a mode.
template <std::size_t N> bool EstLeMot(TOctets texte, const char (&mot)[N])
{
    return texte.size() == qsizetype(N - 1) && std::memcmp(texte.data(), mot, N - 1) == 0;
}

// Programme and theme: the ASCII identifiers of a score line, of at most this many bytes.
constexpr qsizetype LongueurIdentifiantMax = 8;

bool EstIdentifiant(TOctets texte)
{
    return !texte.isEmpty() && texte.size() <= LongueurIdentifiantMax &&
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

// Gives the reason of a damaged question, when a reason is asked for.
bool EchecQuestion(QString* raison, int index, const char* quoi)
{
    if (raison)
        *raison = QStringLiteral("question %1 : %2").arg(index + 1).arg(QString::fromUtf8(quoi));
    return false;
}

using TChamps = std::array<TOctets, NbChamps>;

// Where a field of errors has its '|', bit i for byte i; 0 for one too long to say.
quint64 BarresDe(TOctets erreurs)
{
    quint64 barres = 0;
    if (erreurs.size() > BarresErreursMax)
        return barres;
    for (qsizetype i = 0; i < erreurs.size(); ++i)
        barres |= quint64(erreurs[i] == '|') << i;
    return barres;
}

// Checks the four fields of one question, giving a reason when they are wrong and one is asked
// for; fills `question` when there is one.
bool LireQuestion(const TChamps& champs, int index, QString* raison, TQuestionJournal* question)
{
    const std::size_t debut = ChampsEnTete + ChampsParQuestion * std::size_t(index);
    const auto cible = LireCible(champs[debut]);
    const auto essais = LireEntier(champs[debut + 1], EssaisMax);
    const TOctets passee = champs[debut + 2];
    const auto erreurs = LireErreurs(champs[debut + 3], question ? &question->erreurs : nullptr);
    if (!cible)
        return EchecQuestion(raison, index, "cible illisible");
    if (!essais)
        return EchecQuestion(raison, index, "nombre d'essais illisible");
    if (passee != TOctets("0") && passee != TOctets("1"))
        return EchecQuestion(raison, index, "« passée » doit valoir 0 ou 1");
    if (!erreurs)
        return EchecQuestion(raison, index, "erreurs illisibles");
    if (*erreurs > *essais)
        return EchecQuestion(raison, index, "plus d'erreurs que d'essais");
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

// Opens the journal for appending; a link is never followed.
int OuvrirPourAjouter(const QString& chemin, int options)
{
    int fd;
    do
        fd = ::open(QFile::encodeName(chemin).constData(),
                    options | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// The journal at `chemin` open for appending, or -1 with errno set. A journal that may be written
// and not read (a drop folder) is still appended to.
int OuvrirJournal(const QString& chemin)
{
    const int fd = OuvrirPourAjouter(chemin, O_RDWR | O_APPEND);
    if (fd >= 0 || errno != EACCES)
        return fd;
    return OuvrirPourAjouter(chemin, O_WRONLY | O_APPEND);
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
                            .arg(CheminAffichable(chemin), raison));
}

// Fails the append for the system's error `erreur`, logging which operation it was.
[[noreturn]] void EchouerSysteme(const QString& operation, const QString& chemin, int erreur)
{
    TracerEchec(traceScores, operation, chemin, erreur);
    EchouerJournal(chemin, RaisonSysteme(erreur, TAcces::Ecriture));
}

// Up to `taille` bytes, fewer only at the end of the file; -1 on a read error. A read that gives
// fewer bytes than asked once `attendus` (what the file's size still promises) are in ends the
// file: a journal whose size is known is read in one call.
qsizetype LireBloc(int fd, char* tampon, qsizetype taille, qint64 attendus)
{
    qsizetype lus = 0;
    while (lus < taille) {
        const ssize_t n = ::read(fd, tampon + lus, size_t(taille - lus));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        lus += n;
        if (lus < taille && lus >= attendus)
            break;
    }
    return lus;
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
                    QList<TQuestionJournal>* questions, TDecalage decalage = TDecalage::Local)
{
    TChamps champs;
    const qsizetype nombre = Decouper(SansRetourChariot(texte), champs);
    if (nombre != NbChamps) {
        if (raison)
            *raison = QStringLiteral("%1 champs au lieu de %2").arg(nombre).arg(NbChamps);
        return false;
    }
    if (!LireHorodatage(champs[0], seance.horodatage, decalage))
        return Echec(raison, QStringLiteral("date et heure illisibles"));
    if (!EstIdentifiant(champs[1]))
        return Echec(raison, QStringLiteral("nom du programme illisible"));
    seance.programme = champs[1];
    if (!EstIdentifiant(champs[2]))
        return Echec(raison, QStringLiteral("thème illisible"));
    seance.theme = champs[2];
    const bool lecture = EstLeMot(champs[3], ModeLire);
    if (!lecture && !EstLeMot(champs[3], ModeMarquer))
        return Echec(raison, QStringLiteral("mode inconnu (marquer ou lire)"));
    seance.lecture = lecture;
    const auto niveau = LireEntier(champs[4], NiveauMax);
    if (!niveau)
        return Echec(raison, QStringLiteral("niveau illisible"));
    seance.niveau = *niveau;
    const auto score = LireEntier(champs[5], ScoreMax);
    if (!score)
        return Echec(raison, QStringLiteral("score illisible (de 0 à 100)"));
    seance.score = *score;

    seance.erreurs = {};
    seance.barres = {};
    seance.essais = {};
    if (questions)
        questions->reserve(NbQuestionsJournal);
    for (int i = 0; i < NbQuestionsJournal; ++i) {
        if (QuestionVide(champs, i)) {
            for (int j = i + 1; j < NbQuestionsJournal; ++j)
                if (!QuestionVide(champs, j))
                    return EchecQuestion(raison, j, "remplie après une question vide");
            break;
        }
        TQuestionJournal question;
        if (!LireQuestion(champs, i, raison, questions ? &question : nullptr))
            return false;
        const TOctets erreurs =
            champs[ChampsEnTete + ChampsParQuestion * std::size_t(i) + ChampsParQuestion - 1];
        seance.erreurs[std::size_t(i)] = erreurs;
        seance.barres[std::size_t(i)] = BarresDe(erreurs);
        seance.essais[std::size_t(i)] =
            LireEntier(champs[ChampsEnTete + ChampsParQuestion * std::size_t(i) + 1], EssaisMax)
                .value_or(0);
        if (questions)
            questions->append(std::move(question));
    }
    return true;
}

// Whether the line would read back, by the same rules.
bool SeRelit(TOctets texte, QString* raison)
{
    TSeanceJournal seance;
    return AnalyserOctets(texte, raison, seance, nullptr, TDecalage::SansFuseau);
}

std::optional<TLigneJournal> AnalyserLigne(TOctets texte, QString* raison)
{
    TSeanceJournal seance;
    TLigneJournal ligne;
    if (!AnalyserOctets(texte, raison, seance, &ligne.questions))
        return std::nullopt;
    ligne.horodatage = seance.horodatage.DateHeure();
    ligne.programme = Interne(seance.programme);
    ligne.theme = Interne(seance.theme);
    ligne.lecture = seance.lecture;
    ligne.niveau = seance.niveau;
    ligne.score = seance.score;
    return ligne;
}

// The one-pass reading behind ResumerLigneJournal, from where each sort of byte of the line
// stands: it takes the fields by the rules above, so that what it accepts AnalyserOctets accepts,
// with the same values. It leaves to the rules a line it does not work out (longer than
// TSortesJournal::TailleMax, or with a field of errors longer than TSortesJournal::BitsMax).
class TLectureRapide
{
    static constexpr int Base = 10;

public:
    bool Lire(TOctets texte, TSeanceJournal& seance)
    {
        texte = SansRetourChariot(texte);
        // Field 0 starts the line; each other one starts after a ';'.
        if (!m_sortes.Calculer(texte) ||
            !m_sortes.ApresPointsVirgules(m_debuts.data() + 1, NbChamps - 1))
            return false;
        m_debuts[NbChamps] = texte.size() + 1;
        m_texte = texte;
        return LireEnTete(seance) && LireQuestions(seance);
    }

private:
    qsizetype debut(std::size_t champ) const { return m_debuts[champ]; }
    qsizetype longueur(std::size_t champ) const
    {
        return m_debuts[champ + 1] - 1 - m_debuts[champ];
    }
    TOctets champ(std::size_t champ) const { return m_texte.sliced(debut(champ), longueur(champ)); }

    // Whether the field's bytes, at most BitsMax, are all of `sorte`.
    bool toutDe(TSortesJournal::TSorte sorte, std::size_t champ) const
    {
        const qsizetype n = longueur(champ);
        return n <= TSortesJournal::BitsMax &&
               m_sortes.Bits(sorte, debut(champ), n) == TSortesJournal::Premiers(n);
    }

    // Program and theme names, as EstIdentifiant reads them.
    bool identifiant(std::size_t k) const
    {
        const qsizetype n = longueur(k);
        return n >= 1 && n <= LongueurIdentifiantMax && toutDe(TSortesJournal::LettreOuChiffre, k);
    }

    // The value of the `n` digits (1 to ChiffresEntierMax) from `debut`.
    int valeurDe(qsizetype debut, qsizetype n) const
    {
        // A level or a number of tries has one digit: no need to go through five.
        int valeur = m_sortes.Octet(debut) - '0';
        for (qsizetype i = 1; n > 1 && i < ChiffresEntierMax; ++i) {
            // Always the five steps, those past its digits leaving the value as it is: the
            // number of digits of a score varies from line to line.
            const int dedans = int(i < n);
            const int chiffre = m_sortes.Octet(debut + i) - '0';
            valeur = valeur * (1 + (Base - 1) * dedans) + chiffre * dedans;
        }
        return valeur;
    }

    // A whole number as LireEntier reads a field, its digits taken whatever their number.
    std::optional<int> entier(std::size_t k, int max) const
    {
        const qsizetype n = longueur(k);
        if (n < 1 || n > ChiffresEntierMax || !toutDe(TSortesJournal::Chiffre, k))
            return std::nullopt;
        const int valeur = valeurDe(debut(k), n);
        if (valeur > max)
            return std::nullopt;
        return valeur;
    }

    bool LireEnTete(TSeanceJournal& seance) const
    {
        if (!LireHorodatage(champ(0), seance.horodatage) || !identifiant(1) || !identifiant(2))
            return false;
        const TOctets mode = champ(3);
        const bool lecture = EstLeMot(mode, ModeLire);
        if (!lecture && !EstLeMot(mode, ModeMarquer))
            return false;
        const auto niveau = entier(4, NiveauMax);
        const auto score = entier(5, ScoreMax);
        if (!niveau || !score)
            return false;
        seance.programme = champ(1);
        seance.theme = champ(2);
        seance.lecture = lecture;
        seance.niveau = *niveau;
        seance.score = *score;
        return true;
    }

    // What QuestionsBienFormees leaves to each question reached: the lengths and values of its
    // tries and "passed" fields, and no more errors than tries.
    bool LireQuestion(std::size_t k, std::size_t index, TSeanceJournal& seance) const
    {
        const qsizetype chiffresEssais = longueur(k + 1);
        const qsizetype longueurErreurs = longueur(k + 3);
        const unsigned char passee = m_sortes.Octet(debut(k + 2));
        if (chiffresEssais < 1 || chiffresEssais > ChiffresEntierMax || longueur(k + 2) != 1 ||
            (passee != '0' && passee != '1') || longueurErreurs > TSortesJournal::BitsMax)
            return false;
        const int essais = valeurDe(debut(k + 1), chiffresEssais);
        const std::uint64_t barres =
            m_sortes.Bits(TSortesJournal::Barre, debut(k + 3), longueurErreurs);
        const int codes = TSortesJournal::Compter(barres) + int(longueurErreurs > 0);
        if (essais > EssaisMax || codes > essais)
            return false;
        seance.erreurs[index] = champ(k + 3);
        seance.barres[index] = barres;
        seance.essais[index] = essais;
        return true;
    }

    bool LireQuestions(TSeanceJournal& seance) const
    {
        seance.erreurs = {};
        seance.barres = {};
        seance.essais = {};
        const auto champDe = [](std::size_t question) {
            return ChampsEnTete + ChampsParQuestion * question;
        };
        std::size_t atteintes = 0;
        while (atteintes < NbQuestionsJournal && longueur(champDe(atteintes)) != 0)
            ++atteintes;
        // From the first question not reached, every field is empty: the rest of the line is its
        // ';' alone.
        const std::size_t suite = champDe(atteintes);
        if (atteintes < NbQuestionsJournal &&
            m_texte.size() - debut(suite) != qsizetype(NbChamps - 1 - suite))
            return false;
        if (atteintes == 0)
            return true;
        // The last field of errors is the only one that can end the line.
        if (!QuestionsBienFormees(m_sortes, debut(ChampsEnTete), debut(suite) - 1) ||
            m_texte.back() == '|')
            return false;
        for (std::size_t i = 0; i < atteintes; ++i)
            if (!LireQuestion(champDe(i), i, seance))
                return false;
        return true;
    }

    TSortesJournal m_sortes;
    TOctets m_texte;
    // Field k is from m_debuts[k] to the ';' before m_debuts[k + 1].
    std::array<qsizetype, NbChamps + 1> m_debuts{};
};

void NoterAbimee(TLectureJournal& lecture, qint64 numero, const QString& raison)
{
    ++lecture.nbAbimees;
    if (lecture.abimees.size() < AbimeesGardees)
        lecture.abimees.append({numero, raison});
}

// Reads the journal open on `fd` a block at a time and gives every line after the header to
// `analyser`, which returns false for a damaged one, with a reason when it is given somewhere to
// put it; the header and the damaged lines go to `lecture`. A line is kept whole in memory only
// when it runs across two blocks, and then only up to LongueurMaxLigneJournal bytes. `taille` is
// the file's size when the reading starts. Returns false on a read error.
template <typename TAnalyse>
bool ParcourirLignes(int fd, qint64 taille, TLectureJournal& lecture, TAnalyse&& analyser)
{
    // A small journal, the usual one, takes no more than its size (and a byte to see its end).
    QByteArray bloc(qsizetype(std::min<qint64>(TailleBlocJournal, taille + 1)), Qt::Uninitialized);
    // The start of a line that the end of a block cut.
    QByteArray entamee;
    bool tropLongue = false;
    qint64 numero = 1;
    QString raison;
    const auto traiter = [&](TOctets ligne) {
        // Past the damaged lines kept, no reason is built.
        QString* const pourquoi = lecture.abimees.size() < AbimeesGardees ? &raison : nullptr;
        bool lue = false;
        if (tropLongue)
            raison = QStringLiteral("ligne trop longue (plus de %1 octets)")
                         .arg(LongueurMaxLigneJournal);
        else if (numero == 1) {
            lue = SansRetourChariot(ligne) == TOctets(EnTeteJournal);
            raison = QStringLiteral("en-tête du journal attendu");
        } else
            lue = analyser(ligne, pourquoi);
        if (!lue)
            NoterAbimee(lecture, numero, raison);
        ++numero;
    };
    qint64 attendus = taille;
    for (bool premier = true;; premier = false) {
        const qsizetype lus = LireBloc(fd, bloc.data(), bloc.size(), attendus);
        if (lus < 0)
            return false;
        attendus -= lus;
        TOctets reste(bloc.constData(), lus);
        if (premier && reste.startsWith(MarqueUtf8))
            reste = reste.sliced(MarqueUtf8.size());
        for (;;) {
            const auto* const saut = static_cast<const char*>(
                std::memchr(reste.data(), '\n', std::size_t(reste.size())));
            const qsizetype fin = saut ? saut - reste.data() : -1;
            const TOctets morceau = fin < 0 ? reste : reste.first(fin);
            if (!tropLongue && entamee.size() + morceau.size() > LongueurMaxLigneJournal) {
                tropLongue = true;
                entamee.clear();
            } else if (!tropLongue && (fin < 0 || !entamee.isEmpty())) {
                entamee.append(morceau);
            }
            if (fin < 0)
                break;
            traiter(entamee.isEmpty() ? morceau : TOctets(entamee));
            entamee.clear();
            tropLongue = false;
            reste = reste.sliced(fin + 1);
        }
        if (lus < bloc.size())
            break;
    }
    if (!entamee.isEmpty() || tropLongue)
        traiter(entamee);
    return true;
}

// Opens the journal and reads it under a shared lock, each line after the header going to
// `analyser` (see ParcourirLignes).
template <typename TAnalyse> TLectureJournal LireLignes(const QString& chemin, TAnalyse&& analyser)
{
    TLectureJournal lecture;
    int erreur = 0;
    const TDescripteur descripteur = OuvrirSansRegarder(chemin, erreur);
    const QString pasOrdinaire = QStringLiteral("ce n'est pas un fichier ordinaire");
    if (!descripteur.EstOuvert()) {
        // No journal, or one gone since it was listed: the pupil has no journal.
        if (erreur == ENOENT)
            return lecture;
        TracerEchec(traceScores, "open", chemin, erreur);
        return Illisible(erreur == 0 ? pasOrdinaire : RaisonSysteme(erreur));
    }
    try {
        TVerrouFichier verrou(descripteur.Fd(), chemin, TVerrouFichier::TSurOrdinaire{});
        // The kind and the size are looked at once, under the lock.
        struct stat etat = {};
        const bool vu = !verrou.EstRefuse() && ::fstat(descripteur.Fd(), &etat) == 0;
        if (verrou.EstRefuse() || (vu && !S_ISREG(etat.st_mode))) {
            TracerEchec(traceScores, "open", chemin, 0);
            return Illisible(pasOrdinaire);
        }
        verrou.LaisserALaFermeture();
        lecture.etatFichier = EtatDe(etat);
        if (!vu || !ParcourirLignes(descripteur.Fd(), etat.st_size, lecture, analyser)) {
            const int erreur = errno;
            TracerEchec(traceScores, "read", chemin, erreur);
            return Illisible(QStringLiteral("erreur de lecture (%1)").arg(RaisonSysteme(erreur)));
        }
    } catch (const ErreurFichier& erreur) {
        TracerEchec(traceScores, "lock", chemin, 0);
        return Illisible(erreur.Message());
    }
    lecture.etat = TLectureJournal::TEtat::Lu;
    return lecture;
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

bool ResumerLigneJournal(QByteArrayView texte, TSeanceJournal& seance)
{
    TLectureRapide lecture;
    return lecture.Lire(texte, seance) || AnalyserOctets(texte, nullptr, seance, nullptr);
}

QString CheminJournal(const QString& dossier, const QString& code)
{
    return EntreeEleve(dossier, CodeCoupe(code), QLatin1String(ExtensionJournal));
}

namespace {
// The journal's names beside the score file `fichierScores` of `code`, in the order they are
// looked for: the score file's own spelling first, where a new journal goes.
QStringList NomsDuJournal(const QString& fichierScores, const QString& code)
{
    const QString extension = QLatin1String(ExtensionJournal);
    const qsizetype longueurExtension = qsizetype(std::size(ExtensionScores)) - 1;
    const QString dossier = fichierScores.left(fichierScores.lastIndexOf(QLatin1Char('/')) + 1);
    const QString capitale = code.left(1).toUpper() + code.mid(1).toLower();
    QStringList noms = {fichierScores.mid(dossier.size()).chopped(longueurExtension) + extension};
    noms << NomsUsuels(code, extension) << capitale + extension << capitale + extension.toUpper();
    noms.removeDuplicates();
    for (QString& nom : noms)
        nom.prepend(dossier);
    return noms;
}
} // namespace

QString JournalParSonNom(const QString& fichierScores, const QString& code)
{
    for (const QString& chemin : NomsDuJournal(fichierScores, code))
        if (EstFichierOrdinaire(chemin))
            return chemin;
    return {};
}

namespace {
enum class TAjout
{
    Ecrit,
    // The journal was moved or replaced while we waited for its lock: look for it again.
    Deplace,
    // The pupil's score file is gone (archived, merged into another): nothing is written.
    SansFiche,
};

// The score file beside which the journal goes, as the caller found it.
struct TFicheDuJournal
{
    QString dossier;
    QString chemin;
    // Written by the caller and still under its exclusive lock: this account may write it, and
    // no teacher's archive or merge, which takes that lock first, can move the pupil meanwhile.
    bool sousVerrou = false;
};

// Looks at the journal's name under the lock, in place of the open file (`etat`, as it was
// opened): the same file, whose size as the server has it `etat` then receives, or nothing when
// the journal was moved or replaced while we waited (the teacher archived or merged the pupil).
bool toujoursANomSousVerrou(const QString& chemin, struct stat& etat)
{
    qint64 taille = 0;
    if (!EstToujoursLeFichier({etat.st_dev, etat.st_ino}, chemin, taille))
        return false;
    etat.st_size = off_t(taille);
    return true;
}

// An empty journal (one we may have just created) beside a score file that is gone holds
// nothing: it is removed again, so that no journal is left without its pupil. A journal with
// lines is moved with its score file, never without it: its name alone tells.
bool estSansFiche(const QString& dossier, const QString& code8, const QString& chemin,
                  const struct stat& etat)
{
    if (etat.st_size != 0 || !EntreeEleve(dossier, code8, QLatin1String(ExtensionScores)).isEmpty())
        return false;
    if (::unlink(QFile::encodeName(chemin).constData()) != 0)
        TracerEchec(traceScores, "unlink an empty journal without its score file", chemin, errno);
    return true;
}

// Whether an open that failed with `erreur` found no journal at that name: no entry, a link, a
// folder.
bool PasDeJournal(int erreur)
{
    return erreur == ENOENT || erreur == ELOOP || erreur == EISDIR;
}

// The journal found and open for appending, under its lock folder.
struct TJournalOuvert
{
    QString chemin;
    std::unique_ptr<TVerrouDossier> dossierVerrou;
    TDescripteur fd;
    // The errno of the open that failed.
    int erreur = 0;
    // Made here under its lock folder: empty, and nobody else's yet.
    bool cree = false;
    struct stat etat = {};
};

// Opens the journal at `chemin` under its lock folder, taken first.
void OuvrirSousDossierVerrou(TJournalOuvert& journal, const QString& chemin)
{
    journal.dossierVerrou.reset();
    journal.chemin = chemin;
    // Taken before the journal is opened, even where there is none yet, as a teacher's merge
    // takes it: no program creates or moves the journal while we hold it.
    journal.dossierVerrou =
        std::make_unique<TVerrouDossier>(chemin, TVerrouFichier::attenteParDefaut);
    journal.fd = TDescripteur(OuvrirJournal(chemin));
    journal.erreur = journal.fd.EstOuvert() ? 0 : errno;
}

// The journal beside the score file, by name alone: a recording never lists the folder, which
// costs a share dearly. The open itself looks for the score file's own spelling; the others are
// looked at only when it has none; a journal is created only when no spelling has one. Nothing
// when `journal` is to be written (or could not be opened: see its erreur), else the outcome.
std::optional<TAjout> TrouverJournal(const TFicheDuJournal& fiche, const QString& code8,
                                     TJournalOuvert& journal)
{
    const QStringList noms = NomsDuJournal(fiche.chemin, code8);
    OuvrirSousDossierVerrou(journal, noms.first());
    if (journal.fd.EstOuvert() || !PasDeJournal(journal.erreur))
        return std::nullopt;
    for (qsizetype i = 1; i < noms.size(); ++i) {
        if (!EstFichierOrdinaire(noms[i]))
            continue;
        OuvrirSousDossierVerrou(journal, noms[i]);
        if (journal.fd.EstOuvert() || !PasDeJournal(journal.erreur))
            return std::nullopt;
        return TAjout::Deplace;
    }
    if (journal.erreur != ENOENT)
        return std::nullopt;
    // A score file this account may not write is none of its own: no journal is created beside
    // it. A journal already there is checked by its own opening for writing.
    if (!fiche.sousVerrou && !OuvrirFichierOrdinaire(fiche.chemin, TLiens::Refuses).EstOuvert())
        return TAjout::SansFiche;
    journal.fd = TDescripteur(CreerAvecModeDuDossier(
        journal.chemin, fiche.dossier, O_RDWR | O_APPEND | O_CLOEXEC | O_NOCTTY, journal.etat));
    journal.erreur = journal.fd.EstOuvert() ? 0 : errno;
    journal.cree = journal.fd.EstOuvert();
    // Another program made it meanwhile, without our lock folder: it is looked for again.
    if (journal.erreur == EEXIST)
        return TAjout::Deplace;
    return std::nullopt;
}

TAjout ajouterUneFois(const TFicheDuJournal& fiche, const QString& code8, const QByteArray& texte)
{
    QString raison;
    if (!SeRelit(texte, &raison))
        EchouerJournal(NomsDuJournal(fiche.chemin, code8).first(),
                       QStringLiteral("ligne incorrecte, %1").arg(raison));
    if (texte.size() > LongueurMaxLigneJournal)
        EchouerJournal(NomsDuJournal(fiche.chemin, code8).first(),
                       QStringLiteral("ligne incorrecte, trop longue"));

    TJournalOuvert journal;
    if (const std::optional<TAjout> issue = TrouverJournal(fiche, code8, journal))
        return *issue;
    const QString& chemin = journal.chemin;
    if (!journal.fd.EstOuvert())
        EchouerSysteme("open", chemin, journal.erreur);
    const int fd = journal.fd.Fd();
    struct stat& etat = journal.etat;
    if (!journal.cree && !DesigneUnFichierOrdinaire(fd, etat)) {
        TracerEchec(traceScores, "open (not a regular file)", chemin, 0);
        EchouerJournal(chemin, QStringLiteral("ce n'est pas un fichier ordinaire"));
    }
    TVerrouFichier verrou(fd, chemin, std::move(journal.dossierVerrou));
    // A journal made under its own lock folder is as we made it. Any other is looked at under
    // the lock: another program may have just created or moved it.
    if ((!journal.cree || !verrou.TientDossierVerrou()) && !toujoursANomSousVerrou(chemin, etat))
        return TAjout::Deplace;
    if (!fiche.sousVerrou && estSansFiche(fiche.dossier, code8, chemin, etat))
        return TAjout::SansFiche;
    QByteArray octets;
    if (etat.st_size == 0)
        octets = QByteArray(EnTeteJournal) + '\n';
    else if (!FinitParFinDeLigne(fd, etat.st_size))
        octets = "\n"; // keeps the new line apart from one left unfinished
    octets += texte + '\n';
    if (!EcrireTout(fd, octets)) {
        const int erreur = errno;
        // Readers and the next append must not meet half a line: what was written goes.
        if (::ftruncate(fd, etat.st_size) != 0)
            TracerEchec(traceScores, "truncate after a failed write", chemin, errno);
        EchouerSysteme("write", chemin, erreur);
    }
    // The fcntl lock goes with the close, the lock folder once the line is on the server.
    const std::unique_ptr<TVerrouDossier> dossierVerrou = verrou.ConfierALaFermeture();
    if (!journal.fd.Fermer())
        EchouerSysteme("close", chemin, errno);
    return TAjout::Ecrit;
}

// A journal moved away while we waited is looked for again, this many times at most.
constexpr int essaisAjout = 3;

// Appends beside the score file `trouver` gives, looked for again when the journal moved.
bool Ajouter(const std::function<TFicheDuJournal()>& trouver, const QString& code8,
             const QByteArray& texte)
{
    for (int essai = 0; essai < essaisAjout; ++essai) {
        const TFicheDuJournal fiche = trouver();
        if (fiche.chemin.isEmpty())
            return false;
        switch (ajouterUneFois(fiche, code8, texte)) {
        case TAjout::Ecrit:
            return true;
        case TAjout::SansFiche:
            return false;
        case TAjout::Deplace:
            break;
        }
    }
    return false;
}
} // namespace

bool AjouterAuJournal(const QString& dossier, const QString& code, const TLigneJournal& ligne)
{
    const QString code8 = CodeCoupe(code);
    return Ajouter(
        [&] {
            return TFicheDuJournal{
                dossier, EntreeEleve(dossier, code8, QLatin1String(ExtensionScores)), false};
        },
        code8, FormaterLigneJournal(ligne).toUtf8());
}

TEnregistrementPartie EnregistrerNoteEtJournal(const QString& dossier, const QString& code,
                                               TLigneScore& ligne, quint16 note, TFicheEleve& fiche,
                                               const TLigneJournal& journal, QString* erreurJournal)
{
    const QString code8 = CodeCoupe(code);
    const QByteArray texte = FormaterLigneJournal(journal).toUtf8();
    TEnregistrementPartie issue;
    issue.scoreEnregistre =
        EnregistrerNote(dossier, code8, ligne, note, fiche, [&](const QString& fichierScores) {
            try {
                issue.journalEcrit = Ajouter(
                    [&] {
                        return TFicheDuJournal{dossier, fichierScores, true};
                    },
                    code8, texte);
            } catch (const ErreurFichier& erreur) {
                if (erreurJournal)
                    *erreurJournal = erreur.Message();
            }
        });
    return issue;
}

TLectureJournal LireJournal(const QString& chemin)
{
    QList<TLigneJournal> lignes;
    TLectureJournal lecture = LireLignes(chemin, [&lignes](TOctets ligne, QString* raison) {
        auto lue = AnalyserLigne(ligne, raison);
        if (lue)
            lignes.append(std::move(*lue));
        return lue.has_value();
    });
    if (lecture.etat == TLectureJournal::TEtat::Lu)
        lecture.lignes = std::move(lignes);
    return lecture;
}

TLectureJournal ParcourirJournal(const QString& chemin,
                                 const std::function<void(const TSeanceJournal&)>& parSeance)
{
    TSeanceJournal seance;
    TLectureRapide rapide;
    return LireLignes(chemin, [&](TOctets ligne, QString* raison) {
        // The rules have the last word on a line the fast reading refuses, and say why.
        if (!rapide.Lire(ligne, seance) && !AnalyserOctets(ligne, raison, seance, nullptr))
            return false;
        parSeance(seance);
        return true;
    });
}
