// SPDX-License-Identifier: GPL-3.0-or-later
// The printed worksheets: the same seed gives the same sheet, the points stay within the level,
// a named pupil's sheet practises the pupil's commonest errors, and the PDF holds the questions
// as text (read back by pdftotext) with a grid of one centimetre per unit (measured on a page
// rendered by pdftoppm).
#include "ClasseFixture.h"

#include <QBuffer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <bilan/fiches/ImpressionFiches.h>
#include <bilan/fiches/ProductionFiches.h>
#include <bilan/model/FicheExercices.h>
#include <bilan/model/LigneCommande.h>
#include <bilan/model/PageParents.h>
#include <exercise/rules/Niveaux.h>
#include <exercise/rules/NombresLocaux.h>

// Checks worksheets and pages for parents from the composed data to the written PDF. Small helpers
// build a pupil and a sheet in memory with a fixed date, so that a test can compose the same sheet
// again and compare it with what the library or the command line produced. The PDF tests write
// into a temporary folder, read the result back through external tools, and skip the remaining
// checks when a tool is not installed. The command line tests parse the arguments first and pass
// the parsed request on to the producer, against a class folder made by the fixture. The metatype
// declared here lets a kind of error be a column of test data.
Q_DECLARE_METATYPE(TGenreErreur)

namespace {
using G = TGenreErreur;
using TComptes = QList<std::pair<TGenreErreur, int>>;
// A fixed day in place of today's date keeps the results the same from run to run. It is a
// Thursday, so its week begins on Monday 21 December, which the weekly page for parents relies on.
const QDate Jour(2026, 12, 24);

// The pupil has a journal file name but no run and no theme result; tests add what they need. The
// errors keep the order given, and the tests list them from the commonest to the rarest.
TEleve eleve(QList<std::pair<TGenreErreur, int>> erreurs)
{
    TEleve e;
    e.cle = e.code = e.nom = QStringLiteral("DURAND");
    e.prenom = QStringLiteral("Léo");
    e.classe = QStringLiteral("CM1");
    e.fichierJournal = QStringLiteral("DURAND.jnl");
    e.erreurs = std::move(erreurs);
    return e;
}

// The seed goes both into the request and into the generator, so the seed recorded with the sheet
// is the one its points were drawn from. Without a pupil the sheet is a plain one for the level.
TFiche fiche(int niveau, bool lecture, quint32 graine, const TEleve* pour = nullptr)
{
    TDemandeFiche demande;
    demande.niveau = niveau;
    demande.lecture = lecture;
    demande.graine = graine;
    return ComposerFiche(demande, pour, GenerateurDeFiche(graine), Jour);
}

// Reduces a sheet to its answers, letter and coordinates, so that two sheets can be compared with
// a readable difference.
QStringList points(const TFiche& f)
{
    QStringList textes;
    for (const TQuestionFiche& q : f.questions)
        textes << TexteReponse(q);
    return textes;
}

// Text extracted from a PDF may be broken or spaced differently from the string that was drawn, so
// the tests strip both sides before they compare. The pattern has no Unicode option and so matches
// ASCII white space only; a no-break space would stay.
QString sansEspaces(QString texte)
{
    texte.remove(QRegularExpression(QStringLiteral("\\s")));
    return texte;
}

// The text of one page of a PDF, by pdftotext.
QString textePage(const QString& pdf, int page)
{
    // The final "-" sends the text to standard output, and giving the same number to -f and -l
    // keeps a single page.
    QProcess outil;
    const QString n = QString::number(page);
    outil.start(QStringLiteral("pdftotext"),
                {"-enc", "UTF-8", "-f", n, "-l", n, pdf, QStringLiteral("-")});
    // A tool that cannot start, runs out of time or exits with an error gives an empty string. A
    // test that a text is absent therefore needs another check that the page was really read.
    if (!outil.waitForFinished() || outil.exitCode() != 0)
        return {};
    return QString::fromUtf8(outil.readAllStandardOutput());
}

// The centres of the runs of `indices` that follow each other.
QList<double> centres(const QList<int>& indices)
{
    // The indices must be in ascending order. For {10, 11, 12, 20} the first run goes from 10 to
    // 12 and gives 11, then 20 stands alone and gives 20.
    QList<double> resultat;
    for (qsizetype i = 0; i < indices.size();) {
        qsizetype j = i;
        while (j + 1 < indices.size() && indices[j + 1] == indices[j] + 1)
            ++j;
        // Dividing by 2.0 keeps the half pixel of a line with an even width: 10 and 11 give 10.5.
        resultat << (indices[i] + indices[j]) / 2.0;
        i = j + 1;
    }
    return resultat;
}

// The mean spacing of the grid's lines across `image`: the columns (or rows) dark without a
// break along more than `longueur` pixels.
double ecartDesLignes(const QImage& image, int longueur, bool colonnes)
{
    // The threshold is close to white, so that pale lines count as dark too.
    constexpr int sombre = 235;
    // n counts the candidate lines and m the pixels along each of them; swapping the two lets one
    // loop measure both directions.
    const int n = colonnes ? image.width() : image.height();
    const int m = colonnes ? image.height() : image.width();
    QList<int> lignes;
    for (int i = 0; i < n; ++i) {
        int suite = 0;
        int plusLongue = 0;
        for (int k = 0; k < m; ++k) {
            const bool fonce = qGray(colonnes ? image.pixel(i, k) : image.pixel(k, i)) < sombre;
            // One light pixel sets the run back to zero, so separate marks on the same column
            // never add up to a line.
            suite = fonce ? suite + 1 : 0;
            plusLongue = std::max(plusLongue, suite);
        }
        if (plusLongue > longueur)
            lignes << i;
    }
    const QList<double> c = centres(lignes);
    // With centres 11, 61 and 111 the result is (111 - 11) / 2 = 50. Only the first, the last and
    // the count matter, so a line missed in between makes the mean larger. Fewer than two lines
    // give 0, which no test accepts as a spacing.
    return c.size() < 2 ? 0.0 : (c.last() - c.first()) / double(c.size() - 1);
}
} // namespace

