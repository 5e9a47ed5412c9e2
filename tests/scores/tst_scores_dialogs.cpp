// SPDX-License-Identifier: GPL-3.0-or-later
// The pupil dialogs driven as a pupil would: typing, Enter, buttons, the list and the arrows.
#include "LimiteTaille.h"
#include "OutilsDialogues.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <algorithm>
#include <commun/BoiteMessage.h>
#include <commun/RapportErreur.h>
#include <initializer_list>
#include <memory>
#include <scores/dialogs/CodeElev.h>
#include <scores/dialogs/Inscrip.h>
#include <scores/dialogs/Listcode.h>
#include <scores/dialogs/Scores.h>
#include <scores/store/ErreurFichier.h>
#include <scores/store/FichierScores.h>

namespace {
// Compared whole with what the dialogs display, so the line breaks and padding spaces count: a
// change of spacing in a dialog has to be made here too.
const QString texteCodeVide =
    QStringLiteral("\n  CODE VIDE ! \n  Tape 1 à 8 caractères (lettres ou chiffres)  \n");
// Shared by two tests: one reads it from the recorded message, the other from a real QMessageBox.
const QString texteCodeInconnu =
    QStringLiteral("\n    CODE INCONNU !                     \n\n    Faut-il faire une "
                   "inscription ?    \n");
const QString texteRubriques =
    QStringLiteral("\n\n     Il faut remplir les trois rubriques !     \n\n");

// Looks the box up by object name, as the other helpers here do; renaming a widget in a dialog
// breaks the tests without a compile error.
QLineEdit* boiteCode(QWidget* dialogue)
{
    return enfant<QLineEdit>(dialogue, "MaskCodeEleve");
}
// The label repeats the code typed in the box, so tests compare it with TexteCode() to catch the
// two drifting apart.
QString panneauCode(QWidget* dialogue)
{
    return enfant<QLabel>(dialogue, "PanelCodeEleve")->text();
}
// The click is handled before this returns. When the button opens a modal dialog, control comes
// back only after that dialog closes, so whatever must act inside it has to be armed with
// quandModal beforehand.
void cliquer(QWidget* dialogue, const char* bouton)
{
    QTest::mouseClick(enfant<QPushButton>(dialogue, bouton), Qt::LeftButton);
}
// One entry per row of a column, taken from the text's line breaks: "1\n2\n3" gives three entries.
QStringList lignesColonne(QWidget* vue, const char* colonne)
{
    const QString texte = enfant<QTextEdit>(vue, colonne)->toPlainText();
    // Splitting an empty string would give a list holding one empty string; the explicit empty
    // list lets a view without rows compare equal to zero expected rows.
    return texte.isEmpty() ? QStringList() : texte.split(QLatin1Char('\n'));
}
} // namespace

// Drives the real dialogs against a scores folder and a registry renewed before each test row,
// while messages are recorded instead of shown. Since a modal dialog blocks its caller, the usual
// pattern is to write the pupil files, arm a quandModal callback, then start the dialog; the
// callback types, clicks and closes it. After that the test checks four outcomes: the dialog's
// result, the registry, the recorded messages and the bytes on disk. Failures thrown by handlers
// are collected apart, by TRapportsDeTest.
class TestDialoguesEleve : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that init() can replace it with a new folder for each row; null until
    // init() has run.
    std::unique_ptr<TDossiersDeTest> m_dossiers;
    // Records what the dialogs ask to show and supplies the answer, so an ordinary message never
    // opens a box that would block the test.
    std::unique_ptr<TMessagesDeTest> m_messages;
    // The dialogs write the identified pupil here and the tests read it back afterwards, so the
    // context has to refer to this very object and not to a copy.
    TRegistre m_registre;

    // Needs init() to have run, since it dereferences m_messages. Set the registry fields a dialog
    // reads while it is being built before constructing that dialog.
    TContexteDialogues contexte(const QStringList& arguments = {})
    {
        return {m_registre, m_messages->fonction(), arguments};
    }
    // The file name is the code plus ".sco", with the case of the code kept. Without lines the
    // file holds an identity and no scores.
    void ecrirePupille(const QString& code, const TFicheEleve& fiche,
                       const QList<TLigneScore>& lignes = {})
    {
        m_dossiers->ecrire(code + QStringLiteral(".sco"), fichierScores(fiche, lignes));
    }
    // Registered pupils with these codes, all with the same identity.
    void ecrirePupilles(std::initializer_list<const char*> codes)
    {
        for (const char* code : codes)
            ecrirePupille(QString::fromLatin1(code), ficheDe("A", "B", "C"));
    }
    // Runs the identification modally; `pendant` acts inside it.
    int identifier(std::function<void(TCodeEleveForm*)> pendant)
    {
        // The three names filled by IdentifierEleve are dropped here; a test that needs them calls
        // it directly. The callback has to end the dialog, because the call below returns only
        // once it is closed.
        TCodeEleveForm dialogue(contexte());
        // Armed before the dialog runs: after IdentifierEleve has started, nothing more of this
        // function executes until the dialog is over.
        quandModal<TCodeEleveForm>(std::move(pendant));
        QString nom, prenom, classe;
        return dialogue.IdentifierEleve(false, nom, prenom, classe);
    }

