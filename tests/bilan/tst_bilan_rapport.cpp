// SPDX-License-Identifier: GPL-3.0-or-later
// The class report on paper: a long class written to PDF and read back page by page by poppler's
// pdftotext, so that a pupil's row split across two pages, a missing code column or date, or a
// name cut by a narrow column shows.
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <bilan/model/BilanImprimable.h>
#include <memory>

namespace {
const QDateTime Quand(QDate(2026, 12, 24), QTime(16, 40));

// A pupil who practised every theme, with a name as long as a score file holds.
std::unique_ptr<TEleve> eleve(int rang, bool journal)
{
    auto e = std::make_unique<TEleve>();
    e->cle = e->code = QStringLiteral("ROCH%1").arg(rang, 2, 10, QLatin1Char('0'));
    e->nom = QStringLiteral("ROCHEFOUCAULD-LÉON%1").arg(rang, 2, 10, QLatin1Char('0'));
    e->prenom = QStringLiteral("Marie-Séverine");
    e->classe = QStringLiteral("CM2 A");
    for (TCelluleTheme& c : e->themes) {
        c.aLigne = true;
        c.nbEssais = 12;
        c.dernier = 48;
        c.meilleur = journal ? 100 : -1;
    }
    return e;
}

// The text of one page of a PDF as laid out on paper, by pdftotext.
QStringList lignesPage(const QString& pdf, int page)
{
    QProcess outil;
    const QString n = QString::number(page);
    outil.start(QStringLiteral("pdftotext"),
                {"-layout", "-enc", "UTF-8", "-f", n, "-l", n, pdf, QStringLiteral("-")});
    if (!outil.waitForFinished() || outil.exitCode() != 0)
        return {};
    return QString::fromUtf8(outil.readAllStandardOutput()).split(QLatin1Char('\n'));
}
} // namespace

class TestBilanRapport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsStayWholeOnTheirPage_data();
    void rowsStayWholeOnTheirPage();
};

void TestBilanRapport::rowsStayWholeOnTheirPage_data()
{
    QTest::addColumn<int>("eleves");
    QTest::addColumn<int>("sansJournal");
    QTest::newRow("one page") << 3 << 0;
    // Rows of one line at the top shift every page break by a line: without care, one of these
    // shifts splits a row at a page foot.
    for (int sansJournal = 0; sansJournal < 6; ++sansJournal)
        QTest::addRow("sixty pupils, %d without a journal", sansJournal) << 60 << sansJournal;
}

void TestBilanRapport::rowsStayWholeOnTheirPage()
{
    QFETCH(int, eleves);
    QFETCH(int, sansJournal);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is missing (apt-get install poppler-utils)");
    std::vector<std::unique_ptr<TEleve>> classe;
    TContenuBilan contenu;
    contenu.dossier = QStringLiteral("/ecole/scores");
    contenu.date = Quand;
    for (int rang = 0; rang < eleves; ++rang) {
        classe.push_back(eleve(rang, rang >= sansJournal));
        contenu.eleves << classe.back().get();
    }
    QTemporaryDir dossier;
    const QString pdf = dossier.filePath(QStringLiteral("bilan.pdf"));
    {
        QPdfWriter ecrivain(pdf);
        ecrivain.setPageSize(QPageSize(QPageSize::A4));
        ecrivain.setPageOrientation(QPageLayout::Landscape);
        ecrivain.setResolution(300);
        QVERIFY(DessinerBilan(ecrivain, contenu));
    }

    QList<int> vus(eleves, 0);
    int pagesEleves = 0;
    for (int page = 1;; ++page) {
        const QStringList lignes = lignesPage(pdf, page);
        if (lignes.join(QString()).trimmed().isEmpty())
            break;
        const QString texte = lignes.join(QLatin1Char('\n'));
        QVERIFY2(texte.contains(QStringLiteral("24 décembre 2026 à 16:40")), qPrintable(texte));
        bool tableau = false;
        for (int i = 0; i < lignes.size(); ++i) {
            const QString& ligne = lignes[i];
            if (ligne.contains(QStringLiteral("Code")) && ligne.contains(QStringLiteral("Nom")))
                tableau = true;
            // The class's errors list the pupils again (under their own header on a following
            // page), without their results.
            if (ligne.contains(QStringLiteral("Erreurs de la classe")) ||
                ligne.contains(QStringLiteral("Réponses")))
                break;
            const bool maxSeul = ligne.trimmed().startsWith(QStringLiteral("max "));
            // Every row's second line, its best results, sits right under its name.
            if (maxSeul) {
                QVERIFY2(i > 0 && lignes[i - 1].contains(QStringLiteral("ROCHEFOUCAULD-LÉON")),
                         qPrintable(texte));
                QCOMPARE(ligne.count(QStringLiteral("max 100")), NombreThemesCartilo);
            }
            for (int rang = 0; rang < eleves; ++rang) {
                const QString nom =
                    QStringLiteral("ROCHEFOUCAULD-LÉON%1").arg(rang, 2, 10, QLatin1Char('0'));
                if (!ligne.contains(nom))
                    continue;
                // The code, the whole name and the first name on one line: nothing squeezed.
                QVERIFY2(ligne.contains(classe[size_t(rang)]->code) &&
                             ligne.contains(QStringLiteral("Marie-Séverine")),
                         qPrintable(texte));
                QVERIFY2(rang < sansJournal ||
                             (i + 1 < lignes.size() &&
                              lignes[i + 1].trimmed().startsWith(QStringLiteral("max "))),
                         qPrintable(texte));
                QVERIFY(tableau);
                ++vus[rang];
            }
        }
        pagesEleves += tableau ? 1 : 0;
    }
    QCOMPARE(vus, QList<int>(eleves, 1));
    QVERIFY(pagesEleves >= (eleves > 30 ? 2 : 1));
}

QTEST_MAIN(TestBilanRapport)
#include "tst_bilan_rapport.moc"