// Qt Test runs the private slots as tests, in the order of declaration. A slot ending in _data is
// not a test itself: it fills the rows for the slot of the same name, which then runs once for
// each row.
class TestBilanFiches : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sameSeedSameSheet();
    void pointsStayWithinTheLevel_data();
    void pointsStayWithinTheLevel();
    void aimedAtTheCommonestKind_data();
    void aimedAtTheCommonestKind();
    void twoKindsShareTheAimedQuestions();
    void levelSheetSaysWhy_data();
    void levelSheetSaysWhy();
    void pdfHoldsTheQuestionsOfTheSeed();
    void readingSheetShowsNoAnswer();
    void gridUnitIsOneCentimetre();
    void commandLineWritesOneSheetPerPupil();
    void commandLineRefusesTheScoresFolder();
    void parentsPageSaysWhatThePupilDoes();
    void commandLineWritesThePagesForTheParents();
};

// Qt Test calls this once before the first test, so the number format is in place before any
// expected text is compared.
void TestBilanFiches::initTestCase()
{
    // As cartilo-bilan does: the numbers of the exercise, «2,5».
    ChoisirLocaleDesNombres();
}

void TestBilanFiches::sameSeedSameSheet()
{
    const TEleve e = eleve({{G::SigneAbscisse, 4}});
    QCOMPARE(points(fiche(4, false, 1234, &e)), points(fiche(4, false, 1234, &e)));
    // The neighbouring seed must change the points, otherwise the equality above would also hold
    // for a generator that ignores its seed.
    QVERIFY(points(fiche(4, false, 1234, &e)) != points(fiche(4, false, 1235, &e)));
    QCOMPARE(points(fiche(2, true, 7)), points(fiche(2, true, 7)));
    // A question made by hand, with a half and a negative number, pins the exact wording: a comma
    // in the decimal number, a semicolon between the coordinates and spaces inside the brackets.
    TQuestionFiche demi;
    demi.lettre = QLatin1Char('A');
    demi.x = 2.5;
    demi.y = -3;
    QCOMPARE(TexteQuestion(fiche(4, false, 1), demi),
             QStringLiteral("Place le point A ( 2,5 ; -3 )"));
}

// The number of questions varies with the level, from a single one to 12, the most the command
// line accepts.
void TestBilanFiches::pointsStayWithinTheLevel_data()
{
    QTest::addColumn<int>("niveau");
    QTest::addColumn<int>("questions");
    QTest::newRow("level 1") << 1 << 8;
    QTest::newRow("level 2") << 2 << 12;
    QTest::newRow("level 3") << 3 << 1;
    QTest::newRow("level 4") << 4 << 8;
}

