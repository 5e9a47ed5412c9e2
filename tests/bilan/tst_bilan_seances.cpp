// SPDX-License-Identifier: GPL-3.0-or-later
// A pupil's list of runs in the detail: what each row says, their order, and the period's runs.
#include "ClasseFixture.h"

#include <QtTest>
#include <bilan/model/FormatBilan.h>
#include <bilan/model/JournalEleve.h>
#include <bilan/model/ModeleSeances.h>
#include <bilan/model/Periode.h>
#include <scores/store/FichierJournal.h>

namespace {
// Dupont's journal of the committed class: six runs from 14 to 22 December 2026.
TEleve dupont(const TClasseFixture& classe)
{
    TEleve eleve;
    // The journal alone is read here, not the pupil's record, so the key and the code are set by
    // hand.
    eleve.cle = eleve.code = QStringLiteral("DUPONT");
    LireJournalEleve(classe.Chemin(QStringLiteral("DUPONT.jnl")), eleve);
    return eleve;
}

// The displayed text of one row, column by column in the model's order, so that a single
// comparison checks a whole run.
QStringList ligne(const TModeleSeances& modele, int rang)
{
    QStringList textes;
    for (int colonne = 0; colonne < TModeleSeances::NombreColonnes; ++colonne)
        textes << modele.index(rang, colonne).data().toString();
    return textes;
}

// A finished run with only its time, theme number and score set; the rest keeps its defaults. The
// score is narrowed to quint8, so it must lie between 0 and 255.
TSeance seance(const QString& quand, int theme, int score)
{
    TSeance s;
    s.horodatage = THorodatage::De(QDateTime::fromString(quand, Qt::ISODate));
    s.theme = qint16(theme);
    s.score = quint8(score);
    s.terminee = true;
    return s;
}
} // namespace

class TestBilanSeances : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saysEachRunMostRecentFirst_data();
    void saysEachRunMostRecentFirst();
    void namesItsColumnsInFrench();
    void marksTheScoresBelowThePassMark();
    void putsTheLaterLineFirstAtTheSameMinute();
    void showsTheRunsOfThePeriod_data();
    void showsTheRunsOfThePeriod();
};

// "rang" is the row in the model, where 0 is the latest run. The texts follow the columns: date,
// theme, level, score, errors, state. The mark before the score gives the verdict: 76 has a tick,
// 60 a cross.
void TestBilanSeances::saysEachRunMostRecentFirst_data()
{
    QTest::addColumn<int>("rang");
    QTest::addColumn<QStringList>("textes");
    // The errors count every wrong answer of the run, of every kind.
    QTest::newRow("latest") << 0
                            << QStringList{
                                   "22/12/2026 11:20", "Marquer sur la carte", "2", "✘ 52", "6",
                                   "terminée"};
    QTest::newRow("second") << 1
                            << QStringList{
                                   "21/12/2026 09:00", "Marquer sur la carte", "1", "✔ 84", "2",
                                   "terminée"};
    QTest::newRow("reading mode")
        << 2
        << QStringList{"18/12/2026 10:30", "Lire depuis la carte", "1", "✔ 100", "0", "terminée"};
    // Stopped at its fourth question.
    QTest::newRow("abandoned") << 3
                               << QStringList{
                                      "17/12/2026 14:05", "Marquer sur la carte", "2", "✘ 40", "10",
                                      "abandonnée"};
    QTest::newRow("pass mark") << 4
                               << QStringList{
                                      "16/12/2026 09:12", "Marquer sur la carte", "1", "✔ 76", "2",
                                      "terminée"};
    QTest::newRow("oldest") << 5
                            << QStringList{
                                   "14/12/2026 09:10", "Marquer sur la carte", "1", "✘ 60", "4",
                                   "terminée"};
}

void TestBilanSeances::saysEachRunMostRecentFirst()
{
    QFETCH(int, rang);
    QFETCH(QStringList, textes);
    const TClasseFixture classe;
    QVERIFY(classe.pret());
    TModeleSeances modele;
    modele.definir(dupont(classe));
    // Checked before the row is read: with exactly six runs, every "rang" from 0 to 5 exists.
    QCOMPARE(modele.rowCount(), 6);
    QCOMPARE(ligne(modele, rang), textes);
    // Never the journal's identifiers.
    QCOMPARE(
        modele.index(rang, TModeleSeances::ColonneTheme).data(Qt::ToolTipRole).toString().left(5),
        textes.at(TModeleSeances::ColonneTheme).left(5));
}

