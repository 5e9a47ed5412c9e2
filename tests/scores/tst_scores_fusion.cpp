// SPDX-License-Identifier: GPL-3.0-or-later
// Merging two pupils, archiving one and bringing one back, through the store: the arithmetic of a
// merge, the moves and their refusals, the locks of another program, and a pupil recording while
// the files go.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <memory>
#include <scores/store/ArchivesEleves.h>
#include <scores/store/EleveVerrouille.h>
#include <scores/store/ErreurFichier.h>
#include <scores/store/FichierJournal.h>
#include <scores/store/FichierScores.h>
#include <scores/store/FusionEleves.h>
#include <sys/stat.h>
#include <thread>

namespace {
// The same text stands in the second field of the runs that Seance builds. Score lines and journal
// runs made here for one theme therefore carry the same program; change one without the other and
// they no longer agree.
const QString Programme = QStringLiteral("CARTILO");

// The part of a score line that the tests vary. Scores adds the program and leaves the other
// fields as TLigneScore::Pour sets them. The two numbers are 16 bits wide, so 65535 is the largest
// count a row can ask for.
struct TLigne
{
    const char* theme;
    quint16 essais;
    quint16 resultat;
};

TFicheEleve Fiche(const char* nom, const char* prenom, const char* classe)
{
    TFicheEleve fiche;
    fiche.Nom = QByteArray(nom);
    fiche.Prenom = QByteArray(prenom);
    fiche.Classe = QByteArray(classe);
    return fiche;
}

// Builds a score file in memory: one pupil record, then the lines end to end with no separator.
// Lignes relies on this layout to cut the file up again. An empty list gives a file holding the
// record alone.
QByteArray Scores(const QList<TLigne>& lignes,
                  const TFicheEleve& fiche = Fiche("MARTIN", "Zoe", "CM1"))
{
    QByteArray octets = fiche.VersOctets();
    for (const TLigne& l : lignes) {
        TLigneScore ligne = TLigneScore::Pour(QLatin1String(l.theme), Programme);
        ligne.NbEssais = l.essais;
        ligne.Resultat = l.resultat;
        octets += ligne.VersOctets();
    }
    return octets;
}

// A run of `theme` on the given day at 09:00 with `score`.
QByteArray Seance(const char* theme, int jour, int score, const char* heure = "09:00:00")
{
    // The chained calls fill the lowest numbered places first: the day takes %1, the time and
    // theme together take %2 and %3, the score takes %4. The day is padded to two digits, so 4
    // becomes "04" and the date keeps its ISO form.
    return QStringLiteral("2026-12-%1T%2;CARTILO;%3;marquer;1;%4;2 5;1;0;;;;;;;;;;;;;;;;;")
        .arg(jour, 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(heure), QLatin1String(theme))
        .arg(score)
        .toUtf8();
}

// Ends the header and each run with a newline. An empty list still gives the header line, which is
// not the same as an empty QByteArray, used in the rows below for a pupil without a journal.
QByteArray Journal(const QList<QByteArray>& lignes)
{
    QByteArray octets = QByteArray(EnTeteJournal) + '\n';
    for (const QByteArray& ligne : lignes)
        octets += ligne + '\n';
    return octets;
}

// Reads back the layout written by Scores. The loop stops when less than a whole line is left, so
// a trailing fragment is dropped silently; input shorter than the pupil record, or empty, gives an
// empty list.
QList<TLigneScore> Lignes(const QByteArray& fichier)
{
    QList<TLigneScore> lignes;
    for (qsizetype p = TFicheEleve::taille; p + TLigneScore::taille <= fichier.size();
         p += TLigneScore::taille)
        lignes << TLigneScore::DepuisOctets(fichier.mid(p, TLigneScore::taille));
    return lignes;
}

// Turns lines into theme:count:result joined by spaces, such as "CARTI1:5:90 CARTI2:1:40", so one
// comparison covers order, counts and results, and a failure prints readable text.
QString Texte(const QList<TLigneScore>& lignes)
{
    QStringList textes;
    for (const TLigneScore& l : lignes)
        textes << QStringLiteral("%1:%2:%3")
                      .arg(QString::fromLatin1(l.Theme.Octets()))
                      .arg(l.NbEssais)
                      .arg(l.Resultat);
    return textes.join(QLatin1Char(' '));
}

// WriteOnly truncates, so a second call on the same path replaces the content. The file is closed
// when the function returns, before the store opens it. The folder must already exist, otherwise
// open fails and the result is false.
bool Ecrire(const QString& chemin, const QByteArray& octets)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::WriteOnly) && fichier.write(octets) == octets.size();
}