void TestBilanFiches::pointsStayWithinTheLevel()
{
    QFETCH(int, niveau);
    QFETCH(int, questions);
    const QList<double> valeurs = ValeursDuNiveau(niveau);
    for (quint32 graine = 0; graine < 50; ++graine) {
        TDemandeFiche demande;
        demande.niveau = niveau;
        demande.questions = questions;
        // Only the generator receives the seed here; the seed in the request keeps its default
        // value.
        const TFiche f = ComposerFiche(demande, nullptr, GenerateurDeFiche(graine), Jour);
        QCOMPARE(f.questions.size(), questions);
        QSet<QString> vus;
        for (qsizetype i = 0; i < f.questions.size(); ++i) {
            const TQuestionFiche& q = f.questions[i];
            // Letters follow the position without a gap: index 0 is A, and index 11, the last of a
            // sheet of 12, is L.
            QCOMPARE(q.lettre, QChar(char16_t(u'A' + i)));
            // Looking up a double by equality works for whole and half units because both have an
            // exact binary form.
            QVERIFY(valeurs.contains(q.x) && valeurs.contains(q.y));
            // The letter is cut off before the insertion. Otherwise A and B on the same point
            // would count as two different entries, and the size check below could not find the
            // duplicate.
            vus.insert(TexteReponse(q).mid(1));
        }
        QCOMPARE(vus.size(), questions);
    }
}

// Each kind is paired with a level that has points to practise it; halves, for instance, need
// level 4. The phrase is only the part that varies, and the test puts it into the full sentence.
void TestBilanFiches::aimedAtTheCommonestKind_data()
{
    QTest::addColumn<int>("niveau");
    QTest::addColumn<TGenreErreur>("genre");
    QTest::addColumn<QString>("phrase");
    QTest::newRow("inversion") << 1 << G::InversionCoordonnees
                               << "l'ordre des coordonnées (d'abord l'abscisse, puis l'ordonnée)";
    QTest::newRow("signe_x") << 3 << G::SigneAbscisse << "le signe de l'abscisse";
    QTest::newRow("signe_y") << 4 << G::SigneOrdonnee << "le signe de l'ordonnée";
    QTest::newRow("deux_signes") << 3 << G::DeuxSignes << "les signes des deux coordonnées";
    QTest::newRow("axe") << 2 << G::Axe << "les points placés sur les axes";
    QTest::newRow("demi") << 4 << G::DemiUnite << "les demi-unités";
    QTest::newRow("unite") << 1 << G::UneUnite << "le compte des graduations";
    QTest::newRow("origine") << 3 << G::Origine << "le compte des graduations à partir de 0";
    QTest::newRow("une_coordonnee")
        << 2 << G::UneCoordonnee << "la lecture des deux coordonnées de chaque point";
}

// Six questions of eight practise the kind; the sheet says so in one sentence.
void TestBilanFiches::aimedAtTheCommonestKind()
{
    QFETCH(int, niveau);
    QFETCH(TGenreErreur, genre);
    QFETCH(QString, phrase);
    // «autre» comes first in count but has nothing to practise.
    const TEleve e = eleve({{G::Autre, 9}, {genre, 5}});
    for (quint32 graine = 0; graine < 20; ++graine) {
        const TFiche f = fiche(niveau, false, graine, &e);
        // The kind with 9 errors is passed over and leaves no trace in the list, although it heads
        // the pupil's errors.
        QCOMPARE(f.vises, QList<TGenreErreur>{genre});
        // The field is empty on the questions drawn without an aim, so counting those where it is
        // set gives the aimed ones.
        const auto visees = std::count_if(f.questions.begin(), f.questions.end(),
                                          [](const TQuestionFiche& q) { return q.vise; });
        QCOMPARE(visees, 6);
        for (const TQuestionFiche& q : f.questions)
            if (q.vise)
                QVERIFY2(PointPourGenre(genre, q.x, q.y), qPrintable(TexteReponse(q)));
        QCOMPARE(f.phrase, QStringLiteral("Cette fiche fait travailler %1.").arg(phrase));
        QCOMPARE(f.nom, QStringLiteral("DURAND"));
    }
}

