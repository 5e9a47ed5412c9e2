// SPDX-License-Identifier: GPL-3.0-or-later
// The overview's period: its first day for a given day, and the class seen over the runs of the
// period only (history, best results, errors, CSV, parents' page), the score lines untouched.
#include "ClasseFixture.h"
#include "LignesEleve.h"

#include <QtTest>
#include <bilan/model/ErreursClasse.h>
#include <bilan/model/LecteurClasse.h>
#include <bilan/model/LigneCommande.h>
#include <bilan/model/ModeleClasse.h>
#include <bilan/model/PageParents.h>
#include <bilan/model/Periode.h>

// Checks that choosing a period narrows what is read of a class by date. The first tests take the
// date arithmetic and the command-line words alone, from tables of rows. The others each build a
// fresh class folder, add older runs to DUPONT's journal, and read it back through the reader and
// the model, or through the CSV export. Expected figures rest on a fixed day and on the December
// journal of the fixture, so the real date plays no part. A baseline of December alone has to be
// read before the older runs are added.
Q_DECLARE_METATYPE(TPeriode)
Q_DECLARE_METATYPE(std::optional<TPeriode>)

namespace {
// A Saturday: the week began on Monday the 21st, the month on the 1st, the school year on
// 1 September 2026.
const QDate Aujourdhui(2026, 12, 26);

// A run of DUPONT's first theme before December, each question with two sign errors.
QByteArray runAncien(const QDateTime& quand)
{
    // With five questions in the run, two errors each give 10 sign errors a run, and three tries
    // each give 15 answers. The totals expected further down are multiples of these.
    TLigneJournal ligne = runJournal(quand, QStringLiteral("CARTI1"), 1, 100);
    for (TQuestionJournal& question : ligne.questions) {
        question.essais = 3;
        question.erreurs = QStringList(2, CodeGenreErreur(TGenreErreur::SigneAbscisse));
    }
    // The line feed ends the record, so several runs can be joined with + and still be read one
    // per line.
    return FormaterLigneJournal(ligne).toUtf8() + '\n';
}

// DUPONT's December journal with three older runs: the last day of the summer holidays, the
// first day of the school year, and November.
void ajouterRunsAnciens(const TClasseFixture& classe)
{
    // The first two runs are one second apart, on either side of the school year's start, so an
    // error of one second or one day at the limit changes the counts. They come after the newer
    // December runs in the journal, so a run's place in the file says nothing about its date.
    classe.ajouter(QStringLiteral("DUPONT.jnl"),
                   runAncien(QDateTime(QDate(2026, 8, 31), QTime(23, 59, 59))) +
                       runAncien(QDateTime(QDate(2026, 9, 1), QTime(0, 0))) +
                       runAncien(QDateTime(QDate(2026, 11, 30), QTime(18, 0))));
}

// Reads the folder from scratch with a new reader and model, so no state passes from one call to
// the next. The period is set before the first reading here; modelChangesPeriodInPlace covers the
// other order. The pupil is returned by value and outlives the local model. An empty debut means
// no limit.
TEleve dupont(const QString& dossier, const std::optional<QDateTime>& debut)
{
    TLecteurClasse lecteur(dossier);
    TModeleClasse modele;
    modele.definirDebutPeriode(debut);
    modele.appliquer(lecteur.actualiser());
    return *modele.eleveParCle(QStringLiteral("DUPONT"));
}

// A kind of error that is not in the pupil's list counts as 0, which is what the month and week
// rows expect for the sign errors.
int compte(const TEleve& eleve, TGenreErreur genre)
{
    for (const auto& [genreVu, nombre] : eleve.erreurs)
        if (genreVu == genre)
            return nombre;
    return 0;
}
} // namespace

// QtTest runs the private slots in the order declared and calls a slot once for each row of the
// function of the same name ending in _data. Each test makes its own fixture, so the order does
// not matter.
class TestBilanPeriode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstDayOfThePeriod_data();
    void firstDayOfThePeriod();
    void startsAtLocalMidnight();
    void wordsOfTheCommandLine_data();
    void wordsOfTheCommandLine();
    void runsBeforeThePeriodAreLeftOut_data();
    void runsBeforeThePeriodAreLeftOut();
    void classErrorTableFollowsThePeriod();
    void modelChangesPeriodInPlace();
    void csvAndParentsPageUseThePeriod();
};

