// SPDX-License-Identifier: GPL-3.0-or-later
// File names as the programs show them: on screen, on paper, on standard error and in the
// store's error messages, with their control characters made visible.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <scores/store/CheminAffichable.h>
#include <scores/store/Enregistrements.h>
#include <scores/store/ErreurFichier.h>
#include <scores/store/FichierJournal.h>
#include <scores/store/FichierScores.h>

namespace {
// What a terminal or a text layout would act on instead of showing.
bool ContientUnInvisible(const QString& texte)
{
    // The test looks at one UTF-16 unit at a time, so a character beyond the basic plane arrives
    // as two surrogates and matches nothing here; the exact comparison with the expected text
    // covers those rows.
    return std::any_of(texte.begin(), texte.end(), [](QChar c) {
        // The two separators are named apart because Unicode puts them in categories of their own,
        // neither control nor format.
        return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
               c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

// A pupil's folder whose name tries to forge a line of a report and clear the terminal.
const QString DossierPiege = QStringLiteral("classe\n\x1b[2J");
// The doubled backslashes make this the visible form: a real backslash followed by n, then a real
// backslash followed by x1b.
const QString DossierPiegeAffiche = QStringLiteral("classe\\n\\x1b[2J");
} // namespace

class TestChemins : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void controlCharactersAreMadeVisible_data();
    void controlCharactersAreMadeVisible();
    void storeErrorsShowTheNameVisibly_data();
    void storeErrorsShowTheNameVisibly();
};

void TestChemins::controlCharactersAreMadeVisible_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("affiche");

    QTest::newRow("plain") << "/école/CM2 A/DUPONT.sco"
                           << "/école/CM2 A/DUPONT.sco";
    QTest::newRow("line feed, forging a report line")
        << "A.sco\ncartilo-bilan : fichier illisible B.sco"
        << "A.sco\\ncartilo-bilan : fichier illisible B.sco";
    QTest::newRow("carriage return and tab") << "A\rB\tC.sco"
                                             << "A\\rB\\tC.sco";
    QTest::newRow("terminal escape sequence") << "\x1b]0;titre\x07\x1b[31mA.sco"
                                              << "\\x1b]0;titre\\x07\\x1b[31mA.sco";
    // The NUL goes in through arg() because a plain char literal converted to QString would end at
    // its first NUL.
    QTest::newRow("nul and delete")
        << QStringLiteral("A%1B\x7f.sco").arg(QChar(0)) << "A\\x00B\\x7f.sco";
    QTest::newRow("C1 control (CSI)") << QStringLiteral("A\u009b2JB.sco") << "A\\x9b2JB.sco";
    QTest::newRow("right-to-left override")
        << QStringLiteral("DUPONT\u202eocs.exe") << "DUPONT\\u202eocs.exe";
    QTest::newRow("zero-width space") << QStringLiteral("DU\u200bPONT.sco") << "DU\\u200bPONT.sco";
    QTest::newRow("line and paragraph separators")
        << QStringLiteral("A\u2028B\u2029C") << "A\\u2028B\\u2029C";
    // The name holds a real backslash and the letter n. Shown undoubled, it would read exactly
    // like a name holding a line feed.
    QTest::newRow("backslash, so that no two names look the same") << "A\\nB.sco"
                                                                   << "A\\\\nB.sco";
    QTest::newRow("letters beyond the basic plane are kept")
        << QStringLiteral("élève \U0001F600.sco") << QStringLiteral("élève \U0001F600.sco");
    // This character is stored as two surrogates, yet one escape is expected, so the pair has to
    // be joined before its category is judged.
    QTest::newRow("format character beyond the basic plane")
        << QStringLiteral("A\U000E0041.sco") << "A\\U000e0041.sco";
    QTest::newRow("lone surrogate")
        << QString(QChar(0xD800)) + QStringLiteral(".sco") << "\\ud800.sco";
}

void TestChemins::controlCharactersAreMadeVisible()
{
    QFETCH(QString, nom);
    QFETCH(QString, affiche);
    QCOMPARE(CheminAffichable(nom), affiche);
    QVERIFY(!ContientUnInvisible(CheminAffichable(nom)));
}

// Each of the store's readers and writers names the file in its French message.
void TestChemins::storeErrorsShowTheNameVisibly_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("score file too short") << "LireFiche";
    QTest::newRow("journal that is a folder") << "AjouterAuJournal";
}

void TestChemins::storeErrorsShowTheNameVisibly()
{
    QFETCH(QString, operation);
    const QTemporaryDir racine;
    QVERIFY(racine.isValid());
    const QString dossier = QDir(racine.path()).filePath(DossierPiege);
    // Linux forbids only the slash and NUL in a file name, so this folder can really exist with
    // its line feed and escape.
    QVERIFY(QDir().mkpath(dossier));
    QFile fiche(QDir(dossier).filePath(QStringLiteral("DUPONT.sco")));
    QVERIFY(fiche.open(QIODevice::WriteOnly));
    // The LireFiche row gets a file of 30 bytes; the journal row gets a full-size one, so that its
    // error concerns the journal.
    fiche.write(operation == QLatin1String("LireFiche") ? QByteArray(30, '\0')
                                                        : QByteArray(TFicheEleve::taille, '\0'));
    fiche.close();
    // A folder in the journal's place cannot be opened for writing, even by root, whom permission
    // bits would not stop.
    QVERIFY(QDir(dossier).mkdir(QStringLiteral("DUPONT.jnl")));

    // Stays empty if nothing is thrown, so the check on its contents also fails when the store
    // reports no error.
    QString message;
    try {
        if (operation == QLatin1String("LireFiche")) {
            TFicheEleve lue;
            LireFiche(dossier, QStringLiteral("DUPONT"), lue);
        } else {
            TLigneJournal ligne;
            ligne.horodatage = QDateTime(QDate(2026, 12, 24), QTime(16, 40));
            ligne.theme = QStringLiteral("CARTI1");
            ligne.niveau = 1;
            AjouterAuJournal(dossier, QStringLiteral("DUPONT"), ligne);
        }
    } catch (const ErreurFichier& erreur) {
        message = erreur.Message();
    }
    // The text stops after the dot so that it fits both DUPONT.sco and DUPONT.jnl.
    QVERIFY2(message.contains(DossierPiegeAffiche + QStringLiteral("/DUPONT.")),
             qPrintable(message));
    QVERIFY2(!ContientUnInvisible(message), qPrintable(message));
}

QTEST_APPLESS_MAIN(TestChemins)
#include "tst_scores_chemins.moc"