void TestBilanFiches::twoKindsShareTheAimedQuestions()
{
    // Three kinds in descending order, of which the rarest cannot be practised at the level
    // requested below.
    const TEleve e = eleve({{G::SigneOrdonnee, 7}, {G::Axe, 4}, {G::DemiUnite, 3}});
    const TFiche f = fiche(3, true, 99, &e);
    // Halves are not of level 3; the two commonest that are get four and two questions.
    QCOMPARE(f.vises, (QList<TGenreErreur>{G::SigneOrdonnee, G::Axe}));
    const auto nombre = [&f](TGenreErreur g) {
        return std::count_if(f.questions.begin(), f.questions.end(),
                             [g](const TQuestionFiche& q) { return q.vise == g; });
    };
    // 4 and 2 add up to the same six aimed questions that a single kind receives.
    QCOMPARE(nombre(G::SigneOrdonnee), 4);
    QCOMPARE(nombre(G::Axe), 2);
    QCOMPARE(f.phrase, QStringLiteral("Cette fiche fait travailler le signe de l'ordonnée et les "
                                      "points placés sur les axes."));
}

// The rows follow the reasons a known pupil may get a plain sheet: no journal, no run, no error,
// or only errors that the level cannot practise. The two flags say what the pupil built by the
// test should have.
void TestBilanFiches::levelSheetSaysWhy_data()
{
    QTest::addColumn<bool>("journal");
    QTest::addColumn<bool>("seances");
    QTest::addColumn<TComptes>("erreurs");
    QTest::addColumn<QString>("phrase");
    const QString niveau = QStringLiteral("Cette fiche fait travailler les points du niveau 1");
    using L = TComptes;
    QTest::newRow("no journal") << false << false << L{}
                                << niveau + " : l'élève n'a pas encore de journal.";
    QTest::newRow("no run in the period")
        << true << false << L{}
        << niveau + " : le journal ne compte aucune mission sur la période.";
    QTest::newRow("no error") << true << true << L{}
                              << niveau + " : le journal ne montre pas d'erreur.";
    // Signs and halves have no points at level 1; unknown codes count as «autre».
    QTest::newRow("nothing of this level")
        << true << true << L{{G::SigneOrdonnee, 5}, {G::DemiUnite, 3}, {G::Autre, 2}}
        << niveau + " : les erreurs du journal ne se travaillent pas à ce niveau.";
}

void TestBilanFiches::levelSheetSaysWhy()
{
    QFETCH(bool, journal);
    QFETCH(bool, seances);
    QFETCH(TComptes, erreurs);
    QFETCH(QString, phrase);
    // The helper's pupil has a journal name and no run, so the flags clear the first or add the
    // second.
    TEleve e = eleve(erreurs);
    if (!journal)
        e.fichierJournal.clear();
    if (seances)
        e.seances.append({THorodatage::De(QDateTime(Jour, QTime(9, 0))), 0, 60, true});
    const TFiche f = fiche(1, false, 5, &e);
    // Whatever the reason, the sheet is still a full one, with the default number of questions and
    // none of them aimed.
    QVERIFY(f.vises.isEmpty());
    QCOMPARE(f.questions.size(), QuestionsParFicheDefaut);
    QCOMPARE(f.phrase, phrase);
    // Without a pupil there is no reason to give, and the sentence ends after the level. This
    // differs from a known pupil who has no journal.
    QCOMPARE(fiche(1, false, 5).phrase,
             QStringLiteral("Cette fiche fait travailler les points du niveau 1."));
}