void TestBilanPeriode::firstDayOfThePeriod_data()
{
    QTest::addColumn<TPeriode>("periode");
    QTest::addColumn<QDate>("jour");
    QTest::addColumn<QDate>("premier");
    const auto p = TPeriode::Semaine;
    QTest::newRow("week, on a Monday") << p << QDate(2026, 12, 21) << QDate(2026, 12, 21);
    QTest::newRow("week, on a Sunday") << p << QDate(2026, 12, 27) << QDate(2026, 12, 21);
    // 2 January 2027 is a Saturday, so its week goes back over the year's end to Monday 28
    // December 2026.
    QTest::newRow("week, over the new year") << p << QDate(2027, 1, 2) << QDate(2026, 12, 28);
    const auto m = TPeriode::Mois;
    QTest::newRow("month, on the 1st") << m << QDate(2026, 12, 1) << QDate(2026, 12, 1);
    QTest::newRow("month, on the 31st") << m << QDate(2026, 12, 31) << QDate(2026, 12, 1);
    QTest::newRow("month, new year's day") << m << QDate(2027, 1, 1) << QDate(2027, 1, 1);
    QTest::newRow("month, 29 February") << m << QDate(2028, 2, 29) << QDate(2028, 2, 1);
    const auto r = TPeriode::Rentree;
    // Before 1 September the school year is the one begun the calendar year before: 31 August 2026
    // gives 1 September 2025, while the next day starts a new one.
    QTest::newRow("year, the day before") << r << QDate(2026, 8, 31) << QDate(2025, 9, 1);
    QTest::newRow("year, 1 September") << r << QDate(2026, 9, 1) << QDate(2026, 9, 1);
    QTest::newRow("year, the day after") << r << QDate(2026, 9, 2) << QDate(2026, 9, 1);
    QTest::newRow("year, 31 December") << r << QDate(2026, 12, 31) << QDate(2026, 9, 1);
    QTest::newRow("year, new year's day") << r << QDate(2027, 1, 1) << QDate(2026, 9, 1);
}

void TestBilanPeriode::firstDayOfThePeriod()
{
    QFETCH(TPeriode, periode);
    QFETCH(QDate, jour);
    QFETCH(QDate, premier);
    QCOMPARE(PremierJourPeriode(periode, jour), std::optional<QDate>(premier));
    // The whole history has no first day, whatever the day given: the result is an empty optional,
    // not some very early date.
    QVERIFY(!PremierJourPeriode(TPeriode::Tout, jour));
}

void TestBilanPeriode::startsAtLocalMidnight()
{
    // The expected QDateTime has no time zone argument, so it is in local time. Midnight itself
    // belongs to the period.
    QCOMPARE(DebutPeriode(TPeriode::Mois, Aujourdhui),
             std::optional<QDateTime>(QDateTime(QDate(2026, 12, 1), QTime(0, 0))));
    QVERIFY(!DebutPeriode(TPeriode::Tout, Aujourdhui));
}

void TestBilanPeriode::wordsOfTheCommandLine_data()
{
    QTest::addColumn<QString>("mot");
    QTest::addColumn<std::optional<TPeriode>>("periode");
    QTest::newRow("semaine") << "semaine" << std::optional(TPeriode::Semaine);
    QTest::newRow("mois") << "mois" << std::optional(TPeriode::Mois);
    QTest::newRow("rentree") << "rentree" << std::optional(TPeriode::Rentree);
    QTest::newRow("tout") << "tout" << std::optional(TPeriode::Tout);
    // An unknown word gives an empty optional, which differs from "tout", a valid word with a
    // value of its own. Matching is case-sensitive, and the wording shown to the user is not
    // accepted.
    QTest::newRow("capital") << "Mois" << std::optional<TPeriode>();
    QTest::newRow("the window's name") << "ce mois-ci" << std::optional<TPeriode>();
    QTest::newRow("empty") << "" << std::optional<TPeriode>();
}

void TestBilanPeriode::wordsOfTheCommandLine()
{
    QFETCH(QString, mot);
    QFETCH(std::optional<TPeriode>, periode);
    QCOMPARE(PeriodeDuMot(mot), periode);
}