void TestBilanSeances::namesItsColumnsInFrench()
{
    // No pupil is set: the headings have to be there for an empty list too.
    const TModeleSeances modele;
    QStringList entetes;
    // Goes up to the model's own column count, so that an added column fails the comparison as
    // well as a missing one.
    for (int colonne = 0; colonne < modele.columnCount(); ++colonne)
        entetes << modele.headerData(colonne, Qt::Horizontal, Qt::DisplayRole).toString();
    QCOMPARE(entetes, (QStringList{"Date", "Thème", "Niveau", "Score", "Erreurs", "État"}));
}

void TestBilanSeances::marksTheScoresBelowThePassMark()
{
    TEleve eleve;
    // Given oldest first, shown latest first: the score equal to the pass mark ends up in row 0
    // and the one just below it in row 1.
    eleve.seances = {seance("2026-12-01T10:00:00", 0, NoteDeReussite - 1),
                     seance("2026-12-02T10:00:00", 0, NoteDeReussite)};
    TModeleSeances modele;
    modele.definir(eleve);
    const auto fond = [&modele](int rang) {
        return modele.index(rang, TModeleSeances::ColonneScore).data(Qt::BackgroundRole);
    };
    // An invalid value means no background of its own. A score equal to the pass mark is not below
    // it.
    QVERIFY(!fond(0).isValid());
    QCOMPARE(fond(1).value<QColor>(), FondSousLaBarre());
    // Only the score says it.
    QVERIFY(!modele.index(1, TModeleSeances::ColonneDate).data(Qt::BackgroundRole).isValid());
}

void TestBilanSeances::putsTheLaterLineFirstAtTheSameMinute()
{
    TEleve eleve;
    // In the journal's order: two runs at the same minute, then an older one written late.
    eleve.seances = {seance("2026-12-03T10:00:00", 0, 10), seance("2026-12-03T10:00:00", 1, 20),
                     seance("2026-12-01T08:00:00", 2, 30)};
    TModeleSeances modele;
    modele.definir(eleve);
    QList<int> scores;
    for (const TSeance& s : modele.seances())
        scores << s.score;
    // The date decides first, so 30 comes last although it was written last. At the same minute
    // the later line wins, 20 before 10; a stable sort by date alone would leave 10 first.
    QCOMPARE(scores, (QList<int>{20, 10, 30}));
}

void TestBilanSeances::showsTheRunsOfThePeriod_data()
{
    QTest::addColumn<int>("periode");
    QTest::addColumn<QDate>("aujourdhui");
    QTest::addColumn<QStringList>("dates");
    // The current day is part of the data, so the expected runs do not depend on the day the test
    // is run.
    QTest::newRow("tout") << int(TPeriode::Tout) << QDate(2026, 12, 23)
                          << QStringList{"22/12/2026 11:20", "21/12/2026 09:00",
                                         "18/12/2026 10:30", "17/12/2026 14:05",
                                         "16/12/2026 09:12", "14/12/2026 09:10"};
    // Since Monday 21 December.
    QTest::newRow("semaine") << int(TPeriode::Semaine) << QDate(2026, 12, 23)
                             << QStringList{"22/12/2026 11:20", "21/12/2026 09:00"};
    // Since 1 September: the whole of December.
    QTest::newRow("rentrée") << int(TPeriode::Rentree) << QDate(2026, 12, 23)
                             << QStringList{"22/12/2026 11:20", "21/12/2026 09:00",
                                            "18/12/2026 10:30", "17/12/2026 14:05",
                                            "16/12/2026 09:12", "14/12/2026 09:10"};
    // The month is the calendar month: on 4 January it leaves out all of December. Counting thirty
    // days back would reach 5 December and keep all six runs.
    QTest::newRow("mois suivant") << int(TPeriode::Mois) << QDate(2027, 1, 4) << QStringList{};
}

void TestBilanSeances::showsTheRunsOfThePeriod()
{
    QFETCH(int, periode);
    QFETCH(QDate, aujourdhui);
    QFETCH(QStringList, dates);
    const TClasseFixture classe;
    QVERIFY(classe.pret());
    TModeleSeances modele;
    // DebutPeriode turns the period and the day into a start, EleveSurPeriode keeps the pupil's
    // runs from there on, and the model shows what is left. The start day itself counts: in the
    // week's row the run of Monday 21 at 09:00 is kept.
    modele.definir(EleveSurPeriode(dupont(classe), DebutPeriode(TPeriode(periode), aujourdhui)));
    QStringList vues;
    for (int rang = 0; rang < modele.rowCount(); ++rang)
        vues << modele.index(rang, TModeleSeances::ColonneDate).data().toString();
    QCOMPARE(vues, dates);
}

// The model and its colours need no window, so this test runs without a GUI application and
// without a display.
QTEST_GUILESS_MAIN(TestBilanSeances)
#include "tst_bilan_seances.moc"