// Each page holds its sheet's questions as text, as the seed draws them; the key follows.
void TestBilanFiches::pdfHoldsTheQuestionsOfTheSeed()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is missing (apt-get install poppler-utils)");
    const QTemporaryDir dossier;
    const TEleve e = eleve({{G::InversionCoordonnees, 6}});
    TDemandeFiche demande;
    demande.niveau = 4;
    demande.graine = 2026;
    // The same pupil appears twice, so only the seed can make the two sheets differ. The request
    // carries the first seed, and each following sheet takes the next one.
    const QList<TFiche> fiches = ComposerFiches({&e, &e}, demande, Jour);
    QCOMPARE(fiches[1].demande.graine, quint32(2027));
    const QString pdf = dossier.filePath(QStringLiteral("fiches.pdf"));
    QString raison;
    QVERIFY2(EcrireFichesPdf(pdf, fiches, false, &raison), qPrintable(raison));
    for (int rang = 0; rang < 2; ++rang) {
        // The expected sheet is composed again on its own, outside the batch, from the seed alone.
        // A teacher's seed must give the same questions in either case.
        const TFiche attendue = fiche(4, false, 2026 + rang, &e);
        // With the last flag false each sheet is followed by its key: the sheets are on pages 1
        // and 3, the keys on pages 2 and 4.
        const QString sujet = sansEspaces(textePage(pdf, 2 * rang + 1));
        QVERIFY(sujet.contains(sansEspaces(TexteGraine(attendue))));
        QVERIFY(sujet.contains(QStringLiteral("DURAND")));
        QVERIFY(sujet.contains(sansEspaces(attendue.phrase)));
        for (const TQuestionFiche& q : attendue.questions)
            QVERIFY2(sujet.contains(sansEspaces(TexteQuestion(attendue, q))),
                     qPrintable(TexteQuestion(attendue, q)));
        const QString corrige = sansEspaces(textePage(pdf, 2 * rang + 2));
        QVERIFY(corrige.contains(QStringLiteral("Corrigé")));
        // The sheet's title, written here without its spaces, must not be on the key's page; this
        // shows that the two do not share a page.
        QVERIFY(!corrige.contains(QStringLiteral("Fiched'exercices")));
        for (const TQuestionFiche& q : attendue.questions)
            QVERIFY(corrige.contains(sansEspaces(TexteReponse(q))));
    }
    // Every key at the end, when the teacher asks for it.
    QVERIFY(EcrireFichesPdf(pdf, fiches, true, &raison));
    QVERIFY(sansEspaces(textePage(pdf, 2)).contains(QStringLiteral("Graine2027")));
    QVERIFY(sansEspaces(textePage(pdf, 3)).contains(QStringLiteral("Corrigé")));
}

void TestBilanFiches::readingSheetShowsNoAnswer()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is missing (apt-get install poppler-utils)");
    const QTemporaryDir dossier;
    const QString pdf = dossier.filePath(QStringLiteral("lire.pdf"));
    const TFiche f = fiche(3, true, 31);
    QVERIFY(EcrireFichesPdf(pdf, {f}, false));
    // The text keeps its spaces because the next check compares a whole sentence with them. That
    // check also proves the page was read, without which the absence of the answers would mean
    // nothing.
    const QString sujet = textePage(pdf, 1);
    QVERIFY(sujet.contains(QStringLiteral("Écris les coordonnées du point A : ( … ; … )")));
    // Its points are marked and lettered, their coordinates written on the key only.
    for (const TQuestionFiche& q : f.questions) {
        // The letter is removed from the answer since it does belong on the sheet; only the
        // coordinates must be absent.
        QVERIFY(!sansEspaces(sujet).contains(sansEspaces(TexteReponse(q)).mid(1)));
        QVERIFY(sansEspaces(textePage(pdf, 2)).contains(sansEspaces(TexteReponse(q))));
    }
}

// One unit is one centimetre: on the grid's own picture, and on the page as printed.
void TestBilanFiches::gridUnitIsOneCentimetre()
{
    const TFiche f = fiche(3, false, 1);
    // The picture is measured before looking for pdftoppm, so this half of the test runs even
    // where the tool is missing.
    const QImage image = ImageQuadrillage(f, false, PixelsParCmQuadrillage);
    QCOMPARE(image.width(), 1400);
    // Only unbroken runs of more than 1200 pixels count, which leaves out letters and short marks.
    QCOMPARE(ecartDesLignes(image, 1200, true), PixelsParCmQuadrillage);
    QCOMPARE(ecartDesLignes(image, 1200, false), PixelsParCmQuadrillage);

    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm is missing (apt-get install poppler-utils)");
    const QTemporaryDir dossier;
    const QString pdf = dossier.filePath(QStringLiteral("unite.pdf"));
    QVERIFY(EcrireFichesPdf(pdf, {f}, false));
    constexpr int resolution = 150;
    QProcess outil;
    // pdftoppm adds the page number to the prefix, with as many digits as the page count needs.
    // This PDF has a sheet and a key, so the file is page-1.png; from ten pages on it would be
    // page-01.png.
    outil.start(QStringLiteral("pdftoppm"),
                {"-r", QString::number(resolution), "-gray", "-png", "-f", "1", "-l", "1", pdf,
                 dossier.filePath(QStringLiteral("page"))});
    QVERIFY(outil.waitForFinished() && outil.exitCode() == 0);
    const QImage page(dossier.filePath(QStringLiteral("page-1.png")));
    QVERIFY(!page.isNull());
    // The page is 210 mm wide, as A4 is: 210 / 25.4 * 150 is about 1240.2, which rounds to 1240
    // pixels. A scaled page would spoil the measurement that follows.
    QCOMPARE(page.width(), qRound(210 / 25.4 * resolution));
    // At 150 pixels per inch, one centimetre is 150 / 2.54, about 59.06 pixels.
    const double attendu = resolution / 2.54;
    // Lines longer than 10 cm are the grid's.
    const int longueur = int(10 * attendu);
    for (const bool colonnes : {true, false}) {
        const double mesure = ecartDesLignes(page, longueur, colonnes);
        // The tolerance of one hundredth is about 0.6 pixel. Rendering puts lines on whole pixels,
        // and taking the mean over the whole grid keeps that rounding small.
        QVERIFY2(std::fabs(mesure - attendu) <= attendu / 100,
                 qPrintable(
                     QStringLiteral("%1 pixels par unité au lieu de %2").arg(mesure).arg(attendu)));
    }
}