void TestBilanPeriode::runsBeforeThePeriodAreLeftOut_data()
{
    QTest::addColumn<TPeriode>("periode");
    QTest::addColumn<int>("seances");
    QTest::addColumn<int>("signes");
    // DUPONT's December: six runs, the last two since Monday.
    QTest::newRow("everything") << TPeriode::Tout << 9 << 30;
    // Of the nine runs only 31 August falls out, leaving 8 runs and 2 x 10 sign errors. The month
    // drops the other two old runs as well, and December has no sign error of its own.
    QTest::newRow("school year") << TPeriode::Rentree << 8 << 20;
    QTest::newRow("month") << TPeriode::Mois << 6 << 0;
    QTest::newRow("week") << TPeriode::Semaine << 2 << 0;
}

void TestBilanPeriode::runsBeforeThePeriodAreLeftOut()
{
    QFETCH(TPeriode, periode);
    QFETCH(int, seances);
    QFETCH(int, signes);
    TClasseFixture classe;
    QVERIFY(classe.pret());
    // Read before the old runs are added, since it is the reference for the fields compared below.
    const TEleve decembre = dupont(classe.dossier(), {});
    ajouterRunsAnciens(classe);
    const TEleve vu = dupont(classe.dossier(), DebutPeriode(periode, Aujourdhui));
    QCOMPARE(vu.seances.size(), seances);
    QCOMPARE(compte(vu, TGenreErreur::SigneAbscisse), signes);
    // The test for Tout comes first because DebutPeriode is then empty and must not be
    // dereferenced.
    for (const TSeance& seance : vu.seances)
        QVERIFY(periode == TPeriode::Tout ||
                seance.horodatage >= THorodatage::De(*DebutPeriode(periode, Aujourdhui)));
    // The old runs scored 100 in the first theme: its best result is theirs only with them.
    QCOMPARE(vu.themes[0].meilleur, signes > 0 ? 100 : decembre.themes[0].meilleur);
    // The score lines carry no date: the same in every period.
    for (std::size_t theme = 0; theme < vu.themes.size(); ++theme) {
        QCOMPARE(vu.themes[theme].dernier, decembre.themes[theme].dernier);
        QCOMPARE(vu.themes[theme].nbEssais, decembre.themes[theme].nbEssais);
    }
    if (periode == TPeriode::Mois) {
        // The month is exactly the December journal.
        QCOMPARE(vu.erreurs, decembre.erreurs);
        QCOMPARE(vu.reponses, decembre.reponses);
        for (std::size_t theme = 0; theme < vu.themes.size(); ++theme) {
            QCOMPARE(vu.themes[theme].meilleur, decembre.themes[theme].meilleur);
            QCOMPARE(vu.themes[theme].derniereSeance.DateHeure(),
                     decembre.themes[theme].derniereSeance.DateHeure());
        }
    }
}

void TestBilanPeriode::classErrorTableFollowsThePeriod()
{
    TClasseFixture classe;
    QVERIFY(classe.pret());
    ajouterRunsAnciens(classe);
    // The table is made for this one pupil, and its only row is returned as a copy, as the list it
    // comes from is a temporary.
    const auto ligneDupont = [&](TPeriode periode) {
        const TEleve e = dupont(classe.dossier(), DebutPeriode(periode, Aujourdhui));
        return ErreursDesEleves({&e}).constFirst();
    };
    const TErreursEleve tout = ligneDupont(TPeriode::Tout);
    const TErreursEleve mois = ligneDupont(TPeriode::Mois);
    QCOMPARE(tout.compte(TGenreErreur::SigneAbscisse), 30);
    QCOMPARE(tout.plusFrequente, std::optional(TGenreErreur::SigneAbscisse));
    QCOMPARE(mois.compte(TGenreErreur::SigneAbscisse), 0);
    QVERIFY(mois.plusFrequente != tout.plusFrequente);
    // Three old runs of 15 answers each: wrong tries count as answers along with the right one.
    QCOMPARE(tout.reponses - mois.reponses, 3 * 15);
}

