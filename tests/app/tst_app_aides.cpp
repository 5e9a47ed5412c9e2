// SPDX-License-Identifier: GPL-3.0-or-later
// The pupil's aids in the window: marking from the keyboard, with its cursor on the map.
#include "FixtureFenetre.h"

#include <QDir>
#include <QLocale>
#include <cmath>

namespace {

const QRgb Orange = qRgb(255, 128, 0);
const QRgb Blanc = qRgb(255, 255, 255);

void Touche(Qt::Key cle, Qt::KeyboardModifiers modificateurs = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, cle, modificateurs);
}

// The offscreen platform gives the window back its activation only when asked.
void ReprendreLaMain(TForm1& fenetre)
{
    fenetre.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fenetre));
}

// Along one axis from the cursor to `vers`: five units at a time with Shift, then step by step.
void Parcourir(double depuis, double vers, double pas, Qt::Key plus, Qt::Key moins)
{
    double ecart = vers - depuis;
    while (std::abs(ecart) >= 5.0) {
        Touche(ecart > 0 ? plus : moins, Qt::ShiftModifier);
        ecart -= std::copysign(5.0, ecart);
    }
    while (ecart != 0.0) {
        Touche(ecart > 0 ? plus : moins);
        ecart -= std::copysign(pas, ecart);
    }
}

void AllerAuPoint(TForm1& fenetre, double x, double y)
{
    const TCurseurClavier& curseur = fenetre.Curseur();
    Parcourir(curseur.X(), x, curseur.Pas(), Qt::Key_Right, Qt::Key_Left);
    Parcourir(curseur.Y(), y, curseur.Pas(), Qt::Key_Up, Qt::Key_Down);
    QCOMPARE(curseur.X(), x);
    QCOMPARE(curseur.Y(), y);
}

QString DossierCaptures()
{
    QString dossier = QStringLiteral(CARTILO_SCREENSHOT_DIR);
    QDir().mkpath(dossier);
    return dossier;
}

const QString ScoreFinal = QStringLiteral("%1 !\nTon score est de %2%.\n");

} // namespace

class TestAides : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    void runMarquerAuClavier();
    void curseurSurLaCarte();
    void tabulationJusquALaCarte();
    void toucheTenueRepondUneFois();
};

// A whole marking run without the mouse: start, five questions, one of them missed first.
void TestAides::runMarquerAuClavier()
{
    TDossierEleve eleve;
    TRepondeur repondeur;
    auto fenetre = OuvrirFenetre({QStringLiteral("/4"), TDossierEleve::Code});
    Ui::TForm1& ui = fenetre->Controles();
    ReprendreLaMain(*fenetre);
    // The start button's shortcut; a shortcut presses its button after a short animation.
    Touche(Qt::Key_C, Qt::AltModifier);
    const TExercice& exercice = fenetre->Exercice();
    for (int question = 0; question < 5; ++question) {
        QTRY_COMPARE(exercice.NumQuestion(), question);
        ReprendreLaMain(*fenetre);
        QCOMPARE(QApplication::focusWidget(), ui.QuorPlan1);
        // Each question starts at the origin, half a unit a press at this level.
        QCOMPARE(fenetre->Curseur().X(), 0.0);
        QCOMPARE(fenetre->Curseur().Y(), 0.0);
        QCOMPARE(fenetre->Curseur().Pas(), 0.5);
        if (question == 2) {
            // One unit to the right: 30 pixels at this scale, a near miss; then the right point.
            AllerAuPoint(*fenetre, exercice.CibleX() + 1.0, exercice.CibleY());
            Touche(Qt::Key_Return);
            QCOMPARE(exercice.PointsQuestion(), 18);
            ReprendreLaMain(*fenetre);
            QCOMPARE(QApplication::focusWidget(), ui.QuorPlan1);
        }
        AllerAuPoint(*fenetre, exercice.CibleX(), exercice.CibleY());
        QCOMPARE(ui.LabelCurseur->text(),
                 QStringLiteral("Curseur : ") + exercice.TexteCoordonnees());
        Touche(question % 2 ? Qt::Key_Space : Qt::Key_Enter);
    }
    QCOMPARE(repondeur.Textes(), QStringList({"Très bien", "Très bien", "Un peu loin", "Très bien",
                                              "Très bien", "Très bien"})
                                     << ScoreFinal.arg("Bravo").arg(98));
    QVERIFY(!fenetre->isVisible());
    QCOMPARE(eleve.Octets().size(), TFicheEleve::taille + 22);
}