void TestBilanFiches::commandLineWritesOneSheetPerPupil()
{
    TClasseFixture classe;
    QVERIFY(classe.pret());
    // The output goes to a folder of its own, because a PDF inside the class folder is refused.
    const QTemporaryDir sortie;
    const QString pdf = sortie.filePath(QStringLiteral("cm2b.pdf"));
    const TLigneCommande ligne =
        AnalyserLigneCommande({"--fiches", pdf, "--niveau", "3", "--mode", "lire", "--questions",
                               "5", "--graine", "77", "--classe", "cm2 b", classe.dossier()});
    // An empty error means that the arguments were accepted; without this check a refused option
    // would only show up later as a wrong sheet.
    QCOMPARE(ligne.erreur, QString());
    const TSortieFiches resultat = ProduireFiches(ligne.fiches, DossierAOuvrir(ligne), Jour);
    QCOMPARE(resultat.statut, 0);
    QVERIFY2(resultat.message.startsWith(QStringLiteral("3 fiches et 3 corrigés écrits")),
             qPrintable(resultat.message));
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is missing (apt-get install poppler-utils)");
    // Bernard, Martin, Nouveau in name order, seeds 77, 78, 79.
    QVERIFY(textePage(pdf, 1).contains(QStringLiteral("BERNARD")));
    QVERIFY(sansEspaces(textePage(pdf, 3)).contains(QStringLiteral("Graine78·niveau3·lire")));
    QVERIFY(textePage(pdf, 3).contains(QStringLiteral("MARTIN")));
    QVERIFY(textePage(pdf, 6).contains(QStringLiteral("NOUVEAU")));
    QVERIFY(textePage(pdf, 7).isEmpty());

    // One unknown name is enough for status 1, even beside a name the class does have, and the
    // error text quotes the unknown one.
    const TLigneCommande inconnu =
        AnalyserLigneCommande({"--fiches", pdf, "--eleves", "DUPONT,PERSONNE", classe.dossier()});
    const TSortieFiches refus = ProduireFiches(inconnu.fiches, DossierAOuvrir(inconnu), Jour);
    QCOMPARE(refus.statut, 1);
    QVERIFY(refus.erreurs.contains(QStringLiteral("« PERSONNE »")));
}

