// SPDX-License-Identifier: GPL-3.0-or-later
// Merging two pupils, archiving one and bringing one back, driven from the overview's window as
// a teacher would, by keys and clicks; the question names the change and only «Oui» writes.
// Writes the dialogs' screenshots to <build>/tests/bilan/captures/; on a real display (xcb) the
// whole screen is taken, window manager included.
#include "ClasseFixture.h"
#include "TestFont.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>
#include <bilan/model/FiltreClasse.h>
#include <bilan/model/ModeleClasse.h>
#include <bilan/window/FenetreBilan.h>
#include <commun/Apparence.h>
#include <functional>
#include <memory>
#include <scores/store/ArchivesEleves.h>
#include <scores/store/FichierScores.h>

namespace {
// Gives an empty array when the file cannot be opened, so a missing file and an empty one look the
// same to the caller.
QByteArray lire(const QString& chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

// Chooses the item whose text begins with `debut` by the arrow keys.
void choisirAuClavier(QComboBox& liste, const QString& debut)
{
    // The keys are meant for the list as a teacher would use it, so it takes the focus first.
    liste.setFocus();
    // Starts from the first item: the search below only goes down and would miss an item above the
    // current one.
    QTest::keyClick(&liste, Qt::Key_Home);
    // The second condition stops at the last item, where Down no longer moves and the loop would
    // not end.
    while (!liste.currentText().startsWith(debut) && liste.currentIndex() < liste.count() - 1)
        QTest::keyClick(&liste, Qt::Key_Down);
    // A failed check returns from this helper only: the failure is recorded, but the caller goes
    // on.
    QVERIFY2(liste.currentText().startsWith(debut), qPrintable(debut));
}

// Compares the codes exactly, case included. The tests poll it with QTRY_VERIFY, which lets events
// run between two tries, because the table may follow the files with a delay.
bool contientCode(const TModeleClasse& modele, const QString& code)
{
    for (int ligne = 0; ligne < modele.rowCount(); ++ligne)
        if (modele.eleve(ligne).code == code)
            return true;
    return false;
}
} // namespace

// Each test works on a fresh class folder. ouvrir() opens the window with two replaced functions:
// one records the messages and answers them with m_reponse, the other shows a dialog and hands it
// to m_dansLeDialogue. A test sets these two members, triggers an action, then compares the
// messages, the files' bytes and the table.
class TestBilanFusion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        PreparerApparence(*qApp);
        // Set after PreparerApparence(), so that this font replaces any application font chosen
        // there.
        QApplication::setFont(fixedTestFont(9));
    }

    // Runs before each data row as well as each plain test, so an answer or a callback left by one
    // row does not reach the next.
    void init()
    {
        m_classe = std::make_unique<TClasseFixture>();
        QVERIFY(m_classe->pret());
        m_messages.clear();
        m_reponse = QMessageBox::Yes;
        // Does nothing by default, but must not be left empty: calling an empty std::function
        // throws.
        m_dansLeDialogue = [](QDialog&) {};
    }

    // Runs after failed tests too. The window goes here, before init() replaces the class folder
    // it was opened on.
    void cleanup() { m_fenetre.reset(); }

    void mergesTwoPupilsAfterConfirmation_data()
    {
        QTest::addColumn<int>("reponse");
        QTest::newRow("oui") << int(QMessageBox::Yes);
        QTest::newRow("non") << int(QMessageBox::No);
    }

    void mergesTwoPupilsAfterConfirmation()
    {
        QFETCH(int, reponse);
        // The column holds the button as an int, so it is turned back into the enum that ouvrir()
        // compares with the offered buttons.
        m_reponse = QMessageBox::StandardButton(reponse);
        TFenetreBilan& fenetre = ouvrir();
        QTRY_VERIFY(contientCode(fenetre.modele(), "MARTIN"));
        // Both files are read before the action, to prove afterwards which bytes changed.
        const QByteArray dupont = lire(m_classe->Chemin("DUPONT.sco"));
        const QByteArray martin = lire(m_classe->Chemin("MARTIN.sco"));
        // The duplicate may be hidden by the filter: it is offered all the same.
        fenetre.filtre().definirRecherche("dupont");
        QTest::qWait(20);
        // Chosen after the search, because choisirPupille() looks through the filtered rows;
        // «dupont» keeps this pupil among them.
        choisirPupille("DUPONT");
        // Must be set before trigger(), which runs it. It captures locals by reference, so it is
        // valid only during this test.
        m_dansLeDialogue = [&](QDialog& dialogue) {
            auto* garde = dialogue.findChild<QComboBox*>("ComboGarde");
            QVERIFY(garde->currentText().startsWith("DUPONT — Jean DUPONT"));
            auto* fusionne = dialogue.findChild<QComboBox*>("ComboFusionne");
            choisirAuClavier(*fusionne, "MARTIN");
            // Enter presses the default button, «Fusionner…».
            QTest::keyClick(fusionne, Qt::Key_Return);
        };
        // The replaced functions do not wait for a user, so dialog and messages are over when
        // trigger() returns and can be checked at once.
        fenetre.findChild<QAction*>("ActionFusionner")->trigger();
        QVERIFY(!m_messages.isEmpty());
        // The question must name both pupils with code, name and class, so that a mix-up between
        // the two is visible before answering.
        QVERIFY2(m_messages[0].texte.contains("« MARTIN (Léa MARTIN, CM2 B) »") &&
                     m_messages[0].texte.contains("« DUPONT (Jean DUPONT, CM2 A) »"),
                 qPrintable(m_messages[0].texte));
        QCOMPARE(m_messages[0].icone, QMessageBox::Question);
        const QString archive = QDir(DossierArchives(m_classe->dossier())).filePath("MARTIN.sco");
        // After «Non» there is the question and no other message, and both files keep their bytes.
        if (m_reponse == QMessageBox::No) {
            QCOMPARE(m_messages.size(), 1);
            QCOMPARE(lire(m_classe->Chemin("DUPONT.sco")), dupont);
            QCOMPARE(lire(m_classe->Chemin("MARTIN.sco")), martin);
            return;
        }
        // After «Oui» the question is followed by one information message.
        QCOMPARE(m_messages.size(), 2);
        QCOMPARE(m_messages[1].icone, QMessageBox::Information);
        // The merged pupil's file reaches the archives unchanged, while the kept pupil's file
        // grows by what it receives.
        QCOMPARE(lire(archive), martin);
        QVERIFY(lire(m_classe->Chemin("DUPONT.sco")).size() > dupont.size());
        QTRY_VERIFY(!contientCode(fenetre.modele(), "MARTIN"));
    }

    // A mistyped code makes a second pupil of the same name: that one is offered first.
    void offersThePupilOfTheSameNameFirst()
    {
        // The copy has the same identity inside and differs only by its file name, which is what
        // gives a pupil its code.
        QVERIFY(QFile::copy(m_classe->Chemin("DUPONT.sco"), m_classe->Chemin("DUPONTX.sco")));
        TFenetreBilan& fenetre = ouvrir();
        QTRY_VERIFY(contientCode(fenetre.modele(), "DUPONTX"));
        choisirPupille("DUPONT");
        // Filled inside the dialog and checked after it, so that a failure ends the test itself
        // and not just the callback.
        QString propose;
        m_dansLeDialogue = [&](QDialog& dialogue) {
            propose = dialogue.findChild<QComboBox*>("ComboFusionne")->currentText();
            dialogue.reject();
        };
        fenetre.findChild<QAction*>("ActionFusionner")->trigger();
        QVERIFY2(propose.startsWith("DUPONTX — Jean DUPONT"), qPrintable(propose));
        QVERIFY(m_messages.isEmpty());
    }

    // The refusal is shown in the dialog's label and the dialog stays open for another choice; no
    // question is asked, so the message list stays empty.
    void mergeOfAPupilIntoItselfIsRefusedInTheDialog()
    {
        TFenetreBilan& fenetre = ouvrir();
        QTRY_VERIFY(contientCode(fenetre.modele(), "DUPONT"));
        choisirPupille("DUPONT");
        QString refus;
        m_dansLeDialogue = [&](QDialog& dialogue) {
            // Picks in the second list the pupil already chosen in the table, the one the merge
            // would keep.
            choisirAuClavier(*dialogue.findChild<QComboBox*>("ComboFusionne"), "DUPONT");
            QTest::mouseClick(dialogue.findChild<QPushButton*>("BoutonFusionner"), Qt::LeftButton);
            refus = dialogue.findChild<QLabel*>("LabelRefus")->text();
            QVERIFY(dialogue.isVisible());
            dialogue.reject();
        };
        fenetre.findChild<QAction*>("ActionFusionner")->trigger();
        QVERIFY2(refus.contains("le même élève"), qPrintable(refus));
        QVERIFY(m_messages.isEmpty());
    }

    void archivesAndBringsBackAPupil_data()
    {
        QTest::addColumn<int>("reponse");
        QTest::newRow("oui") << int(QMessageBox::Yes);
        QTest::newRow("non") << int(QMessageBox::No);
    }

    // Archives a pupil, then brings the same one back, and compares the bytes at the end of the
    // round trip. With «Non» the test stops after the first half.
    void archivesAndBringsBackAPupil()
    {
        QFETCH(int, reponse);
        m_reponse = QMessageBox::StandardButton(reponse);
        TFenetreBilan& fenetre = ouvrir();
        QTRY_VERIFY(contientCode(fenetre.modele(), "MARTIN"));
        const QByteArray martin = lire(m_classe->Chemin("MARTIN.sco"));
        choisirPupille("MARTIN");
        fenetre.findChild<QAction*>("ActionArchiver")->trigger();
        // Archiving asks its question and adds no message afterwards, even with «Oui».
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages[0].texte.contains("« MARTIN — Léa MARTIN, CM2 B »"),
                 qPrintable(m_messages[0].texte));
        if (m_reponse == QMessageBox::No) {
            QCOMPARE(lire(m_classe->Chemin("MARTIN.sco")), martin);
            // Refusing leaves no trace: even the archives folder must not have been created.
            QVERIFY(!QFileInfo::exists(DossierArchives(m_classe->dossier())));
            return;
        }
        // The file is gone as soon as trigger() returns, but the table is polled since it may be
        // refreshed later.
        QVERIFY(!QFile::exists(m_classe->Chemin("MARTIN.sco")));
        QTRY_VERIFY(!contientCode(fenetre.modele(), "MARTIN"));

        // Emptied so that the question about bringing back is again message 0.
        m_messages.clear();
        QStringList codes;
        // The codes are read before the keys are sent, since bringing a pupil back may remove the
        // row. Home goes to the first row, Return brings that pupil back, Escape leaves the
        // dialog.
        m_dansLeDialogue = [&](QDialog& dialogue) {
            auto* table = dialogue.findChild<QTableWidget*>("TableArchives");
            for (int ligne = 0; ligne < table->rowCount(); ++ligne)
                codes << table->item(ligne, 0)->text();
            QTest::keyClick(table, Qt::Key_Home);
            QTest::keyClick(table, Qt::Key_Return);
            QTest::keyClick(table, Qt::Key_Escape);
        };
        fenetre.findChild<QAction*>("ActionArchives")->trigger();
        QCOMPARE(codes, QStringList{"MARTIN"});
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages[0].texte.contains("« MARTIN (Léa MARTIN, CM2 B) »"),
                 qPrintable(m_messages[0].texte));
        QCOMPARE(lire(m_classe->Chemin("MARTIN.sco")), martin);
        QTRY_VERIFY(contientCode(fenetre.modele(), "MARTIN"));
    }

    // A pupil of that code came back meanwhile: the archived one stays archived, and the
    // teacher is told why.
    void bringingBackOverAPupilOfTheSameCodeIsRefused()
    {
        // Archived straight through the store, before the window exists, so that no message is
        // recorded for it.
        QVERIFY(ArchiverEleve(m_classe->dossier(), "MARTIN").estFaite());
        // The lower case is deliberate: «martin.sco» must count as the code MARTIN even where the
        // file system tells the two names apart.
        QFile nouveau(m_classe->Chemin("martin.sco"));
        QVERIFY(nouveau.open(QIODevice::WriteOnly) && nouveau.write(QByteArray(53, '\0')) == 53);
        // Closed so that the bytes are on disk before the window reads the folder.
        nouveau.close();
        TFenetreBilan& fenetre = ouvrir();
        QString refus;
        m_dansLeDialogue = [&](QDialog& dialogue) {
            // No row is chosen first: MARTIN is the one archived pupil, and the button acts on it.
            QTest::mouseClick(dialogue.findChild<QPushButton*>("BoutonRetablir"), Qt::LeftButton);
            refus = dialogue.findChild<QLabel*>("LabelRefus")->text();
            dialogue.accept();
        };
        fenetre.findChild<QAction*>("ActionArchives")->trigger();
        // The question comes first and the refusal second, as a warning, because the clash is
        // reported after the teacher has agreed.
        QCOMPARE(m_messages.size(), 2);
        QCOMPARE(m_messages[1].icone, QMessageBox::Warning);
        QVERIFY2(refus.contains("de nouveau un fichier au code « MARTIN »"), qPrintable(refus));
        // Neither file gives way: the archived one stays in the archives and the newcomer keeps
        // its 53 bytes.
        QVERIFY(QFile::exists(QDir(DossierArchives(m_classe->dossier())).filePath("MARTIN.sco")));
        QCOMPARE(lire(m_classe->Chemin("martin.sco")), QByteArray(53, '\0'));
    }

    void screenshots_data()
    {
        QTest::addColumn<QSize>("ecran");
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("800x600") << QSize(800, 600);
    }

    void screenshots()
    {
        QFETCH(QSize, ecran);
        const bool surEcran = QGuiApplication::platformName() == QLatin1String("xcb");
        // On a real display the screen's own size replaces the row's, and the file names below
        // follow it.
        if (surEcran)
            ecran = QGuiApplication::primaryScreen()->size();
        // Gives the archives dialog a row to show.
        QVERIFY(ArchiverEleve(m_classe->dossier(), "BERNARD").estFaite());
        TFenetreBilan& fenetre = ouvrir();
        // The window is sized for the row's screen, which need not exist: off a real display these
        // are simulated sizes.
        fenetre.dimensionnerPour(QRect(QPoint(), ecran));
        QTRY_VERIFY(contientCode(fenetre.modele(), "MARTIN"));
        // Succeeds as well when the folder is already there from an earlier run.
        QVERIFY(QDir().mkpath(QStringLiteral(CARTILO_CAPTURES_DIR)));
        const QDir captures(QStringLiteral(CARTILO_CAPTURES_DIR));
        const QString taille = QStringLiteral("%1x%2").arg(ecran.width()).arg(ecran.height());
        // Fits the dialog to the screen, checks that nothing is cut, then saves the picture. It
        // must run while the dialog is shown, so it is called from the callbacks.
        auto capturer = [&](QDialog& dialogue, const QString& nom) {
            // Cuts each dimension separately: a dialog of 900x500 on a screen of 800x600 becomes
            // 800x500.
            dialogue.resize(dialogue.size().boundedTo(ecran));
            // Puts the two centres together: for a window centred on (600, 350) and a dialog of
            // 400x300, whose own centre is (199, 149), the corner goes to (401, 201).
            dialogue.move(fenetre.geometry().center() - dialogue.rect().center());
            // A real window manager needs longer to place and draw the dialog.
            QTest::qWait(surEcran ? 400 : 20);
            // A button narrower than its size hint would show its text cut.
            for (const QPushButton* bouton : dialogue.findChildren<QPushButton*>())
                QVERIFY2(bouton->width() >= bouton->sizeHint().width(), qPrintable(bouton->text()));
            // The layout's minimum size can win over the resize() above, so the width is measured
            // again, frame included.
            QVERIFY(dialogue.frameGeometry().width() <= ecran.width());
            const QPixmap image =
                surEcran ? QGuiApplication::primaryScreen()->grabWindow(0) : dialogue.grab();
            // Gives names such as «bilan-fusion-800x600.png», so the two rows do not overwrite
            // each other when their sizes differ.
            QVERIFY(image.save(captures.filePath(nom + QLatin1Char('-') + taille + ".png")));
        };
        choisirPupille("DUPONT");
        m_dansLeDialogue = [&](QDialog& dialogue) {
            choisirAuClavier(*dialogue.findChild<QComboBox*>("ComboFusionne"), "MARTIN");
            capturer(dialogue, "bilan-fusion");
            dialogue.reject();
        };
        fenetre.findChild<QAction*>("ActionFusionner")->trigger();
        // Replaces the first callback before the second action. Both callbacks reject their
        // dialog, so nothing is merged or brought back.
        m_dansLeDialogue = [&](QDialog& dialogue) {
            capturer(dialogue, "bilan-archives");
            dialogue.reject();
        };
        fenetre.findChild<QAction*>("ActionArchives")->trigger();
    }

