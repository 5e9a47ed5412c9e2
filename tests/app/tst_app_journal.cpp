// SPDX-License-Identifier: GPL-3.0-or-later
// The run journal as a recorded run leaves it beside the pupil's score file: one line per run,
// with each question's target, tries, skip and kinds of error; a journal that cannot be written
// is said once in the final message and changes nothing else.
#include "FixtureFenetre.h"

#include <QDir>
#include <QLocale>
#include <scores/store/FichierJournal.h>

namespace {

const QString ScoreFinal = QStringLiteral("%1 !\nTon score est de %2%.\n");
const QString JournalImpossible =
    QStringLiteral("Le détail de cet exercice n'a pas pu être noté pour ton enseignant.\n");

void CliquerSur(TForm1& fenetre, double x, double y)
{
    qint16 px = 0;
    qint16 py = 0;
    fenetre.Controles().QuorPlan1->PointVersPixel(x, y, px, py);
    QTest::mouseClick(fenetre.Controles().QuorPlan1, Qt::LeftButton, Qt::NoModifier,
                      QPoint(px, py));
}

void Taper(TForm1& fenetre, const QString& texte)
{
    QLineEdit* reponse = fenetre.Controles().Edit1;
    reponse->clear();
    QTest::keyClicks(reponse, texte);
    QTest::keyClick(reponse, Qt::Key_Return);
}

// The last recorded result of the pupil's only score line.
int ResultatInscrit(const TDossierEleve& eleve)
{
    const QByteArray octets = eleve.Octets();
    return quint8(octets.at(octets.size() - 2)) | quint8(octets.at(octets.size() - 1)) << 8;
}

QString Journal(const TDossierEleve& eleve)
{
    return QDir(eleve.Dossier()).filePath(TDossierEleve::Code + QLatin1String(ExtensionJournal));
}

QDateTime ALaSeconde(const QDateTime& moment)
{
    return moment.addMSecs(-moment.time().msec());
}

} // namespace

class TestJournalFenetre : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    void runMarquerAjouteSaLigne();
    void runLireAjouteSaLigne();
    void runQuitteNoteLesQuestionsAtteintes();
    void journalImpossibleDitUneFois_data();
    void journalImpossibleDitUneFois();
};

// Level 3, marking: a unit off then a hit, a unit off on x then a hit, a hit, seven far misses
// and the skip, a hit.
void TestJournalFenetre::runMarquerAjouteSaLigne()
{
    TDossierEleve eleve;
    TRepondeur repondeur;
    auto fenetre = OuvrirFenetre({QStringLiteral("/3"), TDossierEleve::Code});
    fenetre->Controles().BitBtn4->click();
    const TExercice& exercice = fenetre->Exercice();
    QList<TQuestionJournal> attendu;
    const QDateTime avant = ALaSeconde(QDateTime::currentDateTime());

    auto cible = [&exercice] { return std::make_pair(exercice.CibleX(), exercice.CibleY()); };
    auto [x, y] = cible();
    CliquerSur(*fenetre, x, y + 1);
    CliquerSur(*fenetre, x, y);
    attendu << TQuestionJournal{x, y, 2, false, {"unite"}};
    std::tie(x, y) = cible();
    CliquerSur(*fenetre, x + 1, y);
    CliquerSur(*fenetre, x, y);
    attendu << TQuestionJournal{x, y, 2, false, {"unite"}};
    std::tie(x, y) = cible();
    CliquerSur(*fenetre, x, y);
    attendu << TQuestionJournal{x, y, 1, false, {}};
    std::tie(x, y) = cible();
    for (int essai = 0; essai < 7; ++essai)
        CliquerSur(*fenetre, x, y + 5);
    // x right, y five units off.
    attendu << TQuestionJournal{x, y, 7, true, QStringList(7, QStringLiteral("une_coordonnee"))};
    std::tie(x, y) = cible();
    CliquerSur(*fenetre, x, y);
    attendu << TQuestionJournal{x, y, 1, false, {}};
    QVERIFY(!fenetre->isVisible());

    const QString note = QString::number(ResultatInscrit(eleve));
    QCOMPARE(repondeur.vues.last().texte, ScoreFinal.arg("Echec", note));
    const TLectureJournal lecture = LireJournal(Journal(eleve));
    QCOMPARE(lecture.etat, TLectureJournal::TEtat::Lu);
    QVERIFY(lecture.abimees.isEmpty());
    QCOMPARE(lecture.lignes.size(), 1);
    const TLigneJournal& ligne = lecture.lignes[0];
    QVERIFY(ligne.horodatage >= avant && ligne.horodatage <= QDateTime::currentDateTime());
    QCOMPARE(ligne.programme, QStringLiteral("CARTILO"));
    QCOMPARE(ligne.theme, QStringLiteral("CARTI3"));
    QCOMPARE(ligne.lecture, false);
    QCOMPARE(ligne.niveau, 3);
    QCOMPARE(QString::number(ligne.score), note);
    QCOMPARE(ligne.questions, attendu);
}