void TestBilanFiches::commandLineRefusesTheScoresFolder()
{
    TClasseFixture classe;
    QVERIFY(classe.pret());
    // The list of file names is taken before the run and compared after it, so a file created or
    // removed by the refused command would show.
    const QStringList avant = QDir(classe.dossier()).entryList(QDir::Files);
    const TLigneCommande ligne =
        AnalyserLigneCommande({"--fiches", classe.Chemin("fiches.pdf"), classe.dossier()});
    const TSortieFiches resultat = ProduireFiches(ligne.fiches, DossierAOuvrir(ligne), Jour);
    QCOMPARE(resultat.statut, 1);
    QCOMPARE(QDir(classe.dossier()).entryList(QDir::Files), avant);

    // These faults are found while parsing, so no class folder is needed. The whole message is
    // compared, including the value quoted back to the user.
    const std::pair<QStringList, QString> fautes[] = {
        {{"--fiches"}, "« --fiches » attend une valeur"},
        {{"--niveau", "2"}, "les options des fiches vont avec « --fiches FICHIER.pdf »"},
        {{"--fiches", "a.pdf", "--niveau", "5"}, "le niveau va de 1 à 4 (« 5 »)"},
        {{"--fiches", "a.pdf", "--mode", "voir"}, "le mode est « marquer » ou « lire » (« voir »)"},
        {{"--fiches", "a.pdf", "--questions", "13"}, "de 1 à 12 questions par fiche (« 13 »)"},
        {{"--fiches", "a.pdf", "--eleves", "A", "--classe", "CM1"},
         "« --eleves » ou « --classe », pas les deux"},
        {{"--fiches", "a.pdf", "--csv"},
         "--csv, --fiches, --parents, --importer, --cartes et --reglages ne vont pas ensemble"},
        {{"--fiches", "a.pdf", "--periode", "annee"},
         "la période est « semaine », « mois », « rentree » ou « tout » (« annee »)"},
        {{"--cartes", "a.pdf", "--periode", "mois"},
         "--periode ne va qu'avec --csv, --fiches ou --parents"},
    };
    for (const auto& [arguments, erreur] : fautes)
        QCOMPARE(AnalyserLigneCommande(arguments).erreur, erreur);

    // Without the option the period is the whole journal. The last row puts --periode before the
    // option it depends on, so the order of the arguments must not matter.
    const std::pair<QStringList, TPeriode> periodes[] = {
        {{"--fiches", "a.pdf"}, TPeriode::Tout},
        {{"--fiches", "a.pdf", "--periode", "rentree"}, TPeriode::Rentree},
        {{"--parents", "p.pdf", "--classe", "CM1", "--periode", "semaine"}, TPeriode::Semaine},
        {{"--periode", "mois", "--csv"}, TPeriode::Mois},
    };
    for (const auto& [arguments, periode] : periodes) {
        const TLigneCommande ligne = AnalyserLigneCommande(arguments);
        QCOMPARE(ligne.erreur, QString());
        QCOMPARE(ligne.periode, periode);
    }
}

void TestBilanFiches::parentsPageSaysWhatThePupilDoes()
{
    // The first kind is skipped and the next two are named; the fourth, with a single error, must
    // not reach the page.
    TEleve e = eleve({{G::Autre, 9}, {G::InversionCoordonnees, 4}, {G::Origine, 3}, {G::Axe, 1}});
    const auto neufHeures = THorodatage::De(QDateTime(Jour, QTime(9, 0)));
    const auto dixHeures = THorodatage::De(QDateTime(Jour, QTime(10, 0)));
    e.themes[0] = {true, 3, 84, 84, neufHeures, neufHeures, false, 84, neufHeures};
    // Where the first theme holds 84 twice, this one holds 52 and 80, and its phrase changes from
    // a plain success to one still to be consolidated.
    e.themes[1] = {true, 2, 52, 80, dixHeures, dixHeures, false, 52, dixHeures};
    // This theme has a best score but no other result. It still gets a line on the page, with -1
    // as its last score and a phrase about practice.
    e.themes[6].meilleur = 40;
    // The runs are given from the newest to the oldest, while the page must state the period from
    // the earliest day to the latest.
    e.seances = {{THorodatage::De(QDateTime(QDate(2026, 12, 2), QTime(9, 0))), 0, 84},
                 {THorodatage::De(QDateTime(QDate(2026, 11, 30), QTime(9, 0))), 6, 40}};
    const TPageParents page = ComposerPageParents(e);
    QCOMPARE(page.periode, QStringLiteral("du 30/11/2026 au 02/12/2026"));
    // Themes without any result are left out, so positions on the page differ from those of the
    // pupil: theme 6 becomes entry 2.
    QCOMPARE(page.themes.size(), 3);
    QCOMPARE(page.themes[0].phrase,
             QStringLiteral("réussit à placer les points à coordonnées entières positives"));
    QCOMPARE(page.themes[1].phrase, QStringLiteral("a déjà réussi à placer les points à "
                                                   "coordonnées positives avec des demis, à "
                                                   "consolider"));
    QCOMPARE(page.themes[2].dernier, -1);
    QCOMPARE(page.themes[2].phrase,
             QStringLiteral("s'entraîne encore à lire les coordonnées des points à coordonnées "
                            "entières positives et négatives"));
    // «autre» says nothing to parents; the next two kinds do.
    QCOMPARE(page.aTravailler,
             QStringLiteral("Ce qui reste à travailler : confond encore l'abscisse et "
                            "l'ordonnée ; compte encore les graduations à partir de 1 au lieu "
                            "de 0."));
    QCOMPARE(page.aLaMaison.size(), 3);
    QVERIFY(page.aLaMaison[0].startsWith(QStringLiteral("Jouer à la bataille navale")));

    // A pupil with nothing recorded still gets a valid page: a sentence replaces the dates, the
    // lists of results are empty, and one activity for home remains.
    const TPageParents nouveau = ComposerPageParents(TEleve{});
    QCOMPARE(nouveau.periode, QStringLiteral("aucune mission enregistrée dans le journal"));
    QVERIFY(nouveau.themes.isEmpty() && nouveau.aTravailler.isEmpty());
    QCOMPARE(nouveau.aLaMaison.size(), 1);
}