private Q_SLOTS:
    void init()
    {
        // Qt Test calls init() before each test function and each data row, so no pupil file or
        // recorded message passes from one row to the next.
        m_dossiers = std::make_unique<TDossiersDeTest>();
        m_messages = std::make_unique<TMessagesDeTest>();
        // The reset comes before the folder is set; the other way round the new registry would
        // wipe the folder.
        m_registre = TRegistre();
        m_registre.DossierScores = m_dossiers->dossierScores();
    }

    void codeBoxKeepsLettersAndDigits_data()
    {
        QTest::addColumn<QString>("frappe");
        QTest::addColumn<QString>("code");
        // ">" stands for the Right key: a position left empty.
        QTest::newRow("letters and digits") << "dupont12"
                                            << "dupont12";
        // Typed as A, Right, B. The position skipped in between leaves no gap in the code.
        QTest::newRow("skipped position") << "A>B"
                                          << "AB";
        QTest::newRow("two skipped positions") << "A>>B>C"
                                               << "ABC";
        // The accented letter is dropped, not replaced by its plain form: "Zoé1" gives "Zo1", not
        // "Zoe1".
        QTest::newRow("accented letter") << "Zoé1"
                                         << "Zo1";
        QTest::newRow("accented first") << "éA"
                                        << "A";
        QTest::newRow("space") << "A B"
                               << "AB";
        QTest::newRow("punctuation") << "A.B-C"
                                     << "ABC";
        QTest::newRow("more than eight") << "ABCDEFGHIJ"
                                         << "ABCDEFGH";
    }
    void codeBoxKeepsLettersAndDigits()
    {
        QFETCH(QString, frappe);
        QFETCH(QString, code);
        TCodeEleveForm dialogue(contexte());
        dialogue.show();
        QLineEdit* boite = boiteCode(&dialogue);
        // "A>>B>C" splits into "A", "", "B", "C". Right is pressed before each piece but the
        // first, so the empty piece yields the second Right between A and B.
        const QStringList morceaux = frappe.split(QLatin1Char('>'));
        for (qsizetype i = 0; i < morceaux.size(); ++i) {
            if (i > 0)
                QTest::keyClick(boite, Qt::Key_Right);
            taper(boite, morceaux[i]);
        }
        // The dialog's own code, the box and the panel must agree after the same typing.
        QCOMPARE(dialogue.TexteCode(), code);
        QCOMPARE(boite->text(), code);
        QCOMPARE(panneauCode(&dialogue), code);
        // A refused character is dropped silently, without a message.
        QVERIFY(m_messages->recus().isEmpty());
    }

    void emptyCodeIsRefusedOnce_data()
    {
        // Both ways of confirming go through the same checks, since Enter in the box and a click
        // on OK can reach the dialog by different routes.
        QTest::addColumn<bool>("parEntree");
        QTest::newRow("Enter in the box") << true;
        QTest::newRow("OK button") << false;
    }
    void emptyCodeIsRefusedOnce()
    {
        QFETCH(bool, parEntree);
        TCodeEleveForm dialogue(contexte());
        // Created before the action, as a spy counts only signals emitted after it is connected.
        QSignalSpy fin(&dialogue, &QDialog::finished);
        dialogue.show();
        if (parEntree)
            QTest::keyClick(boiteCode(&dialogue), Qt::Key_Return);
        else
            cliquer(&dialogue, "BitBtnOK");
        // Exactly one message: if both the box and the default button acted on the same Enter,
        // there would be two.
        QCOMPARE(m_messages->recus().size(), 1);
        const TMessage& message = m_messages->recus().first();
        QCOMPARE(message.texte, texteCodeVide);
        QCOMPARE(message.titre, QStringLiteral("Identification Quorvel"));
        QCOMPARE(message.icone, QMessageBox::Critical);
        QCOMPARE(message.boutons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // The refusal neither closes the dialog nor moves the pupil away: the focus is in the box,
        // ready for another try.
        QCOMPARE(fin.size(), 0);
        QCOMPARE(dialogue.focusWidget(), boiteCode(&dialogue));
    }

    // The file is DUPONT.sco but the pupil types "dupont": the code is found whatever its case,
    // and the registry keeps it as typed. The identity returned comes from the file.
    void registeredCodeIsAccepted()
    {
        ecrirePupille(QStringLiteral("DUPONT"), ficheDe("DUPONT", "Zoé", "CM1"));
        TCodeEleveForm dialogue(contexte());
        quandModal<TCodeEleveForm>([](TCodeEleveForm* d) {
            taper(boiteCode(d), QStringLiteral("dupont"));
            // Key_Enter is the keypad key; the other tests press Key_Return, so both are covered.
            QTest::keyClick(boiteCode(d), Qt::Key_Enter);
        });
        QString nom, prenom, classe;
        QCOMPARE(dialogue.IdentifierEleve(false, nom, prenom, classe), int(QDialog::Accepted));
        QCOMPARE(m_registre.CodeEleve, QStringLiteral("dupont"));
        QCOMPARE(nom, QStringLiteral("DUPONT"));
        QCOMPARE(prenom, QStringLiteral("Zoé"));
        QCOMPARE(classe, QStringLiteral("CM1"));
        QVERIFY(m_messages->recus().isEmpty());
    }

    void unknownCodeRefusedStaysOpen()
    {
        // The answer is set before the dialog runs, because the question is asked during the click
        // on OK.
        m_messages->repondre(QMessageBox::Cancel);
        bool resteOuvert = false;
        const int resultat = identifier([&](TCodeEleveForm* d) {
            taper(boiteCode(d), QStringLiteral("NOUVEAU"));
            cliquer(d, "BitBtnOK");
            // Read while the dialog is still running and checked after it; once Annuler has closed
            // it, visibility and modality say nothing about the refusal.
            resteOuvert = d->isVisible() && d->focusWidget() == boiteCode(d) &&
                          QApplication::activeModalWidget() == d;
            cliquer(d, "BitBtnAnnuler");
        });
        QVERIFY(resteOuvert);
        QCOMPARE(resultat, int(QDialog::Rejected));
        QCOMPARE(m_messages->recus().size(), 1);
        const TMessage& message = m_messages->recus().first();
        QCOMPARE(message.texte, texteCodeInconnu);
        QCOMPARE(message.titre, QStringLiteral("Idnetification Quorvel"));
        QCOMPARE(message.icone, QMessageBox::Question);
        QCOMPARE(message.boutons, QMessageBox::Ok | QMessageBox::Cancel);
        // Declining the registration must not leave an empty pupil file behind.
        QVERIFY(!QFile::exists(m_dossiers->Chemin("NOUVEAU.sco")));
    }

    // The real box, as the pupil meets it: French buttons, Annuler keeps the dialog open.
    void unknownCodeBoxReadsOKAndAnnuler()
    {
        // Given AfficherMessage in place of the recorder, this context makes a real QMessageBox
        // open on top of the dialog.
        TCodeEleveForm dialogue({m_registre, AfficherMessage, {}});
        QStringList boutons;
        quandModal<TCodeEleveForm>([&](TCodeEleveForm* d) {
            taper(boiteCode(d), QStringLiteral("NOUVEAU"));
            // Nested arming: the click on OK further down blocks until the message box closes, so
            // the callback for the box must be in place first.
            quandModal<QMessageBox>([&](QMessageBox* boite) {
                for (QAbstractButton* bouton : boite->buttons())
                    boutons << bouton->text();
                QCOMPARE(boite->text(), texteCodeInconnu);
                // OK is the default, so a pupil who just presses Enter goes on to the
                // registration.
                QCOMPARE(boite->defaultButton(), boite->button(QMessageBox::Ok));
                // The folder comes from the build. The box is captured here because it exists only
                // during this callback.
                const QDir dossier(QStringLiteral(CARTILO_CAPTURES_DIR));
                QVERIFY(dossier.mkpath(QStringLiteral(".")));
                QVERIFY(boite->grab().save(dossier.filePath(QStringLiteral("CodeInconnu.png"))));
                QTest::mouseClick(boite->button(QMessageBox::Cancel), Qt::LeftButton);
            });
            cliquer(d, "BitBtnOK");
            QVERIFY(d->isVisible());
            // With the box gone, the identification dialog must be the active modal window again,
            // or the pupil could not type another code.
            QCOMPARE(QApplication::activeModalWidget(), d);
            cliquer(d, "BitBtnAnnuler");
        });
        QString nom, prenom, classe;
        QCOMPARE(dialogue.IdentifierEleve(false, nom, prenom, classe), int(QDialog::Rejected));
        // The order of buttons in a box depends on the platform style, so they are compared
        // sorted; '&' sorts before 'O', which puts "&Annuler" first.
        boutons.sort();
        QCOMPARE(boutons, QStringList({"&Annuler", "OK"}));
    }

    void unknownCodeLeadsToRegistration_data()
    {
        QTest::addColumn<bool>("inscrit");
        QTest::newRow("registration completed") << true;
        QTest::newRow("registration cancelled") << false;
    }
    void unknownCodeLeadsToRegistration()
    {
        QFETCH(bool, inscrit);
        bool identificationCachee = false;
        // Armed before the identification starts, since the registration opens from inside its OK
        // click. The two callbacks wait for different dialog types, and this one runs while the
        // other is still waiting in its click.
        quandModal<TInscriptionForm>([&](TInscriptionForm* inscription) {
            // The registration's parent is the identification dialog, which must be hidden while
            // the registration is up so that the pupil sees one dialog at a time.
            identificationCachee = !inscription->parentWidget()->isVisible();
            // The unknown code is handed over, so the pupil does not type it again.
            QCOMPARE(inscription->Code(), QStringLiteral("NOUVEAU"));
            if (!inscrit) {
                QTest::keyClick(inscription, Qt::Key_Escape);
                return;
            }
            taper(enfant<QLineEdit>(inscription, "EditNom"), QStringLiteral("VEZIZO"));
            taper(enfant<QLineEdit>(inscription, "EditPrenom"), QStringLiteral("Vér"));
            taper(enfant<QLineEdit>(inscription, "EditClasse"), QStringLiteral("CM2"));
            cliquer(inscription, "BitBtnOK");
        });
        const int resultat = identifier([](TCodeEleveForm* d) {
            taper(boiteCode(d), QStringLiteral("NOUVEAU"));
            cliquer(d, "BitBtnOK");
        });
        QVERIFY(identificationCachee);
        // The registration's outcome becomes that of the identification: completing it accepts the
        // pupil at once, and cancelling it ends both dialogs instead of returning to the code box.
        QCOMPARE(resultat, inscrit ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // On cancel the registry keeps the empty code set up by init().
        QCOMPARE(m_registre.CodeEleve, inscrit ? QStringLiteral("NOUVEAU") : QString());
        const QByteArray fichier = m_dossiers->lire(QStringLiteral("NOUVEAU.sco"));
        if (!inscrit) {
            QVERIFY(fichier.isEmpty());
            return;
        }
        // A newly registered pupil's file is exactly one identity record, with no score lines
        // after it.
        QCOMPARE(fichier.size(), TFicheEleve::taille);
        const TFicheEleve fiche = TFicheEleve::DepuisOctets(fichier);
        QCOMPARE(fiche.Nom.Octets(), QByteArray("VEZIZO"));
        // é is 0x82 in code page 850.
        QCOMPARE(fiche.Prenom.Octets(), QByteArray("V\x82r"));
        QCOMPARE(fiche.Classe.Octets(), QByteArray("CM2"));
    }

    void listShowsCodesSortedIgnoringCase()
    {
        const TFicheEleve fiche = ficheDe("A", "B", "C");
        for (const char* code : {"martin", "DUPONT", "zoe", "Albert", "Bruno2"})
            ecrirePupille(QString::fromLatin1(code), fiche);
        // A file without the .sco extension must not show up among the codes.
        m_dossiers->ecrire(QStringLiteral("NOTES.TXT"), "notes");
        // The list is filled while the dialog is being built: it is read below without ever being
        // shown. Pupil files therefore have to be written before this line.
        TListeCodesForm liste(contexte());
        auto* boite = enfant<QListWidget>(&liste, "ListBoxCodes");
        QStringList articles;
        for (int i = 0; i < boite->count(); ++i)
            articles << boite->item(i)->text();
        QCOMPARE(articles, QStringList({"Albert", "Bruno2", "DUPONT", "martin", "zoe"}));
        // Rows of 13 pixels, across the whole list.
        const QRect deuxieme = boite->visualItemRect(boite->item(1));
        // The distance between two tops is checked as well as the height, since spacing between
        // rows would change the first and not the second.
        QCOMPARE(deuxieme.top() - boite->visualItemRect(boite->item(0)).top(), 13);
        QCOMPARE(deuxieme.height(), 13);
        QCOMPARE(deuxieme.width(), boite->viewport()->width());
        // If a wait cursor is set while the folder is read, it must be undone before the
        // constructor returns.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void listChoiceFillsTheCodeBox_data()
    {
        // A row number in the sorted list, or -1 for no selection.
        QTest::addColumn<int>("article");
        QTest::addColumn<bool>("doubleClic");
        QTest::addColumn<QString>("code");
        // OK without a selection closes the list and leaves the typed "XY" alone.
        QTest::newRow("OK without selection") << -1 << false << "XY";
        // Row 1 is "martin" and row 0 "DUPONT", although the files are written in the opposite
        // order.
        QTest::newRow("selection and OK") << 1 << false << "martin";
        QTest::newRow("double click") << 0 << true << "DUPONT";
    }
    void listChoiceFillsTheCodeBox()
    {
        QFETCH(int, article);
        QFETCH(bool, doubleClic);
        QFETCH(QString, code);
        ecrirePupilles({"martin", "DUPONT"});
        TCodeEleveForm dialogue(contexte());
        dialogue.show();
        // Something is typed first, so that the rows can tell a code left alone from one replaced
        // by the list.
        taper(boiteCode(&dialogue), QStringLiteral("XY"));
        quandModal<TListeCodesForm>([&](TListeCodesForm* liste) {
            auto* boite = enfant<QListWidget>(liste, "ListBoxCodes");
            if (article < 0) {
                cliquer(liste, "BitBtnOK");
                return;
            }
            // Item rectangles are in viewport coordinates, which is why the clicks go to the
            // viewport and not to the list itself.
            const QRect rectangle = boite->visualItemRect(boite->item(article));
            if (doubleClic) {
                // A double click on a list item follows a first click that selects it.
                QTest::mouseClick(boite->viewport(), Qt::LeftButton, {}, rectangle.center());
                QTest::mouseDClick(boite->viewport(), Qt::LeftButton, {}, rectangle.center());
            } else {
                QTest::mouseClick(boite->viewport(), Qt::LeftButton, {}, rectangle.center());
                cliquer(liste, "BitBtnOK");
            }
        });
        cliquer(&dialogue, "BitBtnLister");
        QCOMPARE(dialogue.TexteCode(), code);
        // The panel has to follow even when the code comes from the list and not from typing.
        QCOMPARE(panneauCode(&dialogue), code);
        QVERIFY(dialogue.isVisible());
        QVERIFY(m_messages->recus().isEmpty());
    }

    // The keyboard in the list: letters search the codes, Space keeps the highlighted code, Enter
    // and Alt+O take it; only a code the pupil highlighted ever reaches the code box.
    void listKeyboardTakesTheHighlightedCode_data()
    {
        // The four files list as ALBERT, DUPONT, DURAND, martin. The expected codes follow from
        // that order: one Down from the first row reaches DUPONT.
        QTest::addColumn<QString>("touches");
        QTest::addColumn<QString>("code");
        // "_" stands for Space, "v" for the Down key, "!" for Enter, "@" for Alt+O.
        QTest::newRow("Enter at once") << "!"
                                       << "ALBERT";
        QTest::newRow("Space then Enter") << "_!"
                                          << "ALBERT";
        // A second Space does not clear the choice made by the first.
        QTest::newRow("Space twice then Alt+O") << "__@"
                                                << "ALBERT";
        // Two codes begin with D; the search stops at the first, DUPONT, and not at DURAND.
        QTest::newRow("D then Enter") << "D!"
                                      << "DUPONT";
        // The search ignores case in what is typed: here both the key and the code are lower case,
        // while the other codes are in capitals.
        QTest::newRow("lower-case m then Enter") << "m!"
                                                 << "martin";
        // The first row is current as soon as the list opens, so one Down goes to the second.
        QTest::newRow("Down then Enter") << "v!"
                                         << "DUPONT";
        QTest::newRow("Down, Space, Alt+O") << "v_@"
                                            << "DUPONT";
        // Unlike Enter, which takes the current first row, the button needs a highlighted code;
        // with none it leaves "XY" in place.
        QTest::newRow("Alt+O without a choice") << "@"
                                                << "XY";
    }
    void listKeyboardTakesTheHighlightedCode()
    {
        QFETCH(QString, touches);
        QFETCH(QString, code);
        ecrirePupilles({"martin", "DUPONT", "ALBERT", "DURAND"});
        TCodeEleveForm dialogue(contexte());
        dialogue.show();
        taper(boiteCode(&dialogue), QStringLiteral("XY"));
        quandModal<TListeCodesForm>([&](TListeCodesForm* liste) {
            auto* boite = enfant<QListWidget>(liste, "ListBoxCodes");
            // Alt+O reaches the button only in the active window.
            liste->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(liste));
            // The list must have the focus on opening, or a pupil's first key would go elsewhere.
            // The loop sends its keys straight to the list and so would not notice.
            QCOMPARE(QApplication::focusWidget(), boite);
            for (const QChar touche : touches) {
                if (touche == u'_')
                    QTest::keyClick(boite, Qt::Key_Space);
                else if (touche == u'v')
                    QTest::keyClick(boite, Qt::Key_Down);
                else if (touche == u'!')
                    QTest::keyClick(boite, Qt::Key_Return);
                else if (touche == u'@') {
                    QTest::keyClick(boite, Qt::Key_O, Qt::AltModifier);
                    // A shortcut presses its button after a short animation.
                    QTRY_VERIFY(!liste->isVisible());
                } else
                    QTest::keyClicks(boite, QString(touche));
                // Enter or Alt+O has closed the list: stop here, so that no key or click goes to a
                // closed dialog.
                if (!liste->isVisible())
                    return;
            }
            // Reached when no key closed the list. Cancelling lets the blocked click on the
            // opening button return, so the test fails on the code instead of hanging.
            cliquer(liste, "BitBtnAnnuler");
        });
        cliquer(&dialogue, "BitBtnLister");
        QCOMPARE(dialogue.TexteCode(), code);
        QCOMPARE(panneauCode(&dialogue), code);
    }

    // "Clique sur ton code" shows whole: its lines fit the label's box.
    void listLabelShowsItsWholeText()
    {
        TListeCodesForm liste(contexte());
        liste.show();
        auto* etiquette = enfant<QLabel>(&liste, "Label1");
        const QRect boite = etiquette->contentsRect();
        // Measures the text with the alignment and word wrap given here, inside the label's own
        // box. Wrapped lines that need more height than the box has make the rectangle stick out
        // of it.
        const QRect texte = etiquette->fontMetrics().boundingRect(
            boite, Qt::AlignCenter | Qt::TextWordWrap, etiquette->text());
        QVERIFY2(boite.contains(texte), qPrintable(QStringLiteral("%1x%2 in %3x%4")
                                                       .arg(texte.width())
                                                       .arg(texte.height())
                                                       .arg(boite.width())
                                                       .arg(boite.height())));
        // geometry() is in the parent's coordinates, so the label can be compared with the
        // dialog's rect() and with the button's geometry.
        const QRect dansLeDialogue = etiquette->geometry();
        QVERIFY(liste.rect().contains(dansLeDialogue));
        QVERIFY(!dansLeDialogue.intersects(enfant<QPushButton>(&liste, "BitBtnOK")->geometry()));
    }

    // A window manager that still offers to minimise them gets them straight back.
    void identificationAndRegistrationComeBackFromMinimised_data()
    {
        QTest::addColumn<bool>("inscription");
        QTest::newRow("identification") << false;
        QTest::newRow("registration") << true;
    }
    void identificationAndRegistrationComeBackFromMinimised()
    {
        QFETCH(bool, inscription);
        // One pointer to the common base serves both dialogs, since everything checked below
        // belongs to QDialog.
        std::unique_ptr<QDialog> dialogue;
        if (inscription)
            dialogue = std::make_unique<TInscriptionForm>(contexte());
        else
            dialogue = std::make_unique<TCodeEleveForm>(contexte());
        // The title bar stays but has no close, minimise, maximise or system menu button, so the
        // pupil leaves through the dialog's own buttons or keys.
        const Qt::WindowFlags drapeaux = dialogue->windowFlags();
        QVERIFY(drapeaux.testFlag(Qt::WindowTitleHint));
        for (const Qt::WindowType bouton : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                                            Qt::WindowMaximizeButtonHint, Qt::WindowSystemMenuHint})
            QVERIFY(!drapeaux.testFlag(bouton));
        dialogue->show();
        // Sets the state from the program, as a window manager might. Coming back may take some
        // turns of the event loop, hence the check that retries.
        dialogue->setWindowState(Qt::WindowMinimized);
        QTRY_VERIFY(!dialogue->isMinimized());
        QVERIFY(dialogue->isVisible());
    }

    void registrationArrowsCycleThroughTheBoxes_data()
    {
        QTest::addColumn<QString>("depart");
        // Keys travel as int in the table and are turned back into Qt::Key just before the key
        // click.
        QTest::addColumn<int>("touche");
        QTest::addColumn<QString>("arrivee");
        // The boxes form a ring, Nom, Prenom, Classe and back to Nom: Down follows it, Up goes the
        // other way, and both wrap at the ends.
        QTest::newRow("Down from Nom") << "EditNom" << int(Qt::Key_Down) << "EditPrenom";
        QTest::newRow("Down from Prenom") << "EditPrenom" << int(Qt::Key_Down) << "EditClasse";
        QTest::newRow("Down from Classe") << "EditClasse" << int(Qt::Key_Down) << "EditNom";
        QTest::newRow("Up from Prenom") << "EditPrenom" << int(Qt::Key_Up) << "EditNom";
        QTest::newRow("Up from Nom") << "EditNom" << int(Qt::Key_Up) << "EditClasse";
        QTest::newRow("Up from Classe") << "EditClasse" << int(Qt::Key_Up) << "EditPrenom";
        // Tab stays in the ring too: from the last box it returns to the first without stopping at
        // a button.
        QTest::newRow("Tab from Classe") << "EditClasse" << int(Qt::Key_Tab) << "EditNom";
    }
    void registrationArrowsCycleThroughTheBoxes()
    {
        QFETCH(QString, depart);
        QFETCH(int, touche);
        QFETCH(QString, arrivee);
        TInscriptionForm inscription(contexte());
        inscription.show();
        // The registration opens with the cursor in the surname box, before the test moves it.
        QCOMPARE(inscription.focusWidget()->objectName(), QStringLiteral("EditNom"));
        auto* boite = inscription.findChild<QLineEdit*>(depart);
        boite->setFocus();
        QTest::keyClick(boite, Qt::Key(touche));
        QCOMPARE(inscription.focusWidget()->objectName(), arrivee);
    }

    void registrationNeedsTheThreeEntries_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("prenom");
        QTest::addColumn<QString>("classe");
        // Each row leaves a different box empty, so a check that forgot one of the three would be
        // caught.
        QTest::newRow("no class") << "VEZIZO"
                                  << "Vér"
                                  << "";
        QTest::newRow("no first name") << "VEZIZO"
                                       << ""
                                       << "CM2";
        QTest::newRow("no surname") << ""
                                    << "Vér"
                                    << "CM2";
    }
    void registrationNeedsTheThreeEntries()
    {
        QFETCH(QString, nom);
        QFETCH(QString, prenom);
        QFETCH(QString, classe);
        TInscriptionForm inscription(contexte());
        // The code names the file to write, so it has to be set before OK is pressed.
        inscription.setCode(QStringLiteral("NOUVEAU"));
        QSignalSpy fin(&inscription, &QDialog::finished);
        inscription.show();
        taper(enfant<QLineEdit>(&inscription, "EditNom"), nom);
        taper(enfant<QLineEdit>(&inscription, "EditPrenom"), prenom);
        taper(enfant<QLineEdit>(&inscription, "EditClasse"), classe);
        cliquer(&inscription, "BitBtnOK");
        QCOMPARE(m_messages->recus().size(), 1);
        QCOMPARE(m_messages->recus().first().texte, texteRubriques);
        QCOMPARE(m_messages->recus().first().titre, QStringLiteral("Avertissement"));
        QCOMPARE(m_messages->recus().first().icone, QMessageBox::Warning);
        // Refused entries leave no trace: the dialog is not finished, no file is created, and the
        // identity in memory is still the empty one from init().
        QCOMPARE(fin.size(), 0);
        QVERIFY(!QFile::exists(m_dossiers->Chemin("NOUVEAU.sco")));
        QVERIFY(m_registre.FicheEleve.Nom.EstVide());
    }

    void registrationEnterPressesOK_data()
    {
        QTest::addColumn<QString>("boite");
        QTest::newRow("Nom") << "EditNom";
        QTest::newRow("Prenom") << "EditPrenom";
        QTest::newRow("Classe") << "EditClasse";
    }
    void registrationEnterPressesOK()
    {
        QFETCH(QString, boite);
        TInscriptionForm inscription(contexte());
        inscription.setCode(QStringLiteral("NOUVEAU"));
        // Counts the endings, to show that one Enter closes the dialog once whichever box it is
        // pressed in.
        QSignalSpy fin(&inscription, &QDialog::finished);
        inscription.show();
        taper(enfant<QLineEdit>(&inscription, "EditNom"), QStringLiteral("VEZIZO"));
        // Boxes holding only spaces count as filled.
        taper(enfant<QLineEdit>(&inscription, "EditPrenom"), QStringLiteral(" "));
        taper(enfant<QLineEdit>(&inscription, "EditClasse"), QStringLiteral("CM2"));
        QTest::keyClick(inscription.findChild<QLineEdit*>(boite), Qt::Key_Return);
        QCOMPARE(fin.size(), 1);
        // The first argument of finished() is the dialog's result code.
        QCOMPARE(fin.first().first().toInt(), int(QDialog::Accepted));
        QCOMPARE(m_dossiers->lire(QStringLiteral("NOUVEAU.sco")).size(), TFicheEleve::taille);
    }

    void registrationBoxesAreCutToTheirCapacity()
    {
        TInscriptionForm inscription(contexte());
        inscription.show();
        auto* classe = enfant<QLineEdit>(&inscription, "EditClasse");
        // Seventeen characters typed, ten kept: "CM2-" is four, "ECOLE" five and the second hyphen
        // the tenth.
        taper(classe, QStringLiteral("CM2-ECOLE-DU-PORT"));
        QCOMPARE(classe->text(), QStringLiteral("CM2-ECOLE-"));
        auto* nom = enfant<QLineEdit>(&inscription, "EditNom");
        // Twenty-five letters for a box of twenty; the surname box holds twice as many as the
        // class box.
        taper(nom, QString(25, QLatin1Char('N')));
        QCOMPARE(nom->text().size(), 20);
    }

    void registrationReplacesAnExistingFile()
    {
        // The old file carries a score line as well as an identity, so the final comparison also
        // shows that the line does not survive.
        ecrirePupille(QStringLiteral("ANCIEN"), ficheDe("", "Prénom", "CM1"),
                      {ligneDe("CARTI1", "CARTILO", 3, 60)});
        TInscriptionForm inscription(contexte());
        inscription.setCode(QStringLiteral("ANCIEN"));
        inscription.show();
        taper(enfant<QLineEdit>(&inscription, "EditNom"), QStringLiteral("LEBLANC"));
        taper(enfant<QLineEdit>(&inscription, "EditPrenom"), QStringLiteral("Léa"));
        taper(enfant<QLineEdit>(&inscription, "EditClasse"), QStringLiteral("CM2"));
        cliquer(&inscription, "BitBtnOK");
        QCOMPARE(inscription.result(), int(QDialog::Accepted));
        // Compares the whole file: it must equal the new identity record alone, with nothing of
        // the old contents after it.
        QCOMPARE(m_dossiers->lire(QStringLiteral("ANCIEN.sco")),
                 ficheDe("LEBLANC", "Léa", "CM2").VersOctets());
    }

    void registrationWithoutFolderWarnsAndGoesOn()
    {
        // A folder name under the existing one that is never created, so the pupil file has
        // nowhere to go.
        m_registre.DossierScores = QDir(m_dossiers->dossierScores()).filePath("absent");
        TInscriptionForm inscription(contexte());
        inscription.setCode(QStringLiteral("NOUVEAU"));
        inscription.show();
        taper(enfant<QLineEdit>(&inscription, "EditNom"), QStringLiteral("VEZIZO"));
        taper(enfant<QLineEdit>(&inscription, "EditPrenom"), QStringLiteral("Vér"));
        taper(enfant<QLineEdit>(&inscription, "EditClasse"), QStringLiteral("CM2"));
        cliquer(&inscription, "BitBtnOK");
        // The absent folder gives an ordinary warning through the message function, and the pupil
        // still gets in. A write that fails part way is treated differently: it is reported as an
        // error and the dialog stays open.
        QCOMPARE(m_messages->textes(), QStringList({"Problème avec ScoreInit"}));
        QCOMPARE(m_messages->recus().first().titre, QStringLiteral("Avertissement"));
        QCOMPARE(inscription.result(), int(QDialog::Accepted));
        // The identity is kept in memory even though no file could hold it.
        QCOMPARE(m_registre.FicheEleve.Nom.Octets(), QByteArray("VEZIZO"));
    }

    void scoresViewShowsEveryLine_data()
    {
        QTest::addColumn<int>("nombreDeLignes");
        QTest::newRow("three lines") << 3;
        QTest::newRow("twelve lines") << 12;
        // With no lines each expected column is empty and the expected height is 0.
        QTest::newRow("identity only") << 0;
    }
    void scoresViewShowsEveryLine()
    {
        QFETCH(int, nombreDeLignes);
        QList<TLigneScore> lignes;
        QStringList numeros, themes, resultats;
        // Builds the file lines and the expected columns together. For i = 5 the line is number 6,
        // its theme is CARTI2 (5 % 4 + 1) and its result is 50, shown after three spaces.
        for (int i = 0; i < nombreDeLignes; ++i) {
            lignes << ligneDe(QStringLiteral("CARTI%1").arg(i % 4 + 1), "CARTILO", i + 1, 10 * i);
            numeros << QString::number(i + 1);
            themes << QStringLiteral("CARTI%1").arg(i % 4 + 1);
            resultats << QStringLiteral("   %1").arg(10 * i);
        }
        m_registre.CodeEleve = QStringLiteral("DUPONT");
        // Differs on purpose from the identity written to the file below, so that the caption
        // shows which one was used.
        m_registre.FicheEleve = ficheDe("DUPONT", "Zoé", "CM1");
        // The caption takes the identity in memory, not the one in the file.
        ecrirePupille(QStringLiteral("DUPONT"), ficheDe("AUTRE", "Nom", "CE2"), lignes);
        // Each row is 18 pixels high: three lines take 54, twelve take 216.
        const int hauteur = 18 * nombreDeLignes;
        quandModal<TScoresEleveForm>([&](TScoresEleveForm* vue) {
            QCOMPARE(vue->windowTitle(), QStringLiteral("Scores    \" DUPONT  Zoé  CM1 \""));
            QCOMPARE(lignesColonne(vue, "MemoScoresNumero"), numeros);
            QCOMPARE(lignesColonne(vue, "MemoScoresTheme"), themes);
            QCOMPARE(lignesColonne(vue, "MemoScoresResultat"), resultats);
            QCOMPARE(lignesColonne(vue, "MemoScoresProg").size(), nombreDeLignes);
            QCOMPARE(vue->PlageDefilement(), hauteur);
            // The five columns share one height so that they scroll as a single table; a shorter
            // one would cut off its last rows.
            for (const char* nom : {"MemoScoresNumero", "MemoScoresTheme", "MemoScoresProg",
                                    "MemoScoresNbEssais", "MemoScoresResultat"})
                QCOMPARE(enfant<QTextEdit>(vue, nom)->height(), hauteur);
            auto* defilement = enfant<QScrollArea>(vue, "ScrollBoxScores");
            const int visible = defilement->viewport()->height();
            // The bar appears only when the rows are taller than the viewport, and its range is
            // the excess: with 216 pixels of rows in a viewport of 150 it would be 66.
            QCOMPARE(defilement->verticalScrollBar()->isVisible(), hauteur > visible);
            QCOMPARE(defilement->verticalScrollBar()->maximum(), qMax(0, hauteur - visible));
            // One step of the bar moves by one whole row.
            QCOMPARE(defilement->verticalScrollBar()->singleStep(), 18);
            // This view spells its button "BitBtnOk", unlike the "BitBtnOK" of the other dialogs;
            // the lookup is by exact name.
            cliquer(vue, "BitBtnOk");
        });
        // Built after the registry and the pupil file are ready, and after the callback is armed,
        // since exec() blocks until the view is accepted.
        TScoresEleveForm vue(contexte());
        QCOMPARE(vue.exec(), int(QDialog::Accepted));
    }

    void scoresViewRowsAreLevelAndAligned_data()
    {
        QTest::addColumn<QString>("colonne");
        QTest::addColumn<int>("alignement");
        QTest::addColumn<QString>("premiereLigne");
        QTest::newRow("number") << "MemoScoresNumero" << int(Qt::AlignRight) << "1";
        QTest::newRow("theme") << "MemoScoresTheme" << int(Qt::AlignLeft) << "REPERAGE";
        QTest::newRow("program") << "MemoScoresProg" << int(Qt::AlignLeft) << "CARTILO";
        // 40000 is above 32767: read as a signed 16-bit number it would show as -25536.
        QTest::newRow("recordings") << "MemoScoresNbEssais" << int(Qt::AlignHCenter) << "40000";
        // The three leading spaces are part of the text, even in a column aligned to the right.
        QTest::newRow("result") << "MemoScoresResultat" << int(Qt::AlignRight) << "   100";
    }
    void scoresViewRowsAreLevelAndAligned()
    {
        QFETCH(QString, colonne);
        QFETCH(int, alignement);
        QFETCH(QString, premiereLigne);
        m_registre.CodeEleve = QStringLiteral("DUPONT");
        ecrirePupille(QStringLiteral("DUPONT"), ficheDe("DUPONT", "Zoé", "CM1"),
                      {ligneDe("REPERAGE", "CARTILO", 40000, 100), ligneDe("CARTI2", "X", 1, 5)});
        quandModal<TScoresEleveForm>([&](TScoresEleveForm* vue) {
            auto* memo = vue->findChild<QTextEdit*>(colonne);
            QCOMPARE(memo->document()->firstBlock().text(), premiereLigne);
            QCOMPARE(int(memo->document()->firstBlock().blockFormat().alignment()), alignement);
            const QTextBlock seconde = memo->document()->firstBlock().next();
            // The second row starts at 18 in each column tested, so the five separate texts line
            // up as rows. A different font or margin in one column would shift it.
            QCOMPARE(memo->document()->documentLayout()->blockBoundingRect(seconde).top(), 18.0);
            vue->accept();
        });
        TScoresEleveForm vue(contexte());
        vue.exec();
    }

    void scoresViewOfAHugeFileSaysWhereItStops()
    {
        m_registre.CodeEleve = QStringLiteral("DUPONT");
        m_registre.FicheEleve = ficheDe("DUPONT", "Zoé", "CM1");
        ecrirePupille(QStringLiteral("DUPONT"), m_registre.FicheEleve, {});
        // A gibibyte of empty lines.
        QVERIFY(QFile::resize(m_dossiers->Chemin("DUPONT.sco"), qint64(1) << 30));
        // The view reads no further than maxLignesLues lines, so the rows end at this height
        // however large the file is.
        const int hauteur = 18 * int(maxLignesLues);
        quandModal<TScoresEleveForm>([&](TScoresEleveForm* vue) {
            QCOMPARE(lignesColonne(vue, "MemoScoresNumero").size(), maxLignesLues);
            // Numbering starts at 1, so the last number shown equals the count of lines read.
            QCOMPARE(lignesColonne(vue, "MemoScoresNumero").last(), QString::number(maxLignesLues));
            const auto notes = vue->findChildren<QLabel*>();
            // The note is found by its words, not by an object name; rewording "trop long" in the
            // view means changing it here.
            const auto note = std::find_if(notes.begin(), notes.end(), [](QLabel* label) {
                return label->text().contains(QStringLiteral("trop long"));
            });
            QVERIFY(note != notes.end());
            QVERIFY((*note)->text().contains(QString::number(maxLignesLues)));
            // The note sits directly under the last row, neither over it nor after a gap.
            QCOMPARE((*note)->y(), hauteur);
            // QRect::bottom() is the last row of pixels inside, hence the + 1: a label at y = 100
            // and 20 high has its bottom at 119, and the range must be 120.
            QCOMPARE(vue->PlageDefilement(), (*note)->geometry().bottom() + 1);
            vue->accept();
        });
        TScoresEleveForm vue(contexte());
        vue.exec();
    }

    void scoresViewOfAnAbsentFileIsEmpty()
    {
        // A code for which no file was written; init() has emptied the folder.
        m_registre.CodeEleve = QStringLiteral("PERSONNE");
        m_registre.FicheEleve = ficheDe("DUPONT", "Zoé", "CM1");
        TScoresEleveForm vue(contexte());
        // The height before the view runs is the reference: without a file the columns keep it
        // instead of shrinking to zero.
        const int hauteurDessinee = enfant<QTextEdit>(&vue, "MemoScoresTheme")->height();
        quandModal<TScoresEleveForm>([&](TScoresEleveForm* v) {
            // Without a file the caption leaves out the identity, even though the registry holds
            // one.
            QCOMPARE(v->windowTitle(), QStringLiteral("Scores"));
            QVERIFY(lignesColonne(v, "MemoScoresTheme").isEmpty());
            QCOMPARE(enfant<QTextEdit>(v, "MemoScoresTheme")->height(), hauteurDessinee);
            QTest::keyClick(v, Qt::Key_Return);
        });
        QCOMPARE(vue.exec(), int(QDialog::Accepted));
    }

    void damagedFileInTheDialogIsReported_data()
    {
        QTest::addColumn<bool>("parEntree");
        QTest::newRow("Enter in the box") << true;
        QTest::newRow("OK button") << false;
    }
    void damagedFileInTheDialogIsReported()
    {
        QFETCH(bool, parEntree);
        // The dialog's own handler catches the error: Qt delivers the event as handled.
        QTest::failOnWarning(QRegularExpression("not accepted"));
        // Twenty bytes of 'x' do not make a readable pupil file, though its name matches the code
        // typed.
        m_dossiers->ecrire(QStringLiteral("ABIME.sco"), QByteArray(20, 'x'));
        // Collects the error reports while it exists, so it is created before the dialog can fail.
        TRapportsDeTest rapports;
        bool resteOuvert = false;
        const int resultat = identifier([&](TCodeEleveForm* d) {
            taper(boiteCode(d), QStringLiteral("ABIME"));
            if (parEntree)
                QTest::keyClick(boiteCode(d), Qt::Key_Return);
            else
                cliquer(d, "BitBtnOK");
            resteOuvert = QApplication::activeModalWidget() == d && d->isVisible();
            // The error left the dialog open, so the callback has to close it; Escape gives the
            // Rejected result checked below.
            QTest::keyClick(d, Qt::Key_Escape);
        });
        QVERIFY(resteOuvert);
        QCOMPARE(resultat, int(QDialog::Rejected));
        QCOMPARE(rapports.textes().size(), 1);
        // The report must name the file, so that whoever reads it knows which one is damaged.
        QVERIFY2(rapports.textes().first().contains(QStringLiteral("ABIME.sco")),
                 qPrintable(rapports.textes().first()));
        QVERIFY(m_registre.CodeEleve.isEmpty());
        // The failure goes through the error report alone and must not also appear as an ordinary
        // message.
        QVERIFY(m_messages->recus().isEmpty());
    }

    // The new file cannot be written whole (a full disk): the report says so once, the dialog
    // stays open for another try, and neither the file nor the pupil in memory changes.
    void registrationThatCannotBeWrittenIsReported()
    {
        QTest::failOnWarning(QRegularExpression("not accepted"));
        // A pupil already in memory, to show that the failed registration does not overwrite the
        // identity.
        m_registre.FicheEleve = ficheDe("AVANT", "Ada", "CM1");
        TRapportsDeTest rapports;
        TInscriptionForm inscription(contexte());
        inscription.setCode(QStringLiteral("PLEIN"));
        inscription.show();
        taper(enfant<QLineEdit>(&inscription, "EditNom"), QStringLiteral("LEBLANC"));
        taper(enfant<QLineEdit>(&inscription, "EditPrenom"), QStringLiteral("Léa"));
        taper(enfant<QLineEdit>(&inscription, "EditClasse"), QStringLiteral("CM2"));
        {
            // Half a record lets the write begin but not finish. The limit lasts for this block
            // only, so the checks and the second try run without it.
            const TLimiteTaille disquePlein(TFicheEleve::taille / 2);
            cliquer(&inscription, "BitBtnOK");
        }
        QCOMPARE(rapports.textes().size(), 1);
        QVERIFY2(rapports.textes().first().contains(QStringLiteral("PLEIN.sco")),
                 qPrintable(rapports.textes().first()));
        QVERIFY(inscription.isVisible());
        // Zero is the result of a dialog not yet finished, but also the value of Rejected, so the
        // visibility check before it is what shows that the dialog stayed open.
        QCOMPARE(inscription.result(), 0);
        QCOMPARE(m_registre.FicheEleve.Nom.Octets(), QByteArray("AVANT"));
        // No half-written file may remain: it would later be taken for a registered pupil with a
        // damaged record.
        QVERIFY(!QFileInfo::exists(m_dossiers->Chemin(QStringLiteral("PLEIN.sco"))));
        QVERIFY(m_messages->recus().isEmpty());

        // Once there is room again, the same OK records the pupil.
        cliquer(&inscription, "BitBtnOK");
        QCOMPARE(inscription.result(), int(QDialog::Accepted));
        QCOMPARE(m_dossiers->lire(QStringLiteral("PLEIN.sco")),
                 ficheDe("LEBLANC", "Léa", "CM2").VersOctets());
        // Still the one report from the first try; the successful one adds none.
        QCOMPARE(rapports.textes().size(), 1);
    }

    void damagedFileLeavesTheScoresView()
    {
        m_dossiers->ecrire(QStringLiteral("ABIME.sco"), QByteArray(52, 'x'));
        m_registre.CodeEleve = QStringLiteral("ABIME");
        TCodeEleveForm dialogue(contexte());
        // Called directly and not from a button, so no handler stands in between and the error
        // reaches the test.
        QVERIFY_THROWS_EXCEPTION(ErreurFichier, dialogue.VoirScoresEleve());
        // The error must come out before the view goes modal, and must not leave a half-built view
        // among the dialog's children.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(dialogue.findChildren<TScoresEleveForm*>().isEmpty());
    }

    void handlerErrorsAreReportedOnce_data()
    {
        QTest::addColumn<bool>("erreurFichier");
        // A file error is reported with its own text as it stands; another exception gets the
        // prefix "Erreur inattendue : " before its message.
        QTest::newRow("file error") << true;
        QTest::newRow("other error") << false;
    }
    void handlerErrorsAreReportedOnce()
    {
        QFETCH(bool, erreurFichier);
        QTest::failOnWarning(QRegularExpression("not accepted"));
        TRapportsDeTest rapports;
        QPushButton bouton;
        int clics = 0;
        // EnSurete wraps the handler so that the exception ends there, in a report, instead of
        // passing through Qt's signal code. The count goes up before the throw, so a click counts
        // even when it fails.
        connect(&bouton, &QPushButton::clicked, this, EnSurete([erreurFichier, &clics] {
            ++clics;
            if (erreurFichier)
                throw ErreurFichier(QStringLiteral("Impossible d'écrire « X.sco »."));
            throw std::runtime_error("bad state");
        }));
        bouton.show();
        QTest::mouseClick(&bouton, Qt::LeftButton);
        QCOMPARE(rapports.textes(),
                 QStringList(erreurFichier ? QStringLiteral("Impossible d'écrire « X.sco ».")
                                           : QStringLiteral("Erreur inattendue : bad state")));
        // The button is released normally: the error did not cut short its handling of the mouse.
        QVERIFY(!bouton.isDown());
        // The button still works after the error.
        QTest::mouseClick(&bouton, Qt::LeftButton);
        QCOMPARE(clics, 2);
        QCOMPARE(rapports.textes().size(), 2);
    }

    // The last net: an error that a handler let out still ends at the report, once. Thrown from a
    // bare object's own event handler, so that no widget's frame is crossed on the way.
    void applicationReportsErrorsThatLeaveAnEvent()
    {
        // A plain local class is enough: it overrides a virtual function and declares no signals
        // or slots, so it needs no Q_OBJECT.
        class TObjetFautif : public QObject
        {
        public:
            bool event(QEvent*) override { throw ErreurFichier(QStringLiteral("Perdu.")); }
        };
        TRapportsDeTest rapports;
        TObjetFautif objet;
        QEvent evenement(QEvent::User);
        // sendEvent() passes through the application object, where the error is caught; false
        // means the event counts as not handled. Handlers wrapped by EnSurete differ: their events
        // end as handled.
        QVERIFY(!QCoreApplication::sendEvent(&objet, &evenement));
        QCOMPARE(rapports.textes(), QStringList{QStringLiteral("Perdu.")});
    }

    // A box with a short text is still as wide as its title, whatever the title's length.
    void messageBoxIsAsWideAsItsTitle_data()
    {
        QTest::addColumn<QString>("titre");
        QTest::newRow("score state") << QStringLiteral("Etat du Score");
        QTest::newRow("identification") << QStringLiteral("Idnetification Quorvel");
        // Here the title is far longer than the text "Bien", so a box sized from its text alone
        // would cut it.
        QTest::newRow("long") << QStringLiteral("Un titre bien plus long que le texte de la boîte");
    }
    void messageBoxIsAsWideAsItsTitle()
    {
        QFETCH(QString, titre);
        // Built but not shown: the size hint is enough, and no modal callback is needed.
        const std::unique_ptr<QMessageBox> boite =
            ConstruireBoite(nullptr, {QStringLiteral("Bien"), titre});
        // Measured in bold, generally the wider face, so the box has room for a title bar that
        // uses it.
        QFont gras = boite->font();
        gras.setBold(true);
        QVERIFY(boite->sizeHint().width() > QFontMetrics(gras).horizontalAdvance(titre));
    }

    // Every box names its buttons in French; Escape answers Annuler or Non, or OK when alone.
    void messageBoxButtonsAreFrench_data()
    {
        QTest::addColumn<QMessageBox::StandardButtons>("boutons");
        // Listed in sorted order, because the labels found in the box are sorted before the
        // comparison; the '&' marks the shortcut letter and is part of the text.
        QTest::addColumn<QStringList>("textes");
        QTest::addColumn<QMessageBox::StandardButton>("echap");
        QTest::newRow("OK") << QMessageBox::StandardButtons(QMessageBox::Ok) << QStringList{"OK"}
                            << QMessageBox::Ok;
        QTest::newRow("OK, Annuler") << (QMessageBox::Ok | QMessageBox::Cancel)
                                     << QStringList{"&Annuler", "OK"} << QMessageBox::Cancel;
        QTest::newRow("Oui, Non") << (QMessageBox::Yes | QMessageBox::No)
                                  << QStringList{"&Non", "&Oui"} << QMessageBox::No;
    }
    void messageBoxButtonsAreFrench()
    {
        QFETCH(QMessageBox::StandardButtons, boutons);
        QFETCH(QStringList, textes);
        QFETCH(QMessageBox::StandardButton, echap);
        QStringList vus;
        // Armed before the call, since AfficherMessage returns only when the box has closed.
        quandModal<QMessageBox>([&](QMessageBox* boite) {
            for (QAbstractButton* bouton : boite->buttons())
                vus << bouton->text();
            QTest::keyClick(boite, Qt::Key_Escape);
        });
        // The answer comes back as a standard button, so callers do not depend on the French
        // labels.
        const QMessageBox::StandardButton reponse =
            AfficherMessage(nullptr, {QStringLiteral("Texte"), QStringLiteral("Titre"),
                                      QMessageBox::NoIcon, boutons});
        vus.sort();
        QCOMPARE(vus, textes);
        QCOMPARE(reponse, echap);
    }

    // A box keeps its centre unless it covers a place to leave in view; then it moves the least,
    // up, down, left or right, to just past the place, inside the screen.
    void boxMovesJustEnoughToLeaveMarksInView_data()
    {
        QTest::addColumn<QList<QRect>>("places");
        QTest::addColumn<QRect>("attendue");
        // Covers x from 400 up to 600 and y from 350 up to 450, the middle of the 1000 by 800
        // screen used below.
        const QRect centree(400, 350, 200, 100);
        QTest::newRow("nothing to leave in view") << QList<QRect>{} << centree;
        // The mark starts at 620, 20 pixels past the box's right side, so nothing is covered and
        // the box stays.
        QTest::newRow("mark beside the box") << QList<QRect>{QRect(620, 380, 20, 20)} << centree;
        // The mark ends at y = 400 and the box stops 8 pixels past it, at 408: a move of 58. Up
        // would take 78, right 108 and left 128.
        QTest::newRow("mark in the middle: down")
            << QList<QRect>{QRect(480, 380, 20, 20)} << centree.translated(0, 58);
        // The mark starts at y = 440; the bottom goes from 450 to 432, a move of 18 against 118
        // downwards.
        QTest::newRow("mark near the bottom: up")
            << QList<QRect>{QRect(480, 440, 20, 20)} << centree.translated(0, -18);
        // The mark ends at x = 410, so the left side goes to 418, a move of 18.
        QTest::newRow("mark near the left: right")
            << QList<QRect>{QRect(380, 300, 30, 200)} << centree.translated(18, 0);
        // Down by 58 would clear the first mark but cover the second. Clearing both takes 78 up
        // (bottom at 372) or 98 down (top at 448), so up wins.
        QTest::newRow("cross and target apart")
            << QList<QRect>{QRect(480, 380, 20, 20), QRect(480, 420, 20, 20)}
            << centree.translated(0, -78);
        // The column fills the height of the screen, which rules out up and down. Right takes 108
        // (left side at 508) and left 128.
        QTest::newRow("a column of marks: sideways")
            << QList<QRect>{QRect(480, 0, 20, 800)} << centree.translated(108, 0);
        // The mark fills the screen, so no position avoids it and the box keeps its centre.
        QTest::newRow("no room: covers the least")
            << QList<QRect>{QRect(0, 0, 1000, 800)} << centree;
    }
    void boxMovesJustEnoughToLeaveMarksInView()
    {
        QFETCH(QList<QRect>, places);
        QFETCH(QRect, attendue);
        const QRect ecran(0, 0, 1000, 800);
        QCOMPARE(PlacerBoite(QRect(400, 350, 200, 100), places, ecran), attendue);
    }

    // Saves a picture of each dialog under the build folder (see the README).
    void screenshots()
    {
        // The same folder as the picture of the unknown-code box; mkpath() creates it if needed
        // and succeeds when it already exists.
        const QDir dossier(QStringLiteral(CARTILO_CAPTURES_DIR));
        QVERIFY(dossier.mkpath(QStringLiteral(".")));
        const auto enregistrer = [&](QWidget* dialogue, const char* nom) {
            dialogue->show();
            // Lets pending layout and paint events run before the picture is taken.
            QCoreApplication::processEvents();
            QVERIFY(dialogue->grab().save(dossier.filePath(QString::fromLatin1(nom))));
        };
        for (const char* code : {"DUPONT", "martin", "LEBLANC", "zoe"})
            ecrirePupille(QString::fromLatin1(code), ficheDe("DUPONT", "Zoé", "CM1"));
        TCodeEleveForm identification(contexte());
        taper(boiteCode(&identification), QStringLiteral("DUPONT"));
        enregistrer(&identification, "CodeElev.png");
        TListeCodesForm liste(contexte());
        // Highlights the second code, so that the picture shows what a selection looks like.
        enfant<QListWidget>(&liste, "ListBoxCodes")->setCurrentRow(1);
        enregistrer(&liste, "Listcode.png");
        TInscriptionForm inscription(contexte());
        taper(enfant<QLineEdit>(&inscription, "EditNom"), QStringLiteral("VEZIZO"));
        taper(enfant<QLineEdit>(&inscription, "EditPrenom"), QStringLiteral("Vér"));
        enregistrer(&inscription, "Inscrip.png");
        QList<TLigneScore> lignes;
        // Twelve varied lines: the themes repeat every four, and the results rise by 9, from 0 to
        // 99.
        for (int i = 0; i < 12; ++i)
            lignes << ligneDe(QStringLiteral("CARTI%1Lu").arg(i % 4 + 1), "CARTILO", i + 1,
                              quint16(i * 9 % 101));
        // Replaces the first line with wide values, a long theme name and a five-digit count, so
        // that the picture shows how they fit.
        lignes[0] = ligneDe("REPERAGE", "CARTILO", 40000, 100);
        // Writes DUPONT again, this time with scores; this has to come before the view is built
        // below.
        ecrirePupille(QStringLiteral("DUPONT"), ficheDe("DUPONT", "Zoé", "CM1"), lignes);
        m_registre.CodeEleve = QStringLiteral("DUPONT");
        m_registre.FicheEleve = ficheDe("DUPONT", "Zoé", "CM1");
        TScoresEleveForm vue(contexte());
        // The view is saved from inside its own modal run, and accept() then lets exec() return.
        quandModal<TScoresEleveForm>([&](TScoresEleveForm* v) {
            enregistrer(v, "Scores.png");
            v->accept();
        });
        vue.exec();
    }
};

// Provides the program's entry point for this class. The moc file is included after it because a
// class with Q_OBJECT defined in a .cpp needs its generated code in the same translation unit.
CARTILO_TEST_MAIN_QUORVEL(TestDialoguesEleve)
#include "tst_scores_dialogs.moc"
