// SPDX-License-Identifier: GPL-3.0-or-later
// The standard dialogs the overview opens, opened as the teacher would: not one English word on
// them, down to the sizes and dates of their file lists and the words of their context menus.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <commun/Apparence.h>
#include <commun/DialoguesFichiers.h>
#include <functional>

namespace {
// Words of Qt's dialogs as Qt writes them before translation; «Options», «Type» and «Copies»
// are French as well.
const QRegularExpression MotsAnglais(QStringLiteral(
    "\\b(Cancel|Open|Save|Choose|Folder|Directory|Look in|File name|Files of type|Back|Forward|"
    "Parent|New Folder|List View|Detail View|Name|Size|Date Modified|Print|Printer|Properties|"
    "Collate|Reverse|bytes|KiB|MiB|Delete|Rename|Show hidden|Computer|Drive|File|Unknown|Jan|Feb|"
    "Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)\\b"));

// Gathers the dialog's texts into one flat list for the regular expression in speaksFrench().
// findChildren() searches the whole widget tree and returns hidden widgets too, so a caption
// counts even before it is displayed. Empty strings and duplicates stay in: neither can produce a
// false match.
QStringList textesDe(const QWidget& dialogue)
{
    QStringList textes{dialogue.windowTitle()};
    for (const QLabel* etiquette : dialogue.findChildren<QLabel*>())
        textes << etiquette->text();
    for (const QAbstractButton* bouton : dialogue.findChildren<QAbstractButton*>())
        textes << bouton->text() << bouton->toolTip();
    for (const QAction* action : dialogue.findChildren<QAction*>())
        textes << action->text();
    for (const QComboBox* liste : dialogue.findChildren<QComboBox*>())
        for (int i = 0; i < liste->count(); ++i)
            textes << liste->itemText(i);
    // A header has no words of its own: they come from its model, which may be null, hence the
    // test before asking.
    for (const QHeaderView* entete : dialogue.findChildren<QHeaderView*>())
        if (const QAbstractItemModel* modele = entete->model())
            for (int section = 0; section < entete->count(); ++section)
                textes << modele->headerData(section, entete->orientation()).toString();
    // The file list as shown.
    for (const QTreeView* vue : dialogue.findChildren<QTreeView*>())
        if (const QAbstractItemModel* modele = vue->model())
            for (int ligne = 0; ligne < modele->rowCount(vue->rootIndex()); ++ligne)
                for (int colonne = 0; colonne < modele->columnCount(vue->rootIndex()); ++colonne)
                    textes << modele->index(ligne, colonne, vue->rootIndex()).data().toString();
    return textes;
}
} // namespace

// Each data row opens one modal dialog on the temporary folder. A timer reads its texts and closes
// it from inside the dialog's own event loop, and the words are checked after the call has
// returned.
class TestBilanFrancais : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void speaksFrench_data();
    void speaksFrench();

private:
    QTemporaryDir m_dossier;
};

void TestBilanFrancais::initTestCase()
{
    // Done before the first dialog is built, so that the dialogs of all four rows are created
    // under this setup.
    PreparerApparence(*qApp);
    QVERIFY(m_dossier.isValid());
    QFile fichier(m_dossier.filePath(QStringLiteral("bilan.csv")));
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    // 3000 bytes make 3000 / 1024 = 2.929… KiB, the «2,93 Kio» expected at the end of
    // speaksFrench().
    QVERIFY(fichier.write(QByteArray(3000, ';')) == 3000);
    QVERIFY(QDir(m_dossier.path()).mkdir(QStringLiteral("CM2")));
}

void TestBilanFrancais::speaksFrench_data()
{
    // The number is an index into the array `ouvrir` of speaksFrench(): both must keep the same
    // order.
    QTest::addColumn<int>("dialogue");
    QTest::newRow("folder") << 0;
    QTest::newRow("open") << 1;
    QTest::newRow("save") << 2;
    QTest::newRow("print") << 3;
}

void TestBilanFrancais::speaksFrench()
{
    QFETCH(int, dialogue);
    const QString dossier = m_dossier.path();
    // The entries capture `dossier` by reference, which holds because they are called before this
    // function returns. Each call blocks until its dialog is closed.
    const std::function<void()> ouvrir[] = {
        [&] { ChoisirDossierExistant(nullptr, QStringLiteral("Choisir le dossier"), dossier); },
        [&] {
            ChoisirFichierAOuvrir(nullptr, QStringLiteral("Importer"), dossier,
                                  QStringLiteral("Listes (*.csv);;Tous les fichiers (*)"));
        },
        [&] {
            ChoisirFichierAEnregistrer(nullptr, QStringLiteral("Exporter"),
                                       QDir(dossier).filePath(QStringLiteral("bilan.csv")),
                                       QStringLiteral("Tableur (*.csv)"));
        },
        [] {
            // Declared before the dialog, which keeps a pointer to it, and so destroyed after it.
            QPrinter imprimante;
            QPrintDialog impression(&imprimante);
            impression.exec();
        }};
    QStringList textes;
    bool vu = false;
    // Once the dialog is up, as the teacher sees it; then Escape, as the teacher leaves it.
    QTimer attente;
    attente.setInterval(50);
    connect(&attente, &QTimer::timeout, this, [&] {
        // The cast gives null while no modal widget is up or when it is not a QDialog; the timer
        // then tries again 50 ms later.
        auto* ouvert = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!ouvert || !ouvert->isVisible() || vu)
            return;
        vu = true;
        // Stopped before the wait below, which runs the event loop and would let the timer fire
        // again.
        attente.stop();
        // The list fills in the background.
        QTest::qWait(200);
        // Read while the dialog is still open: its widgets may be gone once the blocking call
        // returns.
        textes = textesDe(*ouvert);
        QTest::keyClick(ouvert, Qt::Key_Escape);
        // Escape can be taken by a child widget or a popup. Without this the dialog would stay up
        // and the call under test would not return.
        if (ouvert->isVisible())
            ouvert->reject();
    });
    // Started before the call that blocks: a line placed after it would run too late to close the
    // dialog.
    attente.start();
    ouvrir[dialogue]();
    // Fails if the dialog returned before the timer saw it, in which case no text was read.
    QVERIFY(vu);
    QVERIFY(!textes.isEmpty());
    for (const QString& texte : textes)
        QVERIFY2(!MotsAnglais.match(texte).hasMatch(), qPrintable(texte));
    // Row 2 is the save dialog, whose filter «*.csv» lets bilan.csv appear with its size and date.
    if (dialogue == 2) {
        // Sizes and dates in French.
        QVERIFY2(textes.contains(QStringLiteral("2,93 Kio")), qPrintable(textes.join('|')));
        // The date is read from the file itself and the locale is named, so the expected text does
        // not depend on the machine's own language.
        QVERIFY(textes.contains(
            QLocale(QLocale::French, QLocale::France)
                .toString(QFileInfo(QDir(dossier).filePath("bilan.csv")).lastModified(),
                          QLocale::ShortFormat)));
    }
}

QTEST_MAIN(TestBilanFrancais)
#include "tst_bilan_francais.moc"