// Level 2, reading: a form error and a unit off, then four right pairs; a second run adds its
// own line after the first.
void TestJournalFenetre::runLireAjouteSaLigne()
{
    TDossierEleve eleve;
    for (int run = 1; run <= 2; ++run) {
        TRepondeur repondeur;
        auto fenetre = OuvrirFenetre({QStringLiteral("/-2"), TDossierEleve::Code});
        fenetre->Controles().BitBtn4->click();
        const TExercice& exercice = fenetre->Exercice();
        QList<TQuestionJournal> attendu;
        const double x = exercice.CibleX();
        const double y = exercice.CibleY();
        Taper(*fenetre, QStringLiteral("2;3"));
        Taper(*fenetre, QStringLiteral("(%1;%2)").arg(x + 1).arg(y));
        Taper(*fenetre, QStringLiteral("(%1;%2)").arg(x).arg(y));
        attendu << TQuestionJournal{x, y, 3, false, {"ecriture", "unite"}};
        for (int question = 1; question < 5; ++question) {
            attendu << TQuestionJournal{exercice.CibleX(), exercice.CibleY(), 1, false, {}};
            Taper(*fenetre,
                  QStringLiteral("(%1;%2)").arg(exercice.CibleX()).arg(exercice.CibleY()));
        }
        QVERIFY(!fenetre->isVisible());
        QCOMPARE(repondeur.vues.last().texte, ScoreFinal.arg("Bravo").arg(95));

        const TLectureJournal lecture = LireJournal(Journal(eleve));
        QCOMPARE(lecture.lignes.size(), run);
        QVERIFY(lecture.abimees.isEmpty());
        const TLigneJournal& ligne = lecture.lignes.last();
        QCOMPARE(ligne.theme, QStringLiteral("CARTI2Lu"));
        QCOMPARE(ligne.lecture, true);
        QCOMPARE(ligne.niveau, 2);
        QCOMPARE(ligne.score, 95);
        QCOMPARE(ligne.questions, attendu);
    }
}

// Leaving during the third question records the three questions reached, the third untried.
void TestJournalFenetre::runQuitteNoteLesQuestionsAtteintes()
{
    TDossierEleve eleve;
    TRepondeur repondeur;
    auto fenetre = OuvrirFenetre({QStringLiteral("/1"), TDossierEleve::Code});
    fenetre->Controles().BitBtn4->click();
    const TExercice& exercice = fenetre->Exercice();
    for (int question = 0; question < 2; ++question)
        CliquerSur(*fenetre, exercice.CibleX(), exercice.CibleY());
    const double x = exercice.CibleX();
    const double y = exercice.CibleY();
    repondeur.choix = {QStringLiteral("&Oui")};
    fenetre->Controles().BitBtn1->click();
    QVERIFY(!fenetre->isVisible());

    const TLectureJournal lecture = LireJournal(Journal(eleve));
    QCOMPARE(lecture.lignes.size(), 1);
    const TLigneJournal& ligne = lecture.lignes[0];
    QCOMPARE(ligne.score, 40);
    QCOMPARE(ligne.questions.size(), 3);
    QCOMPARE(ligne.questions[2], (TQuestionJournal{x, y, 0, false, {}}));
    QVERIFY(FormaterLigneJournal(ligne).endsWith(QStringLiteral(";;;;;;;")));
}

// A journal that cannot be written, whatever stands at its name: the score line is recorded all
// the same and the final message says it once. Nothing is made through a link.
void TestJournalFenetre::journalImpossibleDitUneFois_data()
{
    QTest::addColumn<bool>("lien");
    QTest::newRow("a folder") << false;
    QTest::newRow("a link to nowhere") << true;
}

void TestJournalFenetre::journalImpossibleDitUneFois()
{
    QFETCH(bool, lien);
    TDossierEleve eleve;
    const QString journal = Journal(eleve);
    const QString cible = eleve.Dossier() + QStringLiteral("-ailleurs");
    if (lien)
        QVERIFY(QFile::link(cible, journal));
    else
        QVERIFY(QDir().mkdir(journal));
    TRepondeur repondeur;
    auto fenetre = OuvrirFenetre({QStringLiteral("/1"), TDossierEleve::Code});
    fenetre->Controles().BitBtn4->click();
    const TExercice& exercice = fenetre->Exercice();
    for (int question = 0; question < 5; ++question)
        CliquerSur(*fenetre, exercice.CibleX(), exercice.CibleY());
    QVERIFY(!fenetre->isVisible());

    QCOMPARE(repondeur.Titres().count(QStringLiteral("Info score")), 1);
    QCOMPARE(repondeur.vues.last().texte, ScoreFinal.arg("Bravo").arg(100) + JournalImpossible);
    QCOMPARE(repondeur.Textes().join(QString()).count(JournalImpossible), 1);
    QCOMPARE(ResultatInscrit(eleve), 100);
    QCOMPARE(eleve.Octets().size(), TFicheEleve::taille + 22);
    QVERIFY(!QFileInfo::exists(cible));
}

CARTILO_TEST_FENETRE_MAIN(TestJournalFenetre)
#include "tst_app_journal.moc"