// The cursor on the planet picture: orange arms in a white halo, the click's cross in its middle.
void TestAides::curseurSurLaCarte()
{
    TDossierEleve eleve;
    TRepondeur repondeur;
    auto fenetre = OuvrirFenetre({QStringLiteral("/2"), TDossierEleve::Code});
    Ui::TForm1& ui = fenetre->Controles();
    ui.BitBtn4->click();
    ReprendreLaMain(*fenetre);
    QVERIFY(!ui.LabelCurseur->isVisible());
    // Off the target on purpose, so the miss leaves the click's cross beside the cursor.
    const double x = fenetre->Exercice().CibleX() >= 3.0 ? 0.5 : 5.5;
    AllerAuPoint(*fenetre, x, 2.5);
    QVERIFY(ui.LabelCurseur->isVisible());
    QCOMPARE(ui.LabelCurseur->text(),
             QStringLiteral("Curseur : ( %1 ; 2,5 )").arg(x == 0.5 ? "0,5" : "5,5"));
    QCOMPARE(ui.QuorPlan1->accessibleDescription(), ui.LabelCurseur->text());
    TQuorPlan& plan = *ui.QuorPlan1;
    plan.ComposerTampon();
    QImage tampon = plan.TamponLu().convertToFormat(QImage::Format_RGB32);
    qint16 px = 0, py = 0;
    plan.PointVersPixel(x, 2.5, px, py);
    // The arms start 0.15 from the point (4 or 5 pixels) and reach 0.55 (16 or 17 pixels).
    for (const QPoint& bras : {QPoint(10, 0), QPoint(-10, 0), QPoint(0, 10), QPoint(0, -10)})
        QCOMPARE(tampon.pixel(QPoint(px, py) + bras), Orange);
    QCOMPARE(tampon.pixel(px + 10, py - 3), Blanc);
    QCOMPARE(tampon.pixel(px + 10, py + 3), Blanc);
    QVERIFY(tampon.pixel(px, py) != Orange);
    // The focus frame along the edge.
    QCOMPARE(tampon.pixel(1, plan.height() / 2), Blanc);
    QCOMPARE(tampon.pixel(plan.width() / 2, plan.height() - 2), Blanc);
    QVERIFY(fenetre->grab().toImage().save(
        QDir(DossierCaptures()).filePath(QStringLiteral("cartilo-curseur.png"))));

    // A miss: the click's cross shows in the cursor's free middle, the pen is as the form set it.
    Touche(Qt::Key_Space);
    QCOMPARE(repondeur.vues.size(), 1);
    plan.ComposerTampon();
    tampon = plan.TamponLu().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(tampon.pixel(px, py), qRgb(255, 0, 255));
    QCOMPARE(tampon.pixel(px + 10, py), Orange);
    QCOMPARE(plan.Crayon()->Largeur(), 1);
    QCOMPARE(plan.Crayon()->Couleur(), QColor(255, 0, 255));
    repondeur.choix = {QStringLiteral("&Oui")};
    fenetre->close();
}

// The map is in the Tab order of marking mode; coming by Tab shows the cursor at once.
void TestAides::tabulationJusquALaCarte()
{
    TDossierEleve eleve;
    TRepondeur repondeur;
    auto fenetre = OuvrirFenetre({QStringLiteral("/1"), TDossierEleve::Code});
    Ui::TForm1& ui = fenetre->Controles();
    ui.BitBtn4->click();
    ReprendreLaMain(*fenetre);
    QCOMPARE(QApplication::focusWidget(), ui.QuorPlan1);
    Touche(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ui.BitBtn1);
    QVERIFY(!ui.LabelCurseur->isVisible());
    Touche(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), ui.QuorPlan1);
    QVERIFY(ui.LabelCurseur->isVisible());
    QCOMPARE(ui.LabelCurseur->text(), QStringLiteral("Curseur : ( 0 ; 0 )"));
    // Level 1: a unit a press, and Shift five.
    Touche(Qt::Key_Right);
    Touche(Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(ui.LabelCurseur->text(), QStringLiteral("Curseur : ( 1 ; 5 )"));
    // The map's edge stops it on the last point whose pixel the map shows.
    for (int i = 0; i < 40; ++i)
        Touche(Qt::Key_Up, Qt::ShiftModifier);
    qint16 px = 0, py = 0;
    ui.QuorPlan1->PointVersPixel(0.0, fenetre->Curseur().Y(), px, py);
    QVERIFY(py >= 0 && py < ui.QuorPlan1->height());
    ui.QuorPlan1->PointVersPixel(0.0, fenetre->Curseur().Y() + 1.0, px, py);
    QVERIFY(py < 0);
    repondeur.choix = {QStringLiteral("&Oui")};
    fenetre->close();
}

// Enter or Space held down answers once, as one mouse release does.
void TestAides::toucheTenueRepondUneFois()
{
    TDossierEleve eleve;
    TRepondeur repondeur;
    auto fenetre = OuvrirFenetre({QStringLiteral("/3"), TDossierEleve::Code});
    fenetre->Controles().BitBtn4->click();
    ReprendreLaMain(*fenetre);
    // Away from the target: every answer is a miss.
    AllerAuPoint(*fenetre, fenetre->Exercice().CibleX() == 6.0 ? -6.0 : 6.0, 0.0);
    QWidget* carte = fenetre->Controles().QuorPlan1;
    for (const Qt::Key cle : {Qt::Key_Return, Qt::Key_Space})
        for (int repetition = 0; repetition <= 5; ++repetition) {
            QKeyEvent touche(QEvent::KeyPress, cle, Qt::NoModifier, QString(), repetition > 0);
            QApplication::sendEvent(carte, &touche);
        }
    QCOMPARE(repondeur.vues.size(), 2);
    QCOMPARE(fenetre->Exercice().NumQuestion(), 0);
    repondeur.choix = {QStringLiteral("&Oui")};
    fenetre->close();
}

CARTILO_TEST_FENETRE_MAIN(TestAides)
#include "tst_app_aides.moc"
