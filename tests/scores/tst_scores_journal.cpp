// SPDX-License-Identifier: GPL-3.0-or-later
#include "LimiteTaille.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <random>
#include <scores/store/ErreurFichier.h>
#include <scores/store/FichierJournal.h>
#include <scores/store/FichierScores.h>
#include <scores/store/QuestionsJournal.h>
#include <scores/store/SortesJournal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

Q_DECLARE_METATYPE(TLigneJournal)
Q_DECLARE_METATYPE(TSortesJournal::TJeu)

namespace {

const QByteArray EnTete = QByteArray(EnTeteJournal) + '\n';
// 53 bytes: a registered pupil without any score line.
const QByteArray FicheVide(53, '\0');

TQuestionJournal Question(double x, double y, int essais, bool passee = false,
                          const QStringList& erreurs = {})
{
    return {x, y, essais, passee, erreurs};
}

TLigneJournal Ligne(const QString& theme, bool lecture, int niveau, int score,
                    const QList<TQuestionJournal>& questions)
{
    TLigneJournal ligne;
    ligne.horodatage = QDateTime(QDate(2026, 12, 24), QTime(16, 40, 0));
    ligne.theme = theme;
    ligne.lecture = lecture;
    ligne.niveau = niveau;
    ligne.score = score;
    ligne.questions = questions;
    return ligne;
}

TLigneJournal LigneMarquage()
{
    return Ligne(QStringLiteral("CARTI4"), false, 4, 80,
                 {Question(2.5, -6, 1), Question(-0.5, 3, 2, false, {QStringLiteral("signe_x")}),
                  Question(0, 0, 1), Question(6.5, -5.5, 1), Question(1, 2, 1)});
}

const QString TexteMarquage =
    QStringLiteral("2026-12-24T16:40:00;CARTILO;CARTI4;marquer;4;80;2.5 -6;1;0;;-0.5 3;2;0;"
                   "signe_x;0 0;1;0;;6.5 -5.5;1;0;;1 2;1;0;");

// A valid line of `longueur` bytes: TexteMarquage with its code of a kind of error stretched.
QByteArray LigneDeLongueur(qsizetype longueur)
{
    const QByteArray code("signe_x");
    QByteArray ligne = TexteMarquage.toUtf8();
    const qsizetype position = ligne.indexOf(code);
    return ligne.replace(position, code.size(),
                         QByteArray(longueur - ligne.size() + code.size(), 'a'));
}

// Valid lines that put their fields on either side of every 8-, 16- and 64-byte boundary, and
// one that runs past what the summary works out by itself.
QList<QByteArray> LignesValides()
{
    const QByteArray bon = TexteMarquage.toUtf8();
    return {
        bon,
        bon + '\r',
        QByteArray("2026-01-02T03:04:05;CARTILO;CARTI2Lu;lire;2;100;-12.5 13;3;1;demi|inversion;"
                   "1 -1;2;0;une_coordonnee;;;;;;;;;;;"),
        LigneDeLongueur(255),
        LigneDeLongueur(300),
    };
}

// Those lines with any one byte changed, taken out or doubled, with a NUL and the first byte of a
// two-byte character among the bytes put in.
QList<QByteArray> LignesChangees()
{
    static const char octets[] = "0159;|-. _aAzZ:T\r\n\0\xc3";
    const QByteArray remplacants(octets, qsizetype(sizeof octets) - 1);
    QList<QByteArray> changees;
    for (const QByteArray& ligne : LignesValides()) {
        for (qsizetype i = 0; i < ligne.size(); ++i) {
            changees << QByteArray(ligne).remove(i, 1) << QByteArray(ligne).insert(i, ligne[i]);
            for (const char c : remplacants)
                if (c != ligne[i])
                    changees << QByteArray(ligne).replace(i, 1, QByteArray(1, c));
        }
    }
    return changees;
}

// The valid run number `i` of a long journal: its score tells which it is.
QByteArray Run(int i)
{
    return QStringLiteral(
               "2026-12-24T16:40:00;CARTILO;CARTI%1;marquer;%1;%2;2.5 -6;1;0;;;;;;;;;;;;;;;;;")
               .arg(1 + i % 4)
               .arg(i % 101)
               .toUtf8() +
           '\n';
}

} // namespace

class TestJournal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void header();
    void formatThenRead_data();
    void formatThenRead();
    void localTimeAcrossOffsetChanges_data();
    void localTimeAcrossOffsetChanges();
    void damagedLine_data();
    void damagedLine();
    void summaryReadsAsTheRules_data();
    void summaryReadsAsTheRules();
    void dateAndTimeReadAsTheCalendarSays_data();
    void dateAndTimeReadAsTheCalendarSays();
    void summaryReadsAsTheRulesAfterAnyOneByteChange();
    void everyInstructionSetFindsTheSameSorts_data();
    void everyInstructionSetFindsTheSameSorts();
    void everyInstructionSetChecksTheQuestionsAlike_data();
    void everyInstructionSetChecksTheQuestionsAlike();
    void summaryOfAFileReadsAsTheRules();
    void summaryOfAFileKeepsEachLinesOffset();
    void appendCreatesTheJournalWithItsHeader();
    void appendWithoutScoreFileWritesNothing();
    void appendFollowsTheScoreFileSpelling_data();
    void appendFollowsTheScoreFileSpelling();
    void appendStartsAfterAnUnfinishedLine();
    void appendRefusesWhatIsNotARegularFile_data();
    void appendRefusesWhatIsNotARegularFile();
    void appendOnAFullDiskLandsWholeOrNotAtAll_data();
    void appendOnAFullDiskLandsWholeOrNotAtAll();
    void appendRefusesALineTooLongToReadBack();
    void failedOperationsAreLoggedWhenAsked();
    void appendWaitsForAnotherProgramsLock();
    void appendToAJournalThatCannotBeRead();
    void readSkipsAndReportsDamagedLines();
    void readFile_data();
    void readFile();
    void readLinesAcrossBlocks_data();
    void readLinesAcrossBlocks();
    void readAJournalOfAnySize();
    void readNamesTheFirstDamagedLinesAndCountsTheRest();
    void readRefusesWhatIsNotARegularFile_data();
    void readRefusesWhatIsNotARegularFile();
    void readersPassOverALockedFifoAtOnce();

private:
    QString dossier() const { return m_racine->filePath(QStringLiteral("scores")); }
    QString chemin(const QString& nom) const { return QDir(dossier()).filePath(nom); }
    void ecrire(const QString& nom, const QByteArray& octets) const;
    QByteArray lire(const QString& nom) const;
    // Makes a link, a FIFO or a folder named `nom`.
    void poserNonOrdinaire(const QString& sorte, const QString& nom) const;

    std::unique_ptr<QTemporaryDir> m_racine;
};

void TestJournal::init()
{
    m_racine = std::make_unique<QTemporaryDir>();
    QVERIFY(m_racine->isValid());
    QVERIFY(QDir(m_racine->path()).mkdir(QStringLiteral("scores")));
}

void TestJournal::ecrire(const QString& nom, const QByteArray& octets) const
{
    QFile fichier(chemin(nom));
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    QCOMPARE(fichier.write(octets), octets.size());
}

QByteArray TestJournal::lire(const QString& nom) const
{
    QFile fichier(chemin(nom));
    if (!fichier.open(QIODevice::ReadOnly))
        return {};
    return fichier.readAll();
}

void TestJournal::poserNonOrdinaire(const QString& sorte, const QString& nom) const
{
    const QByteArray cheminNom = QFile::encodeName(chemin(nom));
    if (sorte == QLatin1String("link")) {
        ecrire(QStringLiteral("cible.txt"), "ailleurs\n");
        QVERIFY(QFile::link(chemin(QStringLiteral("cible.txt")), chemin(nom)));
    } else if (sorte == QLatin1String("dangling link")) {
        QVERIFY(QFile::link(chemin(QStringLiteral("absent.txt")), chemin(nom)));
    } else if (sorte == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(cheminNom.constData(), 0600), 0);
    } else {
        QVERIFY(QDir(dossier()).mkdir(nom));
    }
}