void TestBilanPeriode::modelChangesPeriodInPlace()
{
    TClasseFixture classe;
    QVERIFY(classe.pret());
    ajouterRunsAnciens(classe);
    TLecteurClasse lecteur(classe.dossier());
    TModeleClasse modele;
    modele.appliquer(lecteur.actualiser());
    const int lignes = modele.rowCount();
    // The spy starts after the first loading, so it counts only what the change of period emits:
    // one dataChanged, with the rows kept.
    QSignalSpy changees(&modele, &QAbstractItemModel::dataChanged);
    modele.definirDebutPeriode(DebutPeriode(TPeriode::Semaine, Aujourdhui));
    QCOMPARE(changees.size(), 1);
    QCOMPARE(modele.rowCount(), lignes);
    QCOMPARE(modele.eleveParCle(QStringLiteral("DUPONT"))->seances.size(), 2);
    // A refresh while a period is chosen reads the pupil over the period too.
    classe.ajouter(QStringLiteral("DUPONT.jnl"),
                   runAncien(QDateTime(QDate(2026, 10, 5), QTime(9, 0))));
    // The October run is outside the week, so the count stays at 2, but it must be kept for later:
    // clearing the period then gives 9 + 1 = 10.
    modele.appliquer(lecteur.actualiser());
    QCOMPARE(modele.eleveParCle(QStringLiteral("DUPONT"))->seances.size(), 2);
    // The refresh may have emitted signals too; clearing the spy leaves the next count to the
    // change of period alone.
    changees.clear();
    modele.definirDebutPeriode({});
    QCOMPARE(modele.eleveParCle(QStringLiteral("DUPONT"))->seances.size(), 10);
    QCOMPARE(changees.size(), 1);
    // The same period again changes nothing.
    modele.definirDebutPeriode({});
    QCOMPARE(changees.size(), 1);
    // A pupil read again without a period is seen as read again when a period comes back.
    classe.ajouter(QStringLiteral("DUPONT.jnl"),
                   runAncien(QDateTime(QDate(2026, 12, 24), QTime(10, 0))));
    modele.appliquer(lecteur.actualiser());
    QCOMPARE(modele.eleveParCle(QStringLiteral("DUPONT"))->seances.size(), 11);
    modele.definirDebutPeriode(DebutPeriode(TPeriode::Semaine, Aujourdhui));
    // The two runs of the week plus the one just added on 24 December. A model still holding the
    // week's earlier result would give 2.
    QCOMPARE(modele.eleveParCle(QStringLiteral("DUPONT"))->seances.size(), 3);
    // Going from one period straight to another and then to none must bring back all 11 runs, so
    // narrowing never loses any.
    modele.definirDebutPeriode(DebutPeriode(TPeriode::Mois, Aujourdhui));
    modele.definirDebutPeriode({});
    QCOMPARE(modele.eleveParCle(QStringLiteral("DUPONT"))->seances.size(), 11);
}

void TestBilanPeriode::csvAndParentsPageUseThePeriod()
{
    TClasseFixture classe;
    QVERIFY(classe.pret());
    const QByteArray decembre = ProduireCsv(classe.dossier()).sortie;
    ajouterRunsAnciens(classe);
    const QByteArray tout = ProduireCsv(classe.dossier()).sortie;
    // Makes sure the old runs do show in the CSV; otherwise the comparison after it would prove
    // nothing.
    QVERIFY(tout != decembre);
    QCOMPARE(ProduireCsv(classe.dossier(), DebutPeriode(TPeriode::Mois, Aujourdhui)).sortie,
             decembre);

    const TEleve mois = dupont(classe.dossier(), DebutPeriode(TPeriode::Mois, Aujourdhui));
    // The dates shown are not the limits of the period, which starts on 1 December. Without a
    // period the text has no opening words and begins at the oldest run, 31 August.
    QCOMPARE(ComposerPageParents(mois, TPeriode::Mois).periode,
             QStringLiteral("ce mois-ci, du 14/12/2026 au 22/12/2026"));
    const TEleve toutes = dupont(classe.dossier(), {});
    QCOMPARE(ComposerPageParents(toutes).periode, QStringLiteral("du 31/08/2026 au 22/12/2026"));
}

// Runs without a GUI application, so no display is needed. The moc file is included because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestBilanPeriode)
#include "tst_bilan_periode.moc"