private:
    // Starts from the standard functions and replaces the two that would wait for a user. The
    // reference returned is valid until cleanup() or the next call of ouvrir().
    TFenetreBilan& ouvrir()
    {
        TDialoguesBilan dialogues = TDialoguesBilan::standard();
        dialogues.message = [this](QWidget*, const TMessage& message) {
            m_messages << message;
            // The wanted answer is given only if the message offers it. An information message
            // without a «Oui» button therefore gets Ok, and one value of m_reponse serves a whole
            // test.
            return message.boutons.testFlag(m_reponse) ? m_reponse : QMessageBox::Ok;
        };
        dialogues.executer = [this](QDialog& dialogue) {
            // show() and not exec(): no nested event loop is started, so the callback runs here in
            // a straight line and the dialog's result is read once it returns.
            dialogue.show();
            // Lets the dialog be shown and laid out before keys and clicks are sent to it.
            QTest::qWait(10);
            m_dansLeDialogue(dialogue);
            return dialogue.result();
        };
        m_fenetre = std::make_unique<TFenetreBilan>(m_classe->dossier(), dialogues);
        m_fenetre->resize(1200, 700);
        m_fenetre->show();
        return *m_fenetre;
    }

    // Makes the pupil of `code` the current one, as a click on its row does.
    void choisirPupille(const QString& code)
    {
        // Rows are those of the filtered table, so the filter translates each index back into a
        // pupil. One hidden by the search is not found and makes the test fail.
        auto& table = *m_fenetre->findChild<QTableView*>("TableClasse");
        for (int ligne = 0; ligne < table.model()->rowCount(); ++ligne)
            if (m_fenetre->filtre().eleve(table.model()->index(ligne, 0)).code == code) {
                table.setCurrentIndex(table.model()->index(ligne, 0));
                return;
            }
        QFAIL(qPrintable(code));
    }

    // Declared before the window and so destroyed after it, in the same order as cleanup() and
    // init().
    std::unique_ptr<TClasseFixture> m_classe;
    std::unique_ptr<TFenetreBilan> m_fenetre;
    // In the order they were shown: index 0 is the question, index 1 what followed it.
    QList<TMessage> m_messages;
    QMessageBox::StandardButton m_reponse = QMessageBox::Yes;
    // What the teacher does in the window's dialog; its result is the dialog's.
    std::function<void(QDialog&)> m_dansLeDialogue;
};

QTEST_MAIN(TestBilanFusion)
#include "tst_bilan_fusion.moc"