// A missing file and an empty one both give an empty array. Tests that need a file to be gone
// check QFile::exists as well.
QByteArray Lire(const QString& chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

// A run in the store's own type, for AjouterAuJournal, where Seance gives raw text. The date is
// fixed, so repeated recordings differ in nothing but the score passed in.
TLigneJournal Run(int score)
{
    TLigneJournal ligne;
    ligne.horodatage = QDateTime(QDate(2026, 12, 24), QTime(10, 0, 0));
    ligne.theme = QStringLiteral("CARTI1");
    ligne.niveau = 1;
    ligne.score = score;
    return ligne;
}

// Who holds the files when the teacher's operation starts.
enum class TRecordeur
{
    // The pupil's side calls EnregistrerNote, which works on the .sco file; with the other value
    // it calls AjouterAuJournal, which works on the .jnl file.
    Score,
    Journal,
};
} // namespace

// Lets the enum travel through a test data column. The macro specialises a Qt template, so it has
// to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(TRecordeur)

class TestScoresFusion : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that init can swap in a new folder. Replacing the pointer destroys the
    // previous QTemporaryDir, which deletes its folder and what the last test left there.
    std::unique_ptr<QTemporaryDir> m_dossier;
    QString dossier() const { return m_dossier->path(); }
    QString chemin(const QString& nom) const { return QDir(dossier()).filePath(nom); }
    // Asks the store for the archive folder's path instead of spelling its name, so the tests
    // follow the store if that name changes.
    QString archive(const QString& nom) const
    {
        return QDir(DossierArchives(dossier())).filePath(nom);
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and before each row of its data, so files or
    // archives from one row cannot be seen by the next.
    void init()
    {
        m_dossier = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dossier->isValid());
    }

    // Each row gives both score files, both journals and the merged lines expected. Counts of the
    // same theme are added; the journals decide whose result stays, and without a date on both
    // sides the kept pupil's does.
    void mergesScoreLines_data()
    {
        QTest::addColumn<QByteArray>("garde");
        QTest::addColumn<QByteArray>("fusionne");
        QTest::addColumn<QByteArray>("journalGarde");
        QTest::addColumn<QByteArray>("journalFusionne");
        QTest::addColumn<QString>("attendu");

        // The kept file for most rows. With two more attempts at CARTI1 from the other pupil its
        // count becomes 3 + 2 = 5, while CARTI2 has no counterpart and must come out unchanged.
        const QByteArray deuxLignes = Scores({{"CARTI1", 3, 60}, {"CARTI2", 1, 40}});
        // 20 December is later than 14 December, so the other pupil's 90 replaces 60.
        QTest::newRow("the other pupil's run is the later one")
            << deuxLignes << Scores({{"CARTI1", 2, 90}}) << Journal({Seance("CARTI1", 14, 60)})
            << Journal({Seance("CARTI1", 20, 90)}) << QStringLiteral("CARTI1:5:90 CARTI2:1:40");
        QTest::newRow("the kept pupil's run is the later one")
            << deuxLignes << Scores({{"CARTI1", 2, 90}}) << Journal({Seance("CARTI1", 21, 60)})
            << Journal({Seance("CARTI1", 20, 90)}) << QStringLiteral("CARTI1:5:60 CARTI2:1:40");
        QTest::newRow("the same second: the kept pupil's")
            << deuxLignes << Scores({{"CARTI1", 2, 90}}) << Journal({Seance("CARTI1", 20, 60)})
            << Journal({Seance("CARTI1", 20, 90)}) << QStringLiteral("CARTI1:5:60 CARTI2:1:40");
        QTest::newRow("no date in the other journal: the kept pupil's")
            << deuxLignes << Scores({{"CARTI1", 2, 90}}) << Journal({Seance("CARTI1", 14, 60)})
            << QByteArray() << QStringLiteral("CARTI1:5:60 CARTI2:1:40");
        QTest::newRow("no date in the kept journal: the kept pupil's")
            << deuxLignes << Scores({{"CARTI1", 2, 90}}) << QByteArray()
            << Journal({Seance("CARTI1", 20, 90)}) << QStringLiteral("CARTI1:5:60 CARTI2:1:40");
        // The kept journal ends on the 25th, but with a CARTI2 run. For CARTI1 the comparison is
        // the 15th against the 18th, so the other pupil's 90 wins; comparing whole journals would
        // wrongly keep 60.
        QTest::newRow("the last run of the pair decides, not the journal's last")
            << deuxLignes << Scores({{"CARTI1", 2, 90}})
            << Journal({Seance("CARTI1", 15, 60), Seance("CARTI2", 25, 40)})
            << Journal({Seance("CARTI1", 18, 90)}) << QStringLiteral("CARTI1:5:90 CARTI2:1:40");
        // CARTI3Lu comes first in the other file but lands after the kept lines, whose order does
        // not change. CARTI1 becomes 3 + 1 = 4 and keeps 60, as neither journal has a date.
        QTest::newRow("lines of the other pupil only are added after")
            << deuxLignes << Scores({{"CARTI3Lu", 4, 76}, {"CARTI1", 1, 10}}) << QByteArray()
            << QByteArray() << QStringLiteral("CARTI1:4:60 CARTI2:1:40 CARTI3Lu:4:76");
        QTest::newRow("a kept pupil without lines")
            << Scores({}) << Scores({{"CARTI2", 2, 50}}) << QByteArray() << QByteArray()
            << QStringLiteral("CARTI2:2:50");
        // 65000 + 1000 is 66000, more than 16 bits hold. The sum must stay at 65535; plain
        // wrap-around would give 464.
        QTest::newRow("counts stop at their largest value")
            << Scores({{"CARTI1", 65000, 60}}) << Scores({{"CARTI1", 1000, 90}}) << QByteArray()
            << QByteArray() << QStringLiteral("CARTI1:65535:60");
        // Just the first CARTI1 line is counted, 1 + 2 = 3. The second, with 7 attempts, is
        // neither added to the count nor appended as a line of its own.
        QTest::newRow("a pair twice in the other file: its first line only")
            << Scores({{"CARTI1", 1, 60}}) << Scores({{"CARTI1", 2, 90}, {"CARTI1", 7, 7}})
            << QByteArray() << QByteArray() << QStringLiteral("CARTI1:3:60");
        // Five stray bytes follow the last whole line. The added line must start where they start;
        // placed after them, it would be out of step with the fixed line size and be read back as
        // garbage.
        QTest::newRow("a fragment of a line is written over by an added line")
            << Scores({{"CARTI1", 1, 60}}) + QByteArray(5, 'x') << Scores({{"CARTI4", 1, 80}})
            << QByteArray() << QByteArray() << QStringLiteral("CARTI1:1:60 CARTI4:1:80");
    }

    void mergesScoreLines()
    {
        QFETCH(QByteArray, garde);
        QFETCH(QByteArray, fusionne);
        QFETCH(QByteArray, journalGarde);
        QFETCH(QByteArray, journalFusionne);
        QFETCH(QString, attendu);
        // Works on bytes alone, without files or locks. DernieresSeances first turns each journal
        // into its latest runs, which is all that the merge takes from the journals.
        const TFusionScores fusion = FusionnerScores(
            garde, fusionne, DernieresSeances(journalGarde), DernieresSeances(journalFusionne));
        QCOMPARE(Texte(Lignes(fusion.contenu)), attendu);
        // Lignes would hide a leftover fragment, so the size is checked too: after the pupil
        // record there must be a whole number of lines.
        QCOMPARE((fusion.contenu.size() - TFicheEleve::taille) % TLigneScore::taille, 0);
        // The record at the head of the file must stay the kept pupil's, byte for byte; the other
        // pupil's name and class never enter it.
        QCOMPARE(fusion.contenu.left(TFicheEleve::taille), garde.left(TFicheEleve::taille));
        QCOMPARE(fusion.lignes, Lignes(fusion.contenu).size());
    }

    void joinsJournalsInTimeOrder_data()
    {
        QTest::addColumn<QByteArray>("garde");
        QTest::addColumn<QByteArray>("fusionne");
        QTest::addColumn<QList<QByteArray>>("attendu");
        QTest::addColumn<int>("ajoutees");

        // The letter tells whose journal the run belongs to, a for the kept pupil and b for the
        // other; the number is the day in December.
        const QByteArray a14 = Seance("CARTI1", 14, 10);
        const QByteArray a16 = Seance("CARTI1", 16, 20);
        const QByteArray b15 = Seance("CARTI2", 15, 30);
        const QByteArray b16 = Seance("CARTI2", 16, 40);
        const QByteArray b17 = Seance("CARTI2", 17, 50);
        QTest::newRow("interleaved") << Journal({a14, a16}) << Journal({b15, b17})
                                     << QList<QByteArray>{a14, b15, a16, b17} << 2;
        QTest::newRow("equal times: the kept pupil's first")
            << Journal({a14, a16}) << Journal({b16}) << QList<QByteArray>{a14, a16, b16} << 1;
        // "abimee;1" has no time to sort by, so it travels with the run before it: the run of the
        // 15th goes after the damaged line, not between it and the 14th.
        QTest::newRow("a damaged line stays after the run before it")
            << Journal({a14, "abimee;1", a16}) << Journal({b15})
            << QList<QByteArray>{a14, "abimee;1", b15, a16} << 1;
        // The cut line still shows the 16th but is treated as damaged: it stays behind the 14th,
        // ahead of the run of the 15th. It also gains a newline, so the next run starts on a line
        // of its own. The carriage return of the other journal is kept.
        QTest::newRow("an unfinished last line and a CRLF end")
            << Journal({a14}) + a16.left(30) << Journal({b15 + '\r'})
            << QList<QByteArray>{a14, a16.left(30), b15 + '\r'} << 1;
        QTest::newRow("the kept pupil has no journal")
            << QByteArray() << Journal({b15, b17}) << QList<QByteArray>{b15, b17} << 2;
        QTest::newRow("neither has one")
            << QByteArray() << QByteArray() << QList<QByteArray>{} << 0;
        // Merged again after a merge that stopped half-way: nothing is joined twice.
        QTest::newRow("lines already joined")
            << Journal({a14, b15, a16}) << Journal({b15}) << QList<QByteArray>{a14, b15, a16} << 0;
    }

    void joinsJournalsInTimeOrder()
    {
        QFETCH(QByteArray, garde);
        QFETCH(QByteArray, fusionne);
        QFETCH(QList<QByteArray>, attendu);
        QFETCH(int, ajoutees);
        const TFusionJournaux fusion = FusionnerJournaux(garde, fusionne);
        // With no journal on either side the result must be empty, not a lone header, hence the
        // separate case for an empty list.
        QCOMPARE(fusion.contenu, attendu.isEmpty() ? QByteArray() : Journal(attendu));
        QCOMPARE(fusion.ajoutees, ajoutees);
    }

    void mergesTheFilesAndArchivesTheOther()
    {
        QVERIFY(Ecrire(chemin("ZOE.sco"), Scores({{"CARTI1", 3, 60}})));
        QVERIFY(Ecrire(chemin("ZOE.jnl"), Journal({Seance("CARTI1", 14, 60)})));
        // The other pupil has a different first name, so the confirmation text can be checked for
        // both people and the archived file can be told from the merged one.
        const QByteArray autre =
            Scores({{"CARTI1", 1, 95}, {"CARTI2", 1, 40}}, Fiche("MARTIN", "Zoee", "CM1"));
        const QByteArray journalAutre =
            Journal({Seance("CARTI1", 15, 95), Seance("CARTI2", 15, 40, "10:00:00")});
        // The file names are in lower case while the merge is asked for "ZOEE": codes are matched
        // without regard to case, and the archived files keep the names they had on disk.
        QVERIFY(Ecrire(chemin("zoee.sco"), autre));
        QVERIFY(Ecrire(chemin("zoee.jnl"), journalAutre));

        // CARTI1 is in both files, so one line is combined; CARTI2 is in the other file alone, so
        // one is added. Both runs of the other journal are new to the kept one.
        const TApercuFusion apercu = ApercevoirFusion(dossier(), "ZOE", "ZOEE");
        QVERIFY2(apercu.refus.isEmpty(), qPrintable(apercu.refus));
        QCOMPARE(apercu.scores.combinees, 1);
        QCOMPARE(apercu.scores.ajoutees, 1);
        QCOMPARE(apercu.journaux.ajoutees, 2);
        // The teacher must see who is merged into whom, by code, name and class, with the counts
        // in the right singular or plural form.
        const QString question = TexteConfirmationFusion("ZOE", "ZOEE", apercu);
        QVERIFY2(question.contains("ZOEE (Zoee MARTIN, CM1)") &&
                     question.contains("ZOE (Zoe MARTIN, CM1)") &&
                     question.contains("1 ligne de score combinée") &&
                     question.contains("2 lignes de journal ajoutées"),
                 qPrintable(question));
        // The preview writes nothing.
        QCOMPARE(Lire(chemin("zoee.sco")), autre);

        const TApercuFusion fusion = FusionnerEleves(dossier(), "ZOE", "ZOEE");
        QVERIFY2(fusion.refus.isEmpty(), qPrintable(fusion.refus));
        // 3 + 1 = 4 attempts, and 95 because the run of the 15th follows that of the 14th. CARTI2
        // is taken over as it was.
        QCOMPARE(Texte(Lignes(Lire(chemin("ZOE.sco")))), QStringLiteral("CARTI1:4:95 CARTI2:1:40"));
        QCOMPARE(Lire(chemin("ZOE.jnl")),
                 Journal({Seance("CARTI1", 14, 60), Seance("CARTI1", 15, 95),
                          Seance("CARTI2", 15, 40, "10:00:00")}));
        QVERIFY(!QFile::exists(chemin("zoee.sco")));
        QVERIFY(!QFile::exists(chemin("zoee.jnl")));
        // The other pupil's files are moved as they were, not rewritten, so the archive still
        // holds what existed before the merge.
        QCOMPARE(Lire(archive("zoee.sco")), autre);
        QCOMPARE(Lire(archive("zoee.jnl")), journalAutre);
        // The lock files beside the score files must be gone too, for both pupils.
        QVERIFY(!QFile::exists(chemin("ZOE.sco.lck")));
        QVERIFY(!QFile::exists(chemin("zoee.sco.lck")));
    }

    // The last column is a piece of the French refusal message, enough to tell one reason from
    // another without fixing the whole wording.
    void refusesAMergeThatCannotBeDone_data()
    {
        QTest::addColumn<QString>("garde");
        QTest::addColumn<QString>("fusionne");
        QTest::addColumn<QString>("refus");
        // The two spellings name one pupil, since codes ignore case. Going on would merge a file
        // into itself and then archive it.
        QTest::newRow("the same pupil") << "ZOE"
                                        << "zoe"
                                        << "le même élève";
        QTest::newRow("no such pupil kept") << "ABSENT"
                                            << "ZOE"
                                            << "« ABSENT » n'est pas";
        QTest::newRow("no such pupil merged") << "ZOE"
                                              << "ABSENT"
                                              << "« ABSENT » n'est pas";
        QTest::newRow("too short a file") << "ZOE"
                                          << "COURT"
                                          << "trop courte";
        QTest::newRow("too many lines") << "ZOE"
                                        << "LONG"
                                        << "lignes de score";
        QTest::newRow("the archive refuses the other pupil") << "ZOE"
                                                             << "AUTRE"
                                                             << "rien n'est fusionné";
    }

    void refusesAMergeThatCannotBeDone()
    {
        QFETCH(QString, garde);
        QFETCH(QString, fusionne);
        QFETCH(QString, refus);
        const QByteArray zoe = Scores({{"CARTI1", 1, 50}});
        QVERIFY(Ecrire(chemin("ZOE.sco"), zoe));
        QVERIFY(Ecrire(chemin("COURT.sco"), QByteArray(20, 'x')));
        // One line more than a file may hold once merged.
        QByteArray longue = Scores({});
        for (qsizetype i = 0; i < maxLignesLues; ++i) {
            // The themes are "0", "1", "2" and so on, so none matches ZOE's CARTI1 and no line is
            // combined. The merged file would need maxLignesLues + 1 lines.
            TLigneScore ligne = TLigneScore::Pour(QString::number(i), Programme);
            longue += ligne.VersOctets();
        }
        QVERIFY(Ecrire(chemin("LONG.sco"), longue));
        const QByteArray autre = Scores({{"CARTI1", 1, 90}});
        // An ordinary file takes the place of the archive folder, so the other pupil cannot be
        // moved there. It is made for this row alone, because the other rows check that nothing
        // exists at that path.
        if (fusionne == "AUTRE") {
            QVERIFY(Ecrire(chemin("AUTRE.sco"), autre));
            QVERIFY(Ecrire(DossierArchives(dossier()), "pas un dossier"));
        }
        const TApercuFusion fusion = FusionnerEleves(dossier(), garde, fusionne);
        QVERIFY2(fusion.refus.contains(refus), qPrintable(fusion.refus));
        // Whatever the reason for refusing, the kept pupil's file must be untouched; a merge that
        // cannot archive the other pupil must not leave the scores counted in both files.
        QCOMPARE(Lire(chemin("ZOE.sco")), zoe);
        if (fusionne == "AUTRE")
            QCOMPARE(Lire(chemin("AUTRE.sco")), autre);
        else
            QVERIFY(!QFileInfo::exists(DossierArchives(dossier())));
    }

    // Another program holding the merged-away pupil's file: the merge waits, and what that program
    // added meanwhile is merged too, in whichever order the codes are given.
    void mergeWaitsForAnotherProgramsLock_data()
    {
        // The locked pupil's code sorts after the kept one in the first row and before it in the
        // second, so the wait is tried on either side of the alphabetical order.
        QTest::addColumn<QString>("garde");
        QTest::addColumn<QString>("fusionne");
        QTest::newRow("kept code first") << "AZOE"
                                         << "ZOEE";
        QTest::newRow("kept code last") << "ZOEE"
                                        << "AZOE";
    }

    void mergeWaitsForAnotherProgramsLock()
    {
        QFETCH(QString, garde);
        QFETCH(QString, fusionne);
        QVERIFY(Ecrire(chemin(garde + ".sco"), Scores({{"CARTI1", 1, 50}})));
        QVERIFY(Ecrire(chemin(fusionne + ".sco"), Scores({{"CARTI1", 1, 70}})));
        std::atomic<bool> tient{false};
        std::thread autre([&] {
            // The lock lives as long as this variable, to the end of the lambda, so the
            // replacement below is written before the merge can get in.
            const auto eleve = TEleveVerrouille::Verrouiller(dossier(), fusionne);
            tient = true;
            // Leaves the merge time to reach the lock. If it read the file without waiting, it
            // would miss the TARD line written after the pause.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            eleve->Fiche().Remplacer(Scores({{"CARTI1", 1, 70}, {"TARD", 1, 33}}));
        });
        // The merge must not start before the other thread holds the lock, or it could finish
        // first and the test would prove nothing.
        while (!tient)
            std::this_thread::yield();
        const TApercuFusion fusion = FusionnerEleves(dossier(), garde, fusionne);
        // Joined before the checks: a failed QVERIFY returns at once, and destroying a thread that
        // is still joinable ends the program.
        autre.join();
        QVERIFY2(fusion.refus.isEmpty(), qPrintable(fusion.refus));
        // 1 + 1 = 2 attempts. There are no journals, so the kept pupil's 50 stays, and TARD shows
        // that the file was read after the lock was released.
        QCOMPARE(Texte(Lignes(Lire(chemin(garde + ".sco")))),
                 QStringLiteral("CARTI1:2:50 TARD:1:33"));
    }

    // A pupil recording in a loop while the teacher merges: every recording that says it was
    // written is in the kept file, and none leaves a file of the merged code behind.
    void recordingsDuringAMergeAreKeptOrReported()
    {
        QVERIFY(Ecrire(chemin("ZOE.sco"), Scores({{"CARTI1", 10, 50}})));
        QVERIFY(Ecrire(chemin("ZOEE.sco"), Scores({{"CARTI1", 1, 70}})));
        // Successful score and journal writes are counted apart, because a recording can reach the
        // score file and then fail to reach the journal.
        std::atomic<int> ecrites{0};
        std::atomic<int> journal{0};
        std::atomic<bool> fini{false};
        std::thread eleve([&] {
            for (int i = 0; i < 200 && !fini; ++i) {
                TLigneScore ligne = TLigneScore::Pour(QStringLiteral("CARTI1"), Programme);
                TFicheEleve fiche;
                try {
                    // False means the pupil's score file is no longer there, so the loop ends;
                    // trying again could not succeed.
                    if (!EnregistrerNote(dossier(), "ZOEE", ligne, 80, fiche))
                        break;
                    ++ecrites;
                    if (AjouterAuJournal(dossier(), "ZOEE", Run(80)))
                        ++journal;
                } catch (const ErreurFichier&) {
                    // A lock kept too long: the pupil is told; nothing was counted.
                }
            }
        });
        // Lets some recordings through first, so the merge is likely to fall in the middle of the
        // loop. The checks below hold however many got in.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const TApercuFusion fusion = FusionnerEleves(dossier(), "ZOE", "ZOEE");
        fini = true;
        eleve.join();
        QVERIFY2(fusion.refus.isEmpty(), qPrintable(fusion.refus));
        const QList<TLigneScore> lignes = Lignes(Lire(chemin("ZOE.sco")));
        QCOMPARE(lignes.size(), 1);
        // Ten attempts from ZOE, one from ZOEE, and one for each recording reported as written: 37
        // of them would give 48. A smaller number means a recording was lost, a larger one that it
        // was counted twice.
        QCOMPARE(int(lignes[0].NbEssais), 10 + 1 + ecrites);
        // One newline for the header and one per run, so 37 runs give 38. Without any run there is
        // no journal, and Lire gives an empty array with no newline.
        QCOMPARE(Lire(chemin("ZOE.jnl")).count('\n'), journal == 0 ? 0 : 1 + journal);
        QVERIFY(!QFile::exists(chemin("ZOEE.sco")));
        QVERIFY(!QFile::exists(chemin("ZOEE.jnl")));
    }

    void archivesAndBringsBack()
    {
        // An unusual mode, unlike the private one QTemporaryDir sets, so that finding it on the
        // archive folder later shows it was copied from the pupils' folder and did not come from a
        // default.
        QVERIFY(::chmod(QFile::encodeName(dossier()).constData(), 0751) == 0);
        const QByteArray fiche = Scores({{"CARTI1", 1, 50}});
        const QByteArray journal = Journal({Seance("CARTI1", 14, 50)});
        QVERIFY(Ecrire(chemin("Zoe.sco"), fiche));
        QVERIFY(Ecrire(chemin("Zoe.jnl"), journal));
        const TIssueArchive archivage = ArchiverEleve(dossier(), "ZOE");
        QVERIFY2(archivage.estFaite(), qPrintable(archivage.refus));
        QVERIFY(!QFile::exists(chemin("Zoe.sco")) && !QFile::exists(chemin("Zoe.jnl")));
        QCOMPARE(Lire(archive("Zoe.sco")), fiche);
        QCOMPARE(Lire(archive("Zoe.jnl")), journal);
        struct stat etat = {};
        QVERIFY(::stat(QFile::encodeName(DossierArchives(dossier())).constData(), &etat) == 0);
        // The mask drops the file type bits that st_mode also carries and keeps the permissions
        // with the set-id and sticky bits.
        QCOMPARE(etat.st_mode & 07777, mode_t(0751));
        QVERIFY(!ListerCodes(dossier()).contains("Zoe"));
        const QList<TEleveArchive> archives = ListerArchives(dossier());
        QCOMPARE(archives.size(), 1);
        QCOMPARE(archives[0].code, QStringLiteral("Zoe"));
        QCOMPARE(archives[0].fiche.Prenom.Octets(), QByteArray("Zoe"));

        // Asked for in lower case, the pupil still comes back under the name "Zoe" that the files
        // had. The archive list is then empty, so the files were moved, not copied.
        const TIssueArchive retour = RetablirEleve(dossier(), "zoe");
        QVERIFY2(retour.estFaite(), qPrintable(retour.refus));
        QCOMPARE(Lire(chemin("Zoe.sco")), fiche);
        QCOMPARE(Lire(chemin("Zoe.jnl")), journal);
        QVERIFY(ListerArchives(dossier()).isEmpty());
    }

    // Archived twice: both are kept, numbered; each comes back in turn, the last first, and
    // only while the folder has no file of that code.
    void archivedTwiceKeepsBoth()
    {
        // Different counts and results, so each later comparison shows which of the two archived
        // files is being read.
        const QByteArray premiere = Scores({{"CARTI1", 1, 11}});
        const QByteArray seconde = Scores({{"CARTI1", 2, 22}});
        QVERIFY(Ecrire(chemin("ZOE.sco"), premiere));
        QVERIFY(ArchiverEleve(dossier(), "ZOE").estFaite());
        // Another program of the family registered the code again.
        QVERIFY(Ecrire(chemin("ZOE.sco"), seconde));
        QVERIFY(Ecrire(chemin("ZOE.jnl"), Journal({})));
        QVERIFY(ArchiverEleve(dossier(), "ZOE").estFaite());
        QCOMPARE(Lire(archive("ZOE.sco")), premiere);
        // The second archiving takes the number 2 instead of overwriting the first. Its journal
        // gets the same number although the first had none, so score file and journal stay a pair.
        QCOMPARE(Lire(archive("ZOE.2.sco")), seconde);
        QVERIFY(QFile::exists(archive("ZOE.2.jnl")));
        QCOMPARE(ListerArchives(dossier()).size(), 2);

        QVERIFY(RetablirEleve(dossier(), "ZOE").estFaite());
        // The highest number comes back first and loses its number on the way, for the journal as
        // well.
        QCOMPARE(Lire(chemin("ZOE.sco")), seconde);
        QVERIFY(QFile::exists(chemin("ZOE.jnl")));
        // The folder now has a ZOE.sco again, so the older archive is refused. Both files must be
        // as before, since moving it would have overwritten the pupil's current scores.
        const TIssueArchive refus = RetablirEleve(dossier(), "ZOE");
        QVERIFY2(refus.refus.contains("de nouveau un fichier"), qPrintable(refus.refus));
        QCOMPARE(Lire(archive("ZOE.sco")), premiere);
        QCOMPARE(Lire(chemin("ZOE.sco")), seconde);
    }

    void refusesAnArchivingThatCannotBeDone_data()
    {
        QTest::addColumn<QString>("preparation");
        QTest::addColumn<QString>("refus");
        QTest::newRow("no such pupil") << "absent"
                                       << "n'est pas dans le dossier";
        QTest::newRow("archives is a file") << "fichier"
                                            << "n'est pas un dossier";
    }

    void refusesAnArchivingThatCannotBeDone()
    {
        QFETCH(QString, preparation);
        QFETCH(QString, refus);
        const QByteArray fiche = Scores({{"CARTI1", 1, 50}});
        // The row "absent" leaves the folder empty; "fichier" writes the pupil and also puts an
        // ordinary file where the archive folder should be.
        if (preparation != "absent")
            QVERIFY(Ecrire(chemin("ZOE.sco"), fiche));
        if (preparation == "fichier")
            QVERIFY(Ecrire(DossierArchives(dossier()), "x"));
        const TIssueArchive issue = ArchiverEleve(dossier(), "ZOE");
        QVERIFY2(issue.refus.contains(refus), qPrintable(issue.refus));
        if (preparation != "absent")
            QCOMPARE(Lire(chemin("ZOE.sco")), fiche);
    }

    void refusesToBringBackWhatIsNotThere_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("no archive at all") << "ZOE";
        // A text with a path in it gets the same answer as an unknown pupil and is not followed
        // out of the archive folder.
        QTest::newRow("not a code") << "../ZOE";
    }

    void refusesToBringBackWhatIsNotThere()
    {
        QFETCH(QString, code);
        const TIssueArchive issue = RetablirEleve(dossier(), code);
        QVERIFY2(issue.refus.startsWith("Aucun élève archivé"), qPrintable(issue.refus));
    }

    // The code of an archived pupil stays taken for new pupils, in any case, so that the pupil
    // can come back.
    void archivedCodesStayTaken()
    {
        QVERIFY(Ecrire(chemin("ZOE.sco"), Scores({})));
        QVERIFY(ArchiverEleve(dossier(), "ZOE").estFaite());
        QVERIFY(EstCodeArchive(dossier(), "zoe"));
        // The whole code has to match; the beginning of an archived code is still free.
        QVERIFY(!EstCodeArchive(dossier(), "ZO"));
        QCOMPARE(CodesArchives(dossier()), QSet<QString>{"ZOE"});
        const TFicheEleve fiche = Fiche("MARTIN", "Zoe", "CM2");
        // The folder has no file of that code at this point, so the refusal comes from the archive
        // alone, even with the code in another case.
        QCOMPARE(CreerFicheNeuve(dossier(), "Zoe", fiche), TCreationFiche::Existe);
        QVERIFY(!CreerFiche(dossier(), "ZOE", fiche));
        // A refused creation must not leave an empty or partial file behind, under either
        // spelling.
        QVERIFY(!QFile::exists(chemin("ZOE.sco")) && !QFile::exists(chemin("Zoe.sco")));
        QCOMPARE(CreerFicheNeuve(dossier(), "ZOEE", fiche), TCreationFiche::Creee);
    }

    // A pupil who played while the teacher archived: the recording waits for the locks, then
    // finds no file and says so; no file of that code is left in the folder.
    void recordingAfterTheFilesWentIsReported_data()
    {
        QTest::addColumn<TRecordeur>("recordeur");
        QTest::addColumn<bool>("journalAvant");
        QTest::newRow("score line") << TRecordeur::Score << true;
        QTest::newRow("journal line, journal there") << TRecordeur::Journal << true;
        // With no journal beforehand, the append itself would have to create the file. This row
        // checks that it does not do so once the pupil is gone.
        QTest::newRow("journal line, first run") << TRecordeur::Journal << false;
    }

    void recordingAfterTheFilesWentIsReported()
    {
        QFETCH(TRecordeur, recordeur);
        QFETCH(bool, journalAvant);
        QVERIFY(Ecrire(chemin("ZOE.sco"), Scores({{"CARTI1", 1, 50}})));
        const QByteArray journal = Journal({Seance("CARTI1", 14, 50)});
        if (journalAvant)
            QVERIFY(Ecrire(chemin("ZOE.jnl"), journal));
        // Starts as true so that the check at the end passes only if the recording really ran and
        // returned false.
        std::atomic<bool> ecrit{true};
        // Declared outside the block because the thread can be joined only once the locks are
        // released; joining inside would wait for ever on a thread that waits for those locks.
        std::optional<std::thread> eleve;
        {
            // Taken before the pupil's thread starts and held to the end of the block, so the
            // recording cannot slip in before the files are moved.
            const auto verrous = TEleveVerrouille::Verrouiller(dossier(), "ZOE");
            QVERIFY(verrous);
            eleve.emplace([&] {
                TLigneScore ligne = TLigneScore::Pour(QStringLiteral("CARTI1"), Programme);
                TFicheEleve fiche;
                ecrit = recordeur == TRecordeur::Score
                            ? EnregistrerNote(dossier(), "ZOE", ligne, 90, fiche)
                            : AjouterAuJournal(dossier(), "ZOE", Run(90));
            });
            // Time for the pupil's program to open the files and wait for the locks.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // Archives under the locks already held, which are passed in, so there is no gap
            // between locking and moving in which the recording could write.
            QVERIFY(ArchiverEleveVerrouille(dossier(), *verrous).estFaite());
        }
        eleve->join();
        QVERIFY(!ecrit);
        // Neither a score file, a journal nor a lock file may be left. The archive folder is a
        // directory, so this listing leaves it out.
        QCOMPARE(QDir(dossier()).entryList(QDir::Files), QStringList{});
        // The archived file still has one attempt at 50: the recording of 90 did not follow the
        // file into the archive through a handle opened before the move.
        QCOMPARE(Lire(archive("ZOE.sco")), Scores({{"CARTI1", 1, 50}}));
        if (journalAvant)
            QCOMPARE(Lire(archive("ZOE.jnl")), journal);
    }
};

QTEST_GUILESS_MAIN(TestScoresFusion)
#include "tst_scores_fusion.moc"