void TestJournal::header()
{
    const QStringList champs = QString::fromLatin1(EnTeteJournal).split(QLatin1Char(';'));
    QCOMPARE(champs.size(), 26);
    QCOMPARE(champs.mid(0, 7), QStringList({"horodatage", "programme", "theme", "mode", "niveau",
                                            "score", "q1_cible"}));
    QCOMPARE(champs.last(), QStringLiteral("q5_erreurs"));
}

void TestJournal::formatThenRead_data()
{
    QTest::addColumn<TLigneJournal>("ligne");
    QTest::addColumn<QString>("texte");

    QTest::newRow("marking, five questions") << LigneMarquage() << TexteMarquage;
    QTest::newRow("reading, a skip and kinds of error")
        << Ligne(QStringLiteral("CARTI2Lu"), true, 2, 16,
                 {Question(3, 0.5, 6, true,
                           {"inversion", "ecriture", "demi", "demi", "autre", "unite"}),
                  Question(4.5, 6, 2, false, {"inversion"})})
        << QStringLiteral("2026-12-24T16:40:00;CARTILO;CARTI2Lu;lire;2;16;3 0.5;6;1;"
                          "inversion|ecriture|demi|demi|autre|unite;4.5 6;2;0;inversion;"
                          ";;;;;;;;;;;");
    // Quit during the third question: it was reached, with no answer yet.
    QTest::newRow("quit at the third question")
        << Ligne(QStringLiteral("CARTI3"), false, 3, 40,
                 {Question(-6, 6, 1), Question(0, -1, 1), Question(5, 5, 0)})
        << QStringLiteral("2026-12-24T16:40:00;CARTILO;CARTI3;marquer;3;40;-6 6;1;0;;0 -1;1;0;;"
                          "5 5;0;0;;;;;;;;;");
    // A level given on the command line outside 1..4 is recorded as the score line is.
    QTest::newRow("level 0") << Ligne(QStringLiteral("CARTI0"), false, 0, 100,
                                      {Question(0, 0, 1), Question(0, 0, 1), Question(0, 0, 1),
                                       Question(0, 0, 1), Question(0, 0, 1)})
                             << QStringLiteral("2026-12-24T16:40:00;CARTILO;CARTI0;marquer;0;100;"
                                               "0 0;1;0;;0 0;1;0;;0 0;1;0;;0 0;1;0;;0 0;1;0;");
}

void TestJournal::formatThenRead()
{
    QFETCH(TLigneJournal, ligne);
    QFETCH(QString, texte);

    QCOMPARE(FormaterLigneJournal(ligne), texte);
    QString raison;
    const auto lue = AnalyserLigneJournal(texte, &raison);
    QVERIFY2(lue, qPrintable(raison));
    QCOMPARE(*lue, ligne);
    // A line that went through a Windows editor still reads.
    QVERIFY(AnalyserLigneJournal(texte + QLatin1Char('\r')));
}

// The time read is the local time written, on ordinary days and on the days the clocks change.
void TestJournal::localTimeAcrossOffsetChanges_data()
{
    QTest::addColumn<QString>("horodatage");
    QTest::newRow("winter") << "2025-01-15T09:05:00";
    QTest::newRow("summer") << "2025-07-15T14:30:59";
    QTest::newRow("spring change, before") << "2025-03-30T01:59:59";
    QTest::newRow("spring change, after") << "2025-03-30T03:00:00";
    QTest::newRow("autumn change, after") << "2025-10-26T15:00:00";
    QTest::newRow("autumn change, before") << "2025-10-26T00:30:00";
    QTest::newRow("a leap day") << "2024-02-29T23:59:59";
    // The clocks skip from 2:00 to 3:00: a time never written, still read as it stands.
    QTest::newRow("skipped hour") << "2025-03-30T02:30:00";
    // Days are remembered by slots of a table that wraps around: this summer day takes the slot of
    // the winter one above.
    QTest::newRow("winter's slot, in summer") << "2036-04-03T10:00:00";
}