void TestBilanFiches::commandLineWritesThePagesForTheParents()
{
    TClasseFixture classe;
    QVERIFY(classe.pret());
    const QTemporaryDir sortie;
    const QString pdf = sortie.filePath(QStringLiteral("parents.pdf"));
    const TLigneCommande ligne =
        AnalyserLigneCommande({"--parents", pdf, "--classe", "CM2 A", classe.dossier()});
    QCOMPARE(ligne.erreur, QString());
    const TSortieFiches resultat = ProduirePagesParents(ligne.fiches, DossierAOuvrir(ligne), Jour);
    QCOMPARE(resultat.statut, 0);
    QCOMPARE(resultat.message,
             QStringLiteral("2 pages pour les parents écrites dans %1\n").arg(pdf));
    const std::pair<QStringList, QString> fautes[] = {
        {{"--parents", "a.pdf", "--fiches", "b.pdf"},
         "« --fiches » ou « --parents », pas les deux"},
        {{"--parents", "a.pdf", "--niveau", "2"},
         "« --parents » ne va qu'avec « --eleves » ou « --classe »"},
    };
    for (const auto& [arguments, erreur] : fautes)
        QCOMPARE(AnalyserLigneCommande(arguments).erreur, erreur);
    // The rule of the worksheets holds here as well: a target inside the class folder gives status
    // 1 and no file is created.
    const TLigneCommande dedans =
        AnalyserLigneCommande({"--parents", classe.Chemin("p.pdf"), classe.dossier()});
    QCOMPARE(ProduirePagesParents(dedans.fiches, DossierAOuvrir(dedans), Jour).statut, 1);
    QVERIFY(!QFile::exists(classe.Chemin("p.pdf")));
    // The checks above need no external tool and come first, so a skip loses only the reading of
    // the PDF.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is missing (apt-get install poppler-utils)");
    const QString dupont = textePage(pdf, 1);
    QVERIFY(dupont.contains(QStringLiteral("Jean DUPONT · classe CM2 A")));
    QVERIFY(dupont.contains(QStringLiteral("Marquer 1 : dernier 84 sur 100 · meilleur 84")));
    QVERIFY(dupont.contains(QStringLiteral("hésite encore sur les demi-unités")));
    QVERIFY(dupont.contains(QStringLiteral("À faire à la maison")));
    QVERIFY(textePage(pdf, 2).contains(QStringLiteral("Hélène LEFÈVRE")));

    // Over the week of the 24th, DUPONT's runs of Monday and Tuesday only.
    const QString semaine = sortie.filePath(QStringLiteral("semaine.pdf"));
    const TLigneCommande pourLaSemaine = AnalyserLigneCommande(
        {"--parents", semaine, "--eleves", "DUPONT", "--periode", "semaine", classe.dossier()});
    // The period is not part of the request in fiches and has to be passed separately; the calls
    // above leave it out and use the default.
    QCOMPARE(ProduirePagesParents(pourLaSemaine.fiches, DossierAOuvrir(pourLaSemaine), Jour,
                                  pourLaSemaine.periode)
                 .statut,
             0);
    // The dates are those of the first and last run within the week, not its Monday and Sunday.
    QVERIFY(textePage(semaine, 1)
                .contains(QStringLiteral("Période : cette semaine, du 21/12/2026 au 22/12/2026")));
}

// The class is declared in this source file, so the code that moc generates for it must be
// included after the declaration; otherwise the program would not link.
QTEST_MAIN(TestBilanFiches)
#include "tst_bilan_fiches.moc"