void TestJournal::localTimeAcrossOffsetChanges()
{
    QFETCH(QString, horodatage);
    const QByteArray avant = qgetenv("TZ");
    qputenv("TZ", "Europe/Paris");
    ::tzset();
    const QString texte = horodatage + TexteMarquage.mid(horodatage.size());
    const auto ligne = AnalyserLigneJournal(texte);
    // Asked now: a local time may look its offset up only when asked.
    const qint64 attendu = QDateTime::fromString(horodatage, Qt::ISODate).toMSecsSinceEpoch();
    if (avant.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", avant);
    ::tzset();
    QVERIFY(ligne);
    QCOMPARE(ligne->horodatage.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")), horodatage);
    QCOMPARE(ligne->horodatage.toMSecsSinceEpoch(), attendu);
    QCOMPARE(FormaterLigneJournal(*ligne), texte);
}

void TestJournal::damagedLine_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("raison");

    const QString bon = TexteMarquage;
    auto avec = [&bon](int champ, const QString& valeur) {
        QStringList champs = bon.split(QLatin1Char(';'));
        champs[champ] = valeur;
        return champs.join(QLatin1Char(';'));
    };
    QTest::newRow("empty") << QString() << "1 champs au lieu de 26";
    QTest::newRow("cut short") << bon.left(60) << "champs au lieu de 26";
    QTest::newRow("one field more") << bon + ";"
                                    << "27 champs au lieu de 26";
    QTest::newRow("the header") << QString::fromLatin1(EnTeteJournal) << "date et heure";
    QTest::newRow("date with a zone") << avec(0, "2026-12-24T16:40:00Z") << "date et heure";
    QTest::newRow("month 13") << avec(0, "2026-13-24T16:40:00") << "date et heure";
    QTest::newRow("hour 24") << avec(0, "2026-12-24T24:00:00") << "date et heure";
    QTest::newRow("no program") << avec(1, "") << "programme";
    QTest::newRow("theme too long") << avec(2, "CARTI2LuX") << "thème";
    QTest::newRow("theme with a space") << avec(2, "CARTI 2") << "thème";
    QTest::newRow("mode in capitals") << avec(3, "Marquer") << "mode";
    QTest::newRow("level not a number") << avec(4, "deux") << "niveau";
    QTest::newRow("level negative") << avec(4, "-2") << "niveau";
    QTest::newRow("score 101") << avec(5, "101") << "score";
    QTest::newRow("score with spaces") << avec(5, " 80") << "score";
    QTest::newRow("target with a comma") << avec(6, "2,5 -6") << "question 1 : cible";
    QTest::newRow("target one number") << avec(6, "2.5") << "question 1 : cible";
    QTest::newRow("target two spaces") << avec(6, "2.5  -6") << "question 1 : cible";
    QTest::newRow("target not finite") << avec(6, "inf -6") << "question 1 : cible";
    QTest::newRow("target of seven digits") << avec(6, "1234567 0") << "question 1 : cible";
    QTest::newRow("target of forty digits")
        << avec(6, QString(40, QLatin1Char('9')) + " 0." + QString(40, QLatin1Char('9')))
        << "question 1 : cible";
    QTest::newRow("target without decimals") << avec(6, "2. -6") << "question 1 : cible";
    QTest::newRow("tries negative") << avec(7, "-1") << "question 1 : nombre d'essais";
    QTest::newRow("skipped 2") << avec(8, "2") << "question 1 : « passée »";
    QTest::newRow("empty kind") << avec(13, "signe_x||unite") << "question 2 : erreurs";
    QTest::newRow("kind in capitals") << avec(13, "SIGNE_X") << "question 2 : erreurs";
    QTest::newRow("more errors than tries")
        << avec(13, "signe_x|unite|demi") << "question 2 : plus d'erreurs que d'essais";
    QTest::newRow("question half empty") << avec(15, "") << "question 3 : nombre d'essais";
    QStringList sansDeuxieme = bon.split(QLatin1Char(';'));
    for (int champ = 10; champ < 14; ++champ)
        sansDeuxieme[champ].clear();
    QTest::newRow("question after an empty one")
        << sansDeuxieme.join(QLatin1Char(';')) << "question 3 : remplie après une question vide";
    QTest::newRow("not UTF-8") << QString::fromUtf8("\xff\xfe;x") << "champs";
}

void TestJournal::damagedLine()
{
    QFETCH(QString, texte);
    QFETCH(QString, raison);

    QString pourquoi;
    QVERIFY(!AnalyserLigneJournal(texte, &pourquoi));
    QVERIFY2(pourquoi.contains(raison), qPrintable(pourquoi));
    // The reason is optional.
    QVERIFY(!AnalyserLigneJournal(texte));
}

// The one-pass reading of the overview accepts the lines the rules accept, with the same values.
void TestJournal::summaryReadsAsTheRules_data()
{
    QTest::addColumn<QByteArray>("texte");

    const QByteArray bon = TexteMarquage.toUtf8();
    auto avec = [&bon](int champ, const QByteArray& valeur) {
        QList<QByteArray> champs = bon.split(';');
        champs[champ] = valeur;
        return champs.join(';');
    };
    auto sansQuestions = [&bon](int depuis) {
        QList<QByteArray> champs = bon.split(';');
        for (int champ = 6 + 4 * depuis; champ < champs.size(); ++champ)
            champs[champ].clear();
        return champs.join(';');
    };
    QTest::newRow("valid") << bon;
    QTest::newRow("CRLF") << bon + '\r';
    QTest::newRow("two CR") << bon + "\r\r";
    QTest::newRow("CR inside") << avec(5, "8\r0");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut in the date") << bon.left(10);
    QTest::newRow("cut after the date") << bon.left(19);
    QTest::newRow("cut after a field") << bon.left(bon.indexOf(";0 0;") + 1);
    QTest::newRow("one field more") << bon + ';';
    QTest::newRow("one field less") << bon.left(bon.lastIndexOf(';'));
    QTest::newRow("the header") << QByteArray(EnTeteJournal);
    QTest::newRow("date with a zone") << avec(0, "2026-12-24T16:40:00Z");
    QTest::newRow("date with a space") << avec(0, "2026-12-24 16:40:00");
    QTest::newRow("date short") << avec(0, "2026-12-24T16:40:0");
    QTest::newRow("date with a sign") << avec(0, "+026-12-24T16:40:00");
    QTest::newRow("year 0") << avec(0, "0000-01-01T00:00:00");
    QTest::newRow("year 1") << avec(0, "0001-01-01T00:00:00");
    QTest::newRow("year 9999") << avec(0, "9999-12-31T23:59:59");
    QTest::newRow("month 0") << avec(0, "2026-00-24T16:40:00");
    QTest::newRow("month 13") << avec(0, "2026-13-24T16:40:00");
    QTest::newRow("day 0") << avec(0, "2026-12-00T16:40:00");
    QTest::newRow("31 April") << avec(0, "2026-04-31T16:40:00");
    QTest::newRow("29 February of a leap year") << avec(0, "2024-02-29T16:40:00");
    QTest::newRow("29 February of 2000") << avec(0, "2000-02-29T16:40:00");
    QTest::newRow("29 February of 1900") << avec(0, "1900-02-29T16:40:00");
    QTest::newRow("29 February of 2025") << avec(0, "2025-02-29T16:40:00");
    QTest::newRow("hour 24") << avec(0, "2026-12-24T24:00:00");
    QTest::newRow("minute 60") << avec(0, "2026-12-24T16:60:00");
    QTest::newRow("second 60") << avec(0, "2026-12-24T16:40:60");
    QTest::newRow("last second") << avec(0, "2026-12-31T23:59:59");
    QTest::newRow("no program") << avec(1, "");
    QTest::newRow("program of 8") << avec(1, "CARTILO8");
    QTest::newRow("program of 9") << avec(1, "CARTILO89");
    QTest::newRow("other program") << avec(1, "GEOMIX");
    QTest::newRow("theme too long") << avec(2, "CARTI2LuX");
    QTest::newRow("theme with a space") << avec(2, "CARTI 2");
    QTest::newRow("theme with an accent") << avec(2, "CART\xc3\x89");
    QTest::newRow("reading mode") << avec(3, "lire");
    QTest::newRow("mode in capitals") << avec(3, "Marquer");
    QTest::newRow("mode longer") << avec(3, "marquerr");
    QTest::newRow("mode shorter") << avec(3, "lir");
    QTest::newRow("level empty") << avec(4, "");
    QTest::newRow("level 32767") << avec(4, "32767");
    QTest::newRow("level 32768") << avec(4, "32768");
    QTest::newRow("level of 5 digits") << avec(4, "00004");
    QTest::newRow("level of 6 digits") << avec(4, "000004");
    QTest::newRow("level negative") << avec(4, "-2");
    QTest::newRow("score 100") << avec(5, "100");
    QTest::newRow("score 101") << avec(5, "101");
    QTest::newRow("score with spaces") << avec(5, " 80");
    QTest::newRow("score 99999999999") << avec(5, "99999999999");
    QTest::newRow("target with a comma") << avec(6, "2,5 -6");
    QTest::newRow("target one number") << avec(6, "2.5");
    QTest::newRow("target two spaces") << avec(6, "2.5  -6");
    QTest::newRow("target ending with a space") << avec(6, "2.5 ");
    QTest::newRow("target minus zero") << avec(6, "-0 -0.0");
    QTest::newRow("target minus alone") << avec(6, "- 1");
    QTest::newRow("target two minus") << avec(6, "--1 1");
    QTest::newRow("target of six and six digits") << avec(6, "123456.123456 -654321.654321");
    QTest::newRow("target of seven digits") << avec(6, "1234567 0");
    QTest::newRow("target of seven decimals") << avec(6, "1.1234567 0");
    QTest::newRow("target without decimals") << avec(6, "2. -6");
    QTest::newRow("target without units") << avec(6, ".5 -6");
    QTest::newRow("target not finite") << avec(6, "inf -6");
    QTest::newRow("tries 0") << avec(7, "0");
    QTest::newRow("tries 9999") << avec(7, "9999");
    QTest::newRow("tries 10000") << avec(7, "10000");
    QTest::newRow("tries negative") << avec(7, "-1");
    QTest::newRow("skipped 1") << avec(8, "1");
    QTest::newRow("skipped 2") << avec(8, "2");
    QTest::newRow("skipped 01") << avec(8, "01");
    QTest::newRow("skipped empty") << avec(8, "");
    QTest::newRow("errors as many as tries") << avec(13, "signe_x|unite");
    QTest::newRow("more errors than tries") << avec(13, "signe_x|unite|demi");
    QTest::newRow("an unknown kind") << avec(13, "nouveau_2");
    QTest::newRow("empty kind") << avec(13, "signe_x||unite");
    QTest::newRow("kind before a bar") << avec(13, "signe_x|");
    QTest::newRow("kind after a bar") << avec(13, "|signe_x");
    QTest::newRow("kind in capitals") << avec(13, "SIGNE_X");
    QTest::newRow("kind with a space") << avec(13, "signe x");
    QTest::newRow("the last question with errors") << avec(25, "autre");
    QTest::newRow("the last question, errors too many") << avec(25, "autre|demi");
    QTest::newRow("no question") << sansQuestions(0);
    QTest::newRow("two questions") << sansQuestions(2);
    QTest::newRow("four questions") << sansQuestions(4);
    QTest::newRow("four questions, CRLF") << sansQuestions(4) + '\r';
    QTest::newRow("four questions and a field more") << sansQuestions(4) + ';';
    QTest::newRow("question half empty") << avec(15, "");
    QTest::newRow("question without target") << avec(14, "");
    QTest::newRow("question after an empty one") << avec(10, "").replace(";2;0;signe_x;", ";;;;");
    QTest::newRow("an empty question, errors after")
        << avec(25, "demi").replace(";1 2;1;0;", ";;;;");
    QTest::newRow("not UTF-8") << QByteArray("\xff\xfe;x");
    QTest::newRow("a NUL byte") << avec(2, QByteArray("CARTI\0", 6));
}

void TestJournal::dateAndTimeReadAsTheCalendarSays_data()
{
    QTest::addColumn<QByteArray>("horodatage");
    // Invalid when the line is damaged.
    QTest::addColumn<QDateTime>("attendu");
    const auto le = [](int annee, int mois, int jour, int heure, int minute, int seconde) {
        return QDateTime(QDate(annee, mois, jour), QTime(heure, minute, seconde));
    };
    QTest::newRow("a day") << QByteArray("2026-12-24T16:40:00") << le(2026, 12, 24, 16, 40, 0);
    QTest::newRow("the same day later")
        << QByteArray("2026-12-24T16:41:07") << le(2026, 12, 24, 16, 41, 7);
    QTest::newRow("the next day") << QByteArray("2026-12-25T00:00:00") << le(2026, 12, 25, 0, 0, 0);
    QTest::newRow("the last second of a year")
        << QByteArray("2026-12-31T23:59:59") << le(2026, 12, 31, 23, 59, 59);
    QTest::newRow("a summer day") << QByteArray("2026-07-14T09:05:30") << le(2026, 7, 14, 9, 5, 30);
    QTest::newRow("29 February of 2028")
        << QByteArray("2028-02-29T12:00:00") << le(2028, 2, 29, 12, 0, 0);
    QTest::newRow("before 1970") << QByteArray("1969-12-31T23:59:59")
                                 << le(1969, 12, 31, 23, 59, 59);
    QTest::newRow("year 1") << QByteArray("0001-01-01T00:00:00") << le(1, 1, 1, 0, 0, 0);
    QTest::newRow("year 9999") << QByteArray("9999-12-31T23:59:59") << le(9999, 12, 31, 23, 59, 59);
    const QDateTime abimee;
    QTest::newRow("29 February of 2025") << QByteArray("2025-02-29T12:00:00") << abimee;
    QTest::newRow("31 June") << QByteArray("2026-06-31T12:00:00") << abimee;
    QTest::newRow("year 0") << QByteArray("0000-06-01T12:00:00") << abimee;
    // Bytes beside the digits and the separators, and a digit with its high bit set.
    const QByteArray bon("2026-12-24T16:40:00");
    const std::pair<int, char> faux[] = {
        {0, '/'},         {1, ':'},        {3, char(0xB0)},  {4, ','},  {4, '.'},  {4, '0'},
        {5, char(0xB1)},  {6, '/'},        {7, ','},         {8, ':'},  {9, ' '},  {10, 't'},
        {10, 'U'},        {11, '/'},       {12, char(0xB6)}, {13, ';'}, {13, '9'}, {14, ':'},
        {15, '\0'},       {16, '9'},       {16, '+'},        {17, '/'}, {18, ':'}, {2, char(0xBA)},
        {14, char(0xFF)}, {18, char(0xFF)}};
    for (const auto& [ou, octet] : faux) {
        QByteArray texte = bon;
        texte[ou] = octet;
        QTest::addRow("byte %d as 0x%02x", ou, uchar(octet)) << texte << abimee;
    }
}

// Read against the calendar's own dates, whatever line came before.
void TestJournal::dateAndTimeReadAsTheCalendarSays()
{
    QFETCH(QByteArray, horodatage);
    QFETCH(QDateTime, attendu);
    const QByteArray ligne = horodatage + TexteMarquage.toUtf8().mid(horodatage.size());
    TSeanceJournal lue;
    QCOMPARE(ResumerLigneJournal(ligne, lue), attendu.isValid());
    if (!attendu.isValid())
        return;
    const QDateTime lu = lue.horodatage.DateHeure();
    QCOMPARE(lu, attendu);
    QCOMPARE(lu.offsetFromUtc(), attendu.offsetFromUtc());
    QCOMPARE(lu.date(), attendu.date());
    QCOMPARE(lu.time(), attendu.time());
}

// Where a field of errors has its '|', as the summary must give them.
quint64 BarresAttendues(QByteArrayView erreurs)
{
    if (erreurs.size() > BarresErreursMax)
        return 0;
    quint64 barres = 0;
    for (qsizetype i = erreurs.indexOf('|'); i >= 0; i = erreurs.indexOf('|', i + 1))
        barres |= quint64(1) << i;
    return barres;
}

// How the overview's summary of a line differs from the rules' reading of it; empty when they
// agree (both refuse it, or both read the same run).
QString EcartAuxRegles(const QByteArray& texte)
{
    const auto lue = AnalyserLigneJournal(QString::fromUtf8(texte));
    TSeanceJournal seance;
    if (ResumerLigneJournal(texte, seance) != lue.has_value())
        return lue ? QStringLiteral("summary refuses it") : QStringLiteral("summary reads it");
    if (!lue)
        return {};
    QStringList ecarts;
    const auto noter = [&ecarts](bool egal, const char* quoi) {
        if (!egal)
            ecarts << QString::fromLatin1(quoi);
    };
    noter(seance.horodatage == THorodatage::De(lue->horodatage) &&
              seance.horodatage.EcartUtc() == lue->horodatage.offsetFromUtc(),
          "date");
    noter(QString::fromLatin1(seance.programme) == lue->programme, "program");
    noter(QString::fromLatin1(seance.theme) == lue->theme, "theme");
    noter(seance.lecture == lue->lecture, "mode");
    noter(seance.niveau == lue->niveau, "level");
    noter(seance.score == lue->score, "score");
    for (int i = 0; i < NbQuestionsJournal; ++i) {
        const bool atteinte = i < lue->questions.size();
        noter(seance.essais[std::size_t(i)] == (atteinte ? lue->questions[i].essais : 0), "tries");
        noter(QString::fromLatin1(seance.erreurs[std::size_t(i)]) ==
                  (atteinte ? lue->questions[i].erreurs.join('|') : QString()),
              "errors");
        noter(seance.barres[std::size_t(i)] == BarresAttendues(seance.erreurs[std::size_t(i)]),
              "bars");
        // A reader of the codes may read that far back.
        const QByteArrayView erreurs = seance.erreurs[std::size_t(i)];
        noter(erreurs.isEmpty() || erreurs.data() - texte.constData() >= OctetsAvantErreurs,
              "errors' place");
    }
    return ecarts.join(QStringLiteral(", "));
}

void TestJournal::summaryReadsAsTheRules()
{
    QFETCH(QByteArray, texte);
    QCOMPARE(EcartAuxRegles(texte), QString());
}

// The summary reads a line from where each sort of its bytes stands: whatever single byte of a
// line is changed, taken out or doubled, it refuses what the rules refuse and reads the same run.
void TestJournal::summaryReadsAsTheRulesAfterAnyOneByteChange()
{
    for (const QByteArray& changee : LignesChangees()) {
        const QString ecart = EcartAuxRegles(changee);
        QVERIFY2(ecart.isEmpty(),
                 qPrintable(ecart + QStringLiteral(" of ") +
                            QString::fromLatin1(changee.toPercentEncoding(" ;|-._:"))));
    }
}

void TestJournal::everyInstructionSetFindsTheSameSorts_data()
{
    QTest::addColumn<TSortesJournal::TJeu>("jeu");
    QTest::newRow("AVX2") << TSortesJournal::TJeu::Avx2;
    QTest::newRow("AVX-512") << TSortesJournal::TJeu::Avx512;
}

// The summary reads a line with the fastest instructions the processor has: they find every sort
// of byte and every ';' where the portable ones do, in texts of every length a reader works out,
// of the bytes of each sort and those just beside them, each after a text of another length.
void TestJournal::everyInstructionSetFindsTheSameSorts()
{
    QFETCH(TSortesJournal::TJeu, jeu);
    if (!TSortesJournal::EstDisponible(jeu))
        QSKIP("this processor does not have them");
    static const char choisis[] = "09/:;|-. _az`{AZ@[^\r\n\0\x7f\x80\xc3\xff";
    const QByteArray octets(choisis, qsizetype(sizeof choisis) - 1);
    std::mt19937 aleatoire(20261226);
    std::uniform_int_distribution<qsizetype> unOctet(0, octets.size() - 1);
    std::uniform_int_distribution<qsizetype> uneLongueur(0, TSortesJournal::TailleMax);
    TSortesJournal portable;
    TSortesJournal rapide;
    for (int essai = 0; essai < 4 * TSortesJournal::TailleMax; ++essai) {
        QByteArray texte(essai < TSortesJournal::TailleMax ? essai : uneLongueur(aleatoire), ' ');
        for (char& octet : texte)
            octet = octets[unOctet(aleatoire)];
        QVERIFY(portable.Calculer(texte, TSortesJournal::TJeu::Portable));
        QVERIFY(rapide.Calculer(texte, jeu));
        for (int sorte = 0; sorte < TSortesJournal::NombreSortes; ++sorte)
            for (qsizetype debut = 0; debut <= texte.size(); ++debut) {
                const auto s = TSortesJournal::TSorte(sorte);
                QCOMPARE(rapide.Bits(s, debut, TSortesJournal::BitsMax),
                         portable.Bits(s, debut, TSortesJournal::BitsMax));
            }
        for (qsizetype i = 0; i < texte.size() + TSortesJournal::Marge; ++i)
            QCOMPARE(rapide.Octet(i), portable.Octet(i));
        const qsizetype nombre = texte.count(';');
        std::array<qsizetype, TSortesJournal::TailleMax> attendus{};
        std::array<qsizetype, TSortesJournal::TailleMax> trouves{};
        QVERIFY(portable.ApresPointsVirgules(attendus.data(), nombre));
        QVERIFY(rapide.ApresPointsVirgules(trouves.data(), nombre));
        QCOMPARE(trouves, attendus);
        QVERIFY(!rapide.ApresPointsVirgules(trouves.data(), nombre + 1));
        QVERIFY(nombre == 0 || !rapide.ApresPointsVirgules(trouves.data(), nombre - 1));
    }
}

void TestJournal::everyInstructionSetChecksTheQuestionsAlike_data()
{
    everyInstructionSetFindsTheSameSorts_data();
}

// The questions' checks are built for AVX2 and for any processor: both take every valid line
// themselves, without leaving it to the rules, and say the same of every line changed by a byte.
// The questions are taken from the seventh field to the end of the line.
void TestJournal::everyInstructionSetChecksTheQuestionsAlike()
{
    QFETCH(TSortesJournal::TJeu, jeu);
    if (!TSortesJournal::EstDisponible(jeu))
        QSKIP("this processor does not have them");
    const auto bienFormees = [](const QByteArray& ligne, TSortesJournal::TJeu avec) {
        TSortesJournal sortes;
        if (!sortes.Calculer(ligne, avec))
            return false;
        constexpr int ChampsAvantLesQuestions = 6;
        qsizetype debut = 0;
        for (int champ = 0; champ < ChampsAvantLesQuestions; ++champ) {
            const qsizetype pointVirgule = ligne.indexOf(';', debut);
            if (pointVirgule < 0)
                break;
            debut = pointVirgule + 1;
        }
        return QuestionsBienFormees(sortes, debut, ligne.size());
    };
    for (QByteArray ligne : LignesValides()) {
        // As the summary takes a line: without its CR.
        if (ligne.endsWith('\r'))
            ligne.chop(1);
        if (ligne.size() < TSortesJournal::TailleMax) {
            QVERIFY2(bienFormees(ligne, TSortesJournal::TJeu::Portable), ligne.constData());
            QVERIFY2(bienFormees(ligne, jeu), ligne.constData());
        }
    }
    for (const QByteArray& changee : LignesChangees())
        QVERIFY2(bienFormees(changee, jeu) == bienFormees(changee, TSortesJournal::TJeu::Portable),
                 changee.constData());
}

// A whole journal read the overview's way: the same runs and damaged lines as the full reading,
// with lines ending in CRLF and a last line without its end.
void TestJournal::summaryOfAFileReadsAsTheRules()
{
    const QByteArray bon = TexteMarquage.toUtf8();
    ecrire(QStringLiteral("DUPONT.jnl"), EnTete + bon + "\r\n" + bon.left(50) + "\n" +
                                             QByteArray(bon).replace("CARTI4", "CARTI2") +
                                             "\r\n\n" + QByteArray(bon).replace(";80;", ";81;"));
    const TLectureJournal complete = LireJournal(chemin(QStringLiteral("DUPONT.jnl")));
    QList<int> scores;
    const TLectureJournal resume =
        ParcourirJournal(chemin(QStringLiteral("DUPONT.jnl")),
                         [&scores](const TSeanceJournal& seance) { scores << seance.score; });
    QCOMPARE(complete.lignes.size(), 3);
    QCOMPARE(scores, QList<int>({80, 80, 81}));
    QCOMPARE(resume.nbAbimees, complete.nbAbimees);
    QCOMPARE(resume.nbAbimees, 2);
    for (qsizetype i = 0; i < resume.abimees.size(); ++i) {
        QCOMPARE(resume.abimees[i].numero, complete.abimees[i].numero);
        QCOMPARE(resume.abimees[i].raison, complete.abimees[i].raison);
    }
}

// The summary gives each run of a file its own offset from UTC, winter and summer lines mixed.
void TestJournal::summaryOfAFileKeepsEachLinesOffset()
{
    const QStringList horodatages = {"2030-01-15T09:00:00", "2030-01-15T10:00:00",
                                     "2030-07-15T09:00:00", "2030-07-15T09:30:00",
                                     "2030-01-16T09:00:00", "2030-03-31T03:00:00"};
    QByteArray contenu = EnTete;
    for (const QString& horodatage : horodatages)
        contenu += (horodatage + TexteMarquage.mid(horodatage.size())).toUtf8() + '\n';
    ecrire(QStringLiteral("DUPONT.jnl"), contenu);
    const QByteArray avant = qgetenv("TZ");
    qputenv("TZ", "Europe/Paris");
    ::tzset();
    // Asked now: a local time may look its offset up only when asked.
    QList<std::pair<qint64, int>> attendus;
    for (const QString& horodatage : horodatages) {
        const QDateTime locale = QDateTime::fromString(horodatage, Qt::ISODate);
        attendus.append({locale.toMSecsSinceEpoch(), locale.offsetFromUtc()});
    }
    QList<QDateTime> lus;
    ParcourirJournal(chemin(QStringLiteral("DUPONT.jnl")), [&lus](const TSeanceJournal& seance) {
        lus << seance.horodatage.DateHeure();
    });
    if (avant.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", avant);
    ::tzset();
    QCOMPARE(lus.size(), horodatages.size());
    for (qsizetype i = 0; i < lus.size(); ++i) {
        QCOMPARE(lus[i].toMSecsSinceEpoch(), attendus[i].first);
        QCOMPARE(lus[i].offsetFromUtc(), attendus[i].second);
        QCOMPARE(lus[i].toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")), horodatages[i]);
    }
}

void TestJournal::appendCreatesTheJournalWithItsHeader()
{
    ecrire(QStringLiteral("DUPONT.sco"), FicheVide);
    TLigneJournal deuxieme = LigneMarquage();
    deuxieme.score = 60;

    QVERIFY(AjouterAuJournal(dossier(), QStringLiteral("DUPONT"), LigneMarquage()));
    QVERIFY(AjouterAuJournal(dossier(), QStringLiteral("dupont"), deuxieme));

    QCOMPARE(lire(QStringLiteral("DUPONT.jnl")), EnTete + TexteMarquage.toUtf8() + '\n' +
                                                     FormaterLigneJournal(deuxieme).toUtf8() +
                                                     '\n');
    QCOMPARE(lire(QStringLiteral("DUPONT.sco")), FicheVide);
    QCOMPARE(CheminJournal(dossier(), QStringLiteral("Dupont")), chemin("DUPONT.jnl"));
    const TLectureJournal lecture = LireJournal(chemin(QStringLiteral("DUPONT.jnl")));
    QCOMPARE(lecture.etat, TLectureJournal::TEtat::Lu);
    QCOMPARE(lecture.lignes, QList<TLigneJournal>({LigneMarquage(), deuxieme}));
    QVERIFY(lecture.abimees.isEmpty());
}

void TestJournal::appendWithoutScoreFileWritesNothing()
{
    ecrire(QStringLiteral("MARTIN.sco"), FicheVide);
    QVERIFY(!AjouterAuJournal(dossier(), QStringLiteral("DUPONT"), LigneMarquage()));
    QVERIFY(!AjouterAuJournal(dossier(), QStringLiteral("../MARTIN"), LigneMarquage()));
    QVERIFY(!AjouterAuJournal(QString(), QStringLiteral("MARTIN"), LigneMarquage()));
    QCOMPARE(QDir(dossier()).entryList(QDir::Files), QStringList({"MARTIN.sco"}));
    QVERIFY(CheminJournal(dossier(), QStringLiteral("DUPONT")).isEmpty());
}

void TestJournal::appendFollowsTheScoreFileSpelling_data()
{
    QTest::addColumn<QString>("fichierScores");
    QTest::addColumn<QString>("journalExistant");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("journal");

    QTest::newRow("lower-case score file") << "dupont.sco"
                                           << ""
                                           << "DUPONT"
                                           << "dupont.jnl";
    QTest::newRow("code cut to 8") << "DUPONTAB.sco"
                                   << ""
                                   << "DUPONTABCD"
                                   << "DUPONTAB.jnl";
    QTest::newRow("journal of another case") << "DUPONT.sco"
                                             << "Dupont.JNL"
                                             << "DUPONT"
                                             << "Dupont.JNL";
}

void TestJournal::appendFollowsTheScoreFileSpelling()
{
    QFETCH(QString, fichierScores);
    QFETCH(QString, journalExistant);
    QFETCH(QString, code);
    QFETCH(QString, journal);

    ecrire(fichierScores, FicheVide);
    if (!journalExistant.isEmpty())
        ecrire(journalExistant, EnTete);
    QVERIFY(AjouterAuJournal(dossier(), code, LigneMarquage()));
    QCOMPARE(lire(journal), EnTete + TexteMarquage.toUtf8() + '\n');
    QCOMPARE(QDir(dossier()).entryList(QDir::Files).size(), 2);
}

void TestJournal::appendStartsAfterAnUnfinishedLine()
{
    ecrire(QStringLiteral("DUPONT.sco"), FicheVide);
    const QByteArray coupe = EnTete + TexteMarquage.toUtf8().left(40);
    ecrire(QStringLiteral("DUPONT.jnl"), coupe);

    QVERIFY(AjouterAuJournal(dossier(), QStringLiteral("DUPONT"), LigneMarquage()));

    QCOMPARE(lire(QStringLiteral("DUPONT.jnl")), coupe + '\n' + TexteMarquage.toUtf8() + '\n');
    const TLectureJournal lecture = LireJournal(chemin(QStringLiteral("DUPONT.jnl")));
    QCOMPARE(lecture.lignes, QList<TLigneJournal>({LigneMarquage()}));
    QCOMPARE(lecture.abimees.size(), 1);
    QCOMPARE(lecture.abimees[0].numero, 2);
}

void TestJournal::appendRefusesWhatIsNotARegularFile_data()
{
    QTest::addColumn<QString>("sorte");
    QTest::newRow("link") << "link";
    QTest::newRow("dangling link") << "dangling link";
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("folder") << "folder";
}

void TestJournal::appendRefusesWhatIsNotARegularFile()
{
    QFETCH(QString, sorte);
    ecrire(QStringLiteral("DUPONT.sco"), FicheVide);
    poserNonOrdinaire(sorte, QStringLiteral("DUPONT.jnl"));

    try {
        AjouterAuJournal(dossier(), QStringLiteral("DUPONT"), LigneMarquage());
        QFAIL("no error");
    } catch (const ErreurFichier& erreur) {
        QVERIFY2(erreur.Message().contains(QStringLiteral("DUPONT.jnl")),
                 qPrintable(erreur.Message()));
    }
    // Nothing was written through the link, and the dangling one still points nowhere.
    QCOMPARE(lire(QStringLiteral("cible.txt")), sorte == "link" ? QByteArray("ailleurs\n") : "");
    QVERIFY(!QFile::exists(chemin(QStringLiteral("absent.txt"))));
    QCOMPARE(lire(QStringLiteral("DUPONT.sco")), FicheVide);
}

void TestJournal::appendOnAFullDiskLandsWholeOrNotAtAll_data()
{
    QTest::addColumn<QByteArray>("avant");
    QTest::addColumn<bool>("existe");
    // The bytes the disk still takes.
    QTest::addColumn<int>("place");
    // The damaged lines once the next run was recorded.
    QTest::addColumn<int>("abimees");

    const QByteArray unRun = EnTete + TexteMarquage.toUtf8() + '\n';
    const int longueurLigne = int(TexteMarquage.size());
    QTest::newRow("new journal, no room") << QByteArray() << false << 0 << 0;
    QTest::newRow("new journal, cut in its header") << QByteArray() << false << 10 << 0;
    QTest::newRow("new journal, cut in its line")
        << QByteArray() << false << int(EnTete.size()) + 10 << 0;
    QTest::newRow("no room") << unRun << true << 0 << 0;
    QTest::newRow("cut in the line") << unRun << true << 20 << 0;
    QTest::newRow("cut before its end of line") << unRun << true << longueurLigne << 0;
    QTest::newRow("after an unfinished line, cut in the line")
        << EnTete + "2026-12-24T16:40:00;C" << true << 30 << 1;
}

void TestJournal::appendOnAFullDiskLandsWholeOrNotAtAll()
{
    QFETCH(QByteArray, avant);
    QFETCH(bool, existe);
    QFETCH(int, place);
    QFETCH(int, abimees);

    ecrire(QStringLiteral("DUPONT.sco"), FicheVide);
    if (existe)
        ecrire(QStringLiteral("DUPONT.jnl"), avant);
    {
        const TLimiteTaille disquePlein(rlim_t(avant.size() + place));
        QVERIFY_THROWS_EXCEPTION(
            ErreurFichier, AjouterAuJournal(dossier(), QStringLiteral("DUPONT"), LigneMarquage()));
    }
    QCOMPARE(lire(QStringLiteral("DUPONT.jnl")), avant);
    // Once there is room again, the next run lands on a line of its own.
    QVERIFY(AjouterAuJournal(dossier(), QStringLiteral("DUPONT"), LigneMarquage()));
    const TLectureJournal lecture = LireJournal(chemin(QStringLiteral("DUPONT.jnl")));
    QCOMPARE(lecture.lignes.size(), avant.count('\n') == 2 ? 2 : 1);
    QCOMPARE(lecture.nbAbimees, abimees);
}

namespace {
QStringList Traces;

void GarderTrace(QtMsgType, const QMessageLogContext& contexte, const QString& message)
{
    Traces << QString::fromLatin1(contexte.category) + QStringLiteral(": ") + message;
}
} // namespace

// An administrator turns the store's log on with QT_LOGGING_RULES; it is off by default.
void TestJournal::failedOperationsAreLoggedWhenAsked()
{
    ecrire(QStringLiteral("DUPONT.sco"), FicheVide);
    QVERIFY(QDir(dossier()).mkdir(QStringLiteral("DUPONT.jnl")));
    Traces.clear();
    const QtMessageHandler avant = qInstallMessageHandler(GarderTrace);
    const auto retablir = qScopeGuard([avant] {
        qInstallMessageHandler(avant);
        QLoggingCategory::setFilterRules(QString());
    });
    for (const bool active : {false, true}) {
        QLoggingCategory::setFilterRules(active ? QStringLiteral("cartilo.*.debug=true")
                                                : QString());
        QVERIFY_THROWS_EXCEPTION(
            ErreurFichier, AjouterAuJournal(dossier(), QStringLiteral("DUPONT"), LigneMarquage()));
    }
    QCOMPARE(Traces,
             QStringList(QStringLiteral("cartilo.scores: open failed: %1 - %2")
                             .arg(chemin(QStringLiteral("DUPONT.jnl")), qt_error_string(EISDIR))));
}

void TestJournal::appendRefusesALineTooLongToReadBack()
{
    ecrire(QStringLiteral("DUPONT.sco"), FicheVide);
    TLigneJournal ligne = LigneMarquage();
    ligne.questions[1].erreurs = {QString(LongueurMaxLigneJournal, QLatin1Char('a'))};
    QVERIFY_THROWS_EXCEPTION(ErreurFichier,
                             AjouterAuJournal(dossier(), QStringLiteral("DUPONT"), ligne));
    QVERIFY(!QFile::exists(chemin(QStringLiteral("DUPONT.jnl"))));
}

// Another program holds the journal's lock while it appends a line: our line comes after it.
void TestJournal::appendWaitsForAnotherProgramsLock()
{
    ecrire(QStringLiteral("DUPONT.sco"), FicheVide);
    ecrire(QStringLiteral("DUPONT.jnl"), EnTete);
    const QByteArray autre = FormaterLigneJournal(Ligne("CARTI1", false, 1, 20, {})).toUtf8();
    int tube[2];
    QCOMPARE(::pipe(tube), 0);
    const QByteArray nom = QFile::encodeName(chemin(QStringLiteral("DUPONT.jnl")));
    const pid_t enfant = ::fork();
    QVERIFY(enfant >= 0);
    if (enfant == 0) {
        const int fd = ::open(nom.constData(), O_WRONLY | O_APPEND);
        struct flock verrou = {};
        verrou.l_type = F_WRLCK;
        verrou.l_whence = SEEK_SET;
        const bool pose = fd >= 0 && ::fcntl(fd, F_SETLK, &verrou) == 0;
        (void)!::write(tube[1], pose ? "1" : "0", 1);
        ::usleep(300 * 1000);
        const QByteArray octets = autre + '\n';
        const bool ecrit = ::write(fd, octets.constData(), size_t(octets.size())) == octets.size();
        ::_exit(pose && ecrit ? 0 : 1);
    }
    ::close(tube[1]);
    char pose = '0';
    QCOMPARE(::read(tube[0], &pose, 1), ssize_t(1));
    ::close(tube[0]);
    QCOMPARE(pose, '1');

    QVERIFY(AjouterAuJournal(dossier(), QStringLiteral("DUPONT"), LigneMarquage()));

    int etat = 0;
    QCOMPARE(::waitpid(enfant, &etat, 0), enfant);
    QVERIFY(WIFEXITED(etat) && WEXITSTATUS(etat) == 0);
    QCOMPARE(lire(QStringLiteral("DUPONT.jnl")),
             EnTete + autre + '\n' + TexteMarquage.toUtf8() + '\n');
}

// A drop folder: the pupil may write the journal and not read it. Run as a user other than root,
// for whom permissions hold.
void TestJournal::appendToAJournalThatCannotBeRead()
{
    ecrire(QStringLiteral("DUPONT.sco"), FicheVide);
    const QByteArray avant = EnTete + TexteMarquage.toUtf8() + '\n';
    ecrire(QStringLiteral("DUPONT.jnl"), avant);
    const QByteArray journal = QFile::encodeName(chemin(QStringLiteral("DUPONT.jnl")));
    QCOMPARE(::chmod(journal.constData(), 0222), 0);
    // The score file is the pupil's to write: only then does the journal go beside it.
    QCOMPARE(::chmod(QFile::encodeName(chemin(QStringLiteral("DUPONT.sco"))).constData(), 0666), 0);
    QCOMPARE(::chmod(QFile::encodeName(dossier()).constData(), 0777), 0);
    QCOMPARE(::chmod(QFile::encodeName(m_racine->path()).constData(), 0755), 0);

    const pid_t enfant = ::fork();
    QVERIFY(enfant >= 0);
    if (enfant == 0) {
        constexpr uid_t personne = 65534;
        if (::geteuid() == 0 && (::setgid(personne) != 0 || ::setuid(personne) != 0))
            ::_exit(2);
        if (::open(journal.constData(), O_RDONLY) >= 0)
            ::_exit(3); // permissions do not hold here
        bool ajoute = false;
        try {
            ajoute = AjouterAuJournal(dossier(), QStringLiteral("DUPONT"), LigneMarquage());
        } catch (const ErreurFichier&) {
        }
        ::_exit(ajoute ? 0 : 1);
    }
    int etat = 0;
    QCOMPARE(::waitpid(enfant, &etat, 0), enfant);
    QVERIFY(WIFEXITED(etat));
    if (WEXITSTATUS(etat) == 2 || WEXITSTATUS(etat) == 3)
        QSKIP("cannot run as a user whom a file's permissions stop");
    QCOMPARE(WEXITSTATUS(etat), 0);
    QCOMPARE(::chmod(journal.constData(), 0644), 0);
    QCOMPARE(lire(QStringLiteral("DUPONT.jnl")), avant + TexteMarquage.toUtf8() + '\n');
}

void TestJournal::readSkipsAndReportsDamagedLines()
{
    const QByteArray bon = TexteMarquage.toUtf8();
    ecrire(QStringLiteral("DUPONT.jnl"), EnTete + bon + "\n" + "2026-12-24T16:41:00;CARTILO\n" +
                                             "\n" + bon + "\r\n" + QByteArray(EnTeteJournal) +
                                             "\n" + bon);
    const TLectureJournal lecture = LireJournal(chemin(QStringLiteral("DUPONT.jnl")));
    QCOMPARE(lecture.etat, TLectureJournal::TEtat::Lu);
    // The last line has lost its end of line and still reads.
    QCOMPARE(lecture.lignes.size(), 3);
    QList<int> numeros;
    for (const TLigneAbimee& abimee : lecture.abimees) {
        numeros << int(abimee.numero);
        QVERIFY(!abimee.raison.isEmpty());
    }
    QCOMPARE(numeros, QList<int>({3, 4, 6}));
}

void TestJournal::readFile_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<int>("lignes");
    QTest::addColumn<QList<int>>("abimees");

    const QByteArray bon = TexteMarquage.toUtf8() + '\n';
    QTest::newRow("header only") << EnTete << 0 << QList<int>();
    QTest::newRow("empty file") << QByteArray() << 0 << QList<int>();
    QTest::newRow("byte order mark and CRLF")
        << "\xEF\xBB\xBF" + QByteArray(EnTeteJournal) + "\r\n" + bon << 1 << QList<int>();
    QTest::newRow("no header") << bon + bon << 1 << QList<int>({1});
    QTest::newRow("foreign file") << QByteArray("\x00\x01\x02garbage", 10) << 0 << QList<int>({1});
}

void TestJournal::readFile()
{
    QFETCH(QByteArray, contenu);
    QFETCH(int, lignes);
    QFETCH(QList<int>, abimees);

    ecrire(QStringLiteral("DUPONT.jnl"), contenu);
    const TLectureJournal lecture = LireJournal(chemin(QStringLiteral("DUPONT.jnl")));
    QCOMPARE(lecture.etat, TLectureJournal::TEtat::Lu);
    QCOMPARE(lecture.lignes.size(), lignes);
    QList<int> numeros;
    for (const TLigneAbimee& abimee : lecture.abimees)
        numeros << int(abimee.numero);
    QCOMPARE(numeros, abimees);

    const TLectureJournal absent = LireJournal(chemin(QStringLiteral("MARTIN.jnl")));
    QCOMPARE(absent.etat, TLectureJournal::TEtat::Absent);
    QVERIFY(absent.lignes.isEmpty());
}

void TestJournal::readLinesAcrossBlocks_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<int>("lignes");
    QTest::addColumn<QList<int>>("abimees");

    const QByteArray bon = TexteMarquage.toUtf8() + '\n';
    // The line after the header that ends `decalage` bytes from the end of the first block.
    const auto jusquA = [](qsizetype decalage) {
        return EnTete + LigneDeLongueur(TailleBlocJournal - EnTete.size() + decalage);
    };
    QTest::newRow("end of line, last byte of a block")
        << jusquA(-1) + '\n' + bon << 2 << QList<int>();
    QTest::newRow("end of line, first byte of a block")
        << jusquA(0) + '\n' + bon << 2 << QList<int>();
    QTest::newRow("carriage return and end of line in two blocks")
        << jusquA(-1) + "\r\n" + bon << 2 << QList<int>();
    QTest::newRow("last line without an end of line, in two blocks")
        << jusquA(100) << 1 << QList<int>();
    QTest::newRow("damaged line in two blocks")
        << EnTete + QByteArray(TailleBlocJournal + 10, ';') + '\n' + bon << 1 << QList<int>({2});
    QTest::newRow("line as long as allowed")
        << EnTete + LigneDeLongueur(LongueurMaxLigneJournal) + '\n' + bon << 2 << QList<int>();
    QTest::newRow("line one byte too long")
        << EnTete + LigneDeLongueur(LongueurMaxLigneJournal + 1) + '\n' + bon << 1
        << QList<int>({2});
    QTest::newRow("last line too long, without an end of line")
        << EnTete + bon + QByteArray(3 * LongueurMaxLigneJournal, 'x') << 1 << QList<int>({3});
}

void TestJournal::readLinesAcrossBlocks()
{
    QFETCH(QByteArray, contenu);
    QFETCH(int, lignes);
    QFETCH(QList<int>, abimees);

    ecrire(QStringLiteral("DUPONT.jnl"), contenu);
    const TLectureJournal lecture = LireJournal(chemin(QStringLiteral("DUPONT.jnl")));
    QCOMPARE(lecture.etat, TLectureJournal::TEtat::Lu);
    QCOMPARE(lecture.lignes.size(), lignes);
    QCOMPARE(lecture.lignes.last().questions[0], LigneMarquage().questions[0]);
    QList<int> numeros;
    for (const TLigneAbimee& abimee : lecture.abimees)
        numeros << int(abimee.numero);
    QCOMPARE(numeros, abimees);
}

// Over 16 MiB: tens of thousands of runs that Cartilo went on appending.
void TestJournal::readAJournalOfAnySize()
{
    constexpr int nbRuns = 220000;
    const QList<int> abimees = {2, nbRuns / 2, nbRuns + 2};
    QByteArray contenu = EnTete;
    contenu.reserve(qsizetype(nbRuns) * Run(0).size() * 3 / 2);
    for (int i = 0, numero = 2; i < nbRuns; ++numero) {
        if (abimees.contains(numero)) {
            contenu += "2026-12-24T16:40:00;C\n";
        } else {
            // Lines of several sizes, so that the blocks end anywhere in them.
            contenu += i % 7 == 0 ? TexteMarquage.toUtf8() + '\n' : Run(i);
            ++i;
        }
    }
    contenu += "2026-12-24T16:40:00;C";
    QVERIFY(contenu.size() > qsizetype(16) * 1024 * 1024);
    ecrire(QStringLiteral("DUPONT.jnl"), contenu);

    int lues = 0;
    bool dansLOrdre = true;
    const TLectureJournal lecture =
        ParcourirJournal(chemin(QStringLiteral("DUPONT.jnl")), [&](const TSeanceJournal& seance) {
            const int attendu = lues % 7 == 0 ? 80 : lues % 101;
            dansLOrdre = dansLOrdre && seance.score == attendu;
            ++lues;
        });
    QCOMPARE(lecture.etat, TLectureJournal::TEtat::Lu);
    QCOMPARE(lues, nbRuns);
    QVERIFY(dansLOrdre);
    QList<int> numeros;
    for (const TLigneAbimee& abimee : lecture.abimees)
        numeros << int(abimee.numero);
    QCOMPARE(numeros, QList<int>(abimees) << nbRuns + 5);
}

// However damaged a journal is, a reading keeps a bounded list of its damaged lines.
void TestJournal::readNamesTheFirstDamagedLinesAndCountsTheRest()
{
    constexpr int nbAbimees = int(AbimeesGardees) * 5 / 2;
    ecrire(QStringLiteral("DUPONT.jnl"),
           EnTete + QByteArray("x\n").repeated(nbAbimees) + TexteMarquage.toUtf8());
    const TLectureJournal lecture = LireJournal(chemin(QStringLiteral("DUPONT.jnl")));
    QCOMPARE(lecture.etat, TLectureJournal::TEtat::Lu);
    QCOMPARE(lecture.lignes, QList<TLigneJournal>({LigneMarquage()}));
    QCOMPARE(lecture.nbAbimees, nbAbimees);
    QCOMPARE(lecture.abimees.size(), AbimeesGardees);
    QCOMPARE(lecture.abimees.first().numero, 2);
    QCOMPARE(lecture.abimees.last().numero, AbimeesGardees + 1);
    QCOMPARE(lecture.abimees.last().raison, QStringLiteral("1 champs au lieu de 26"));
}

void TestJournal::readRefusesWhatIsNotARegularFile_data()
{
    appendRefusesWhatIsNotARegularFile_data();
}

void TestJournal::readRefusesWhatIsNotARegularFile()
{
    QFETCH(QString, sorte);
    poserNonOrdinaire(sorte, QStringLiteral("DUPONT.jnl"));
    if (sorte == QLatin1String("link"))
        ecrire(QStringLiteral("cible.txt"), EnTete + TexteMarquage.toUtf8() + '\n');

    const TLectureJournal lecture = LireJournal(chemin(QStringLiteral("DUPONT.jnl")));
    QCOMPARE(lecture.etat, TLectureJournal::TEtat::Illisible);
    QCOMPARE(lecture.raison, QStringLiteral("ce n'est pas un fichier ordinaire"));
    QVERIFY(lecture.lignes.isEmpty());
}

// The readers open a pupil's file before looking at it: a FIFO put in its place that another
// program holds locked is still passed over at once, never waited for like a busy file.
void TestJournal::readersPassOverALockedFifoAtOnce()
{
    poserNonOrdinaire(QStringLiteral("fifo"), QStringLiteral("DUPONT.jnl"));
    poserNonOrdinaire(QStringLiteral("fifo"), QStringLiteral("DUPONT.sco"));
    std::vector<int> tenus;
    for (const char* nom : {"DUPONT.jnl", "DUPONT.sco"}) {
        const int fd = ::open(QFile::encodeName(chemin(QLatin1String(nom))).constData(),
                              O_RDWR | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(fd >= 0);
        tenus.push_back(fd);
        struct flock verrou = {};
        verrou.l_type = F_WRLCK;
        verrou.l_whence = SEEK_SET;
        QCOMPARE(::fcntl(fd, F_OFD_SETLK, &verrou), 0);
    }
    const TLectureJournal journal = LireJournal(chemin(QStringLiteral("DUPONT.jnl")));
    const TLectureScores scores = LireScores(chemin(QStringLiteral("DUPONT.sco")));
    for (const int fd : tenus)
        ::close(fd);
    // Not "busy": a wait for the lock would have ended in that reason.
    QCOMPARE(journal.etat, TLectureJournal::TEtat::Illisible);
    QCOMPARE(journal.raison, QStringLiteral("ce n'est pas un fichier ordinaire"));
    QCOMPARE(scores.etat, TLectureScores::TEtat::Absente);
}

QTEST_APPLESS_MAIN(TestJournal)
#include "tst_scores_journal.moc"
