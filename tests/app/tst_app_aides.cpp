// SPDX-License-Identifier: GPL-3.0-or-later
// The pupil's aids in the window: marking from the keyboard with its cursor on the map, and the
// coaching after a wrong try that a teacher turns on in the family's ini file.
#include "FixtureFenetre.h"

#include <QAccessible>
#include <QDir>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <cmath>
#include <exercise/rules/NombresLocaux.h>
#include <scores/dialogs/CodeElev.h>
#include <scores/dialogs/Inscrip.h>
#include <scores/dialogs/Listcode.h>
#include <scores/dialogs/Scores.h>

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

// The family's ini file in the pupil's folder (the Quorvel folder of the tests).
void EcrireIni(const TDossierEleve& eleve, const QByteArray& contenu)
{
    QFile ini(QDir(eleve.Dossier()).filePath(QStringLiteral("quorvel.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(contenu);
}

// The random number that makes level 4 draw the value v (a half from -6 to 6.5).
double TiragePourNiveau4(double v)
{
    return ((v + 6) * 2 + 0.5) / 26;
}

// The message box over the window, as the pupil sees them, under a plain title bar.
QImage AvecLaBoite(TForm1& fenetre, QMessageBox& boite)
{
    constexpr int Barre = 24;
    constexpr int Retrait = 8;
    QImage image = fenetre.grab().toImage();
    QPainter peintre(&image);
    const QPoint coin = boite.geometry().topLeft() - fenetre.geometry().topLeft();
    const QRect barre(coin - QPoint(0, Barre), QSize(boite.width(), Barre));
    peintre.fillRect(barre, QColor(60, 60, 60));
    peintre.setPen(Qt::white);
    peintre.drawText(barre.adjusted(Retrait, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     boite.windowTitle());
    peintre.drawPixmap(coin, boite.grab());
    return image;
}

void Capturer(const QImage& image, const QString& nom)
{
    QVERIFY(image.save(QDir(DossierCaptures()).filePath(nom)));
}

void Taper(TForm1& fenetre, const QString& texte)
{
    QLineEdit* reponse = fenetre.Controles().Edit1;
    reponse->clear();
    QTest::keyClicks(reponse, texte);
    QTest::keyClick(reponse, Qt::Key_Return);
}

const QString Inversion = QStringLiteral("Attention : tu as inversé l'abscisse et l'ordonnée.");
const QString SigneX = QStringLiteral("Vérifie le signe de l'abscisse.");
const QString SigneY = QStringLiteral("Vérifie le signe de l'ordonnée.");
const QString DeuxSignes = QStringLiteral("Vérifie les signes de l'abscisse et de l'ordonnée.");
const QString Demi = QStringLiteral("Regarde bien les demi-unités.");
const QString Unite = QStringLiteral("Tu es à une unité près : compte bien les graduations.");
const QString Saut = QStringLiteral("Trop d'essais !\nPassons à la suite ...");

QString NomAccessible(QObject* objet, QAccessible::Text genre = QAccessible::Name)
{
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(objet);
    return interface ? interface->text(genre) : QStringLiteral("<pas d'interface>");
}

// The controls a pupil can reach or read: each has a French name, without its shortcut's "&" or
// the spaces of its caption.
void ControlesNommes(QWidget* fenetre)
{
    QList<QWidget*> controles{fenetre};
    for (QWidget* enfant : fenetre->findChildren<QWidget*>())
        if (qobject_cast<QAbstractButton*>(enfant) || qobject_cast<QLineEdit*>(enfant) ||
            qobject_cast<QComboBox*>(enfant) || qobject_cast<QAbstractScrollArea*>(enfant) ||
            qobject_cast<TQuorPlan*>(enfant))
            controles << enfant;
    for (QWidget* controle : controles) {
        // The inner parts of composite controls (a combo box's list, a scroll area's bars).
        if (controle->objectName().isEmpty() ||
            controle->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QString nom = NomAccessible(controle);
        QVERIFY2(!nom.isEmpty() && !nom.contains(QLatin1Char('&')) && nom == nom.trimmed(),
                 qPrintable(controle->objectName() + QStringLiteral(": «") + nom + "»"));
    }
}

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
    void reglageCoach_data();
    void reglageCoach();
    void runCoacheMarquer();
    void runCoacheLire();
    void controlesNommes_data();
    void controlesNommes();
    void nomDeLaCarte();
    void faxEtCurseurLus();
    void boitesLuesALOuverture();
    void dialoguesNommes();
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
            // Half a unit to the right: 15 pixels at this scale, a near miss; then the right point.
            AllerAuPoint(*fenetre, exercice.CibleX() + 0.5, exercice.CibleY());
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
    QCOMPARE(tampon.pixel(px + 10, py - 2), Blanc);
    QCOMPARE(tampon.pixel(px + 10, py + 2), Blanc);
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

void TestAides::reglageCoach_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("coaching");
    QTest::newRow("pas de fichier") << QByteArray() << false;
    QTest::newRow("Coach=1") << QByteArray("[Installation]\r\nScores=\r\n[Cartilo]\r\nCoach=1\r\n")
                             << true;
    QTest::newRow("casse et espaces") << QByteArray("[cartilo]\r\ncoach = 1 \r\n") << true;
    QTest::newRow("Coach=0") << QByteArray("[Cartilo]\r\nCoach=0\r\n") << false;
    QTest::newRow("valeur inconnue") << QByteArray("[Cartilo]\r\nCoach=oui\r\n") << false;
    QTest::newRow("autre section") << QByteArray("[Installation]\r\nCoach=1\r\n") << false;
}

// The teacher's setting, read once when the window opens; off unless it is exactly 1.
void TestAides::reglageCoach()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, coaching);
    TDossierEleve eleve;
    if (!ini.isEmpty())
        EcrireIni(eleve, ini);
    TRepondeur repondeur;
    auto fenetre = OuvrirFenetre({QStringLiteral("/1"), TDossierEleve::Code});
    QCOMPARE(fenetre->Exercice().Coaching(), coaching);
    fenetre->close();
}

// Marking, coached, every kind of error on the target ( 2,5 ; -3 ) from the keyboard, then far
// misses until the question is skipped with its right point on the map.
void TestAides::runCoacheMarquer()
{
    TDossierEleve eleve;
    EcrireIni(eleve, "[Cartilo]\r\nCoach=1\r\n");
    TRepondeur repondeur;
    QList<double> tirages{TiragePourNiveau4(2.5), TiragePourNiveau4(-3)};
    auto fenetre = OuvrirFenetre({QStringLiteral("/4"), TDossierEleve::Code});
    fenetre->Exercice().DefinirHasard(
        [&tirages] { return tirages.isEmpty() ? 0.0 : tirages.takeFirst(); });
    TQuorPlan& plan = *fenetre->Controles().QuorPlan1;
    bool solutionPendantLeSaut = false;
    QRgb pixelCible = 0;
    repondeur.ouverte = [&](QMessageBox* boite) {
        if (repondeur.vues.size() == 1)
            Capturer(AvecLaBoite(*fenetre, *boite), QStringLiteral("cartilo-rate-coache.png"));
        if (boite->windowTitle() != QStringLiteral("Tentatives"))
            return;
        solutionPendantLeSaut = fenetre->Exercice().SolutionVisible();
        plan.ComposerTampon();
        pixelCible = plan.TamponLu().pixel(PixelCible(*fenetre));
        QCoreApplication::processEvents();
        Capturer(AvecLaBoite(*fenetre, *boite), QStringLiteral("cartilo-saut-coache.png"));
    };
    fenetre->Controles().BitBtn4->click();
    ReprendreLaMain(*fenetre);
    QCOMPARE(fenetre->Exercice().TexteCoordonnees(), QStringLiteral("( 2,5 ; -3 )"));
    const struct
    {
        double x, y;
        QString quoi;
    } essais[] = {{-3, 2.5, Inversion},  {-2.5, -3, SigneX}, {2.5, 3, SigneY},
                  {-2.5, 3, DeuxSignes}, {3, -3, Demi},      {2.5, -2, Unite}};
    QStringList attendus;
    for (const auto& essai : essais) {
        AllerAuPoint(*fenetre, essai.x, essai.y);
        Touche(Qt::Key_Return);
        ReprendreLaMain(*fenetre);
        attendus << QStringLiteral("Tu as cliqué au point %1.\n%2")
                        .arg(TexteCouple(essai.x, essai.y), essai.quoi);
    }
    AllerAuPoint(*fenetre, -6, 6);
    while (fenetre->Exercice().NumQuestion() == 0) {
        Touche(Qt::Key_Return);
        ReprendreLaMain(*fenetre);
        attendus << QStringLiteral("Tu as cliqué au point ( -6 ; 6 ).");
    }
    const QStringList textes = repondeur.Textes();
    QCOMPARE(textes.size(), attendus.size() + 1);
    for (qsizetype i = 0; i < attendus.size(); ++i) {
        // The notice of the rules first, unchanged, then the advice.
        const QString avis = textes.at(i).section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(avis == QStringLiteral("Un peu loin") || avis == QStringLiteral("Trop loin"),
                 qPrintable(textes.at(i)));
        QCOMPARE(textes.at(i).section(QLatin1Char('\n'), 1), attendus.at(i));
    }
    QCOMPARE(textes.last(),
             Saut + QStringLiteral("\nLe bon point était ( 2,5 ; -3 ) : regarde-le sur la carte."));
    QVERIFY(solutionPendantLeSaut);
    QCOMPARE(pixelCible, qRgb(255, 0, 255));
    QVERIFY(!fenetre->Exercice().SolutionVisible());
    repondeur.choix = {QStringLiteral("&Oui")};
    fenetre->close();
}

// Reading, coached: a badly written answer, then every kind of error on ( 2,5 ; -6 ) until the
// question is skipped.
void TestAides::runCoacheLire()
{
    TDossierEleve eleve;
    EcrireIni(eleve, "[Cartilo]\r\nCoach=1\r\n");
    TRepondeur repondeur;
    QList<double> tirages{TiragePourNiveau4(2.5), TiragePourNiveau4(-6)};
    auto fenetre = OuvrirFenetre({QStringLiteral("/-4"), TDossierEleve::Code});
    fenetre->Exercice().DefinirHasard(
        [&tirages] { return tirages.isEmpty() ? 0.0 : tirages.takeFirst(); });
    bool solutionPendantLeSaut = false;
    repondeur.ouverte = [&](QMessageBox* boite) {
        if (boite->windowTitle() != QStringLiteral("Tentatives"))
            return;
        solutionPendantLeSaut = fenetre->Exercice().SolutionVisible();
        QCoreApplication::processEvents();
        Capturer(AvecLaBoite(*fenetre, *boite), QStringLiteral("cartilo-saut-coache-lire.png"));
    };
    fenetre->Controles().BitBtn4->click();
    const QString couple = QStringLiteral("Ce ne sont pas les bonnes coordonnées !\n");
    const QList<std::pair<QString, QString>> essais{
        {"2.5;-6", "Il faut répondre par un couple de coordonnées\nÉcris les deux nombres entre "
                   "parenthèses, séparés par un point-virgule : ( 2 ; -3 )."},
        {"( -6 ; 2.5 )", couple + Inversion},
        {"(-2.5;-6)", couple + SigneX},
        {"( 2.5 ; 6 )", couple + SigneY},
        {"( -2.5 ; 6 )", couple + DeuxSignes},
        {"( 2 ; -6 )", couple + Demi},
        {"( 2.5 ; -5 )", couple + Unite}};
    QStringList attendus;
    for (const auto& [reponse, texte] : essais) {
        Taper(*fenetre, reponse);
        attendus << texte;
    }
    attendus << Saut + QStringLiteral("\nLes bonnes coordonnées étaient ( 2,5 ; -6 ).");
    QCOMPARE(repondeur.Textes(), attendus);
    QVERIFY(solutionPendantLeSaut);
    QCOMPARE(fenetre->Exercice().NumQuestion(), 1);
    repondeur.choix = {QStringLiteral("&Oui")};
    fenetre->close();
}

void TestAides::controlesNommes_data()
{
    QTest::addColumn<QString>("controle");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("nom");
    QTest::newRow("quitter") << "BitBtn1" << int(QAccessible::Button) << "Quitter";
    QTest::newRow("aide") << "BitBtn3" << int(QAccessible::Button) << "Aide";
    QTest::newRow("commencer") << "BitBtn4" << int(QAccessible::Button) << "Commencer la mission";
    // On Linux a combo box reads its entry; its label comes by relation (see below).
    QTest::newRow("niveau") << "ComboBox1" << int(QAccessible::ComboBox) << "4- décimaux relatifs";
    QTest::newRow("marquer") << "RadioButton1" << int(QAccessible::RadioButton)
                             << "Marquer sur la carte";
    QTest::newRow("mission") << "Memo1" << int(QAccessible::EditableText) << "Texte de la mission";
    QTest::newRow("reponse") << "Edit1" << int(QAccessible::EditableText)
                             << "Votre relevé de coordonnées";
    QTest::newRow("envoyer") << "BitBtn5" << int(QAccessible::Button) << "Envoyer et vérifier";
    QTest::newRow("fax") << "Panel6" << int(QAccessible::Border) << "Fax inter-stellaire";
}

// Every control of the window, in both modes, with its role and its French name.
void TestAides::controlesNommes()
{
    QFETCH(QString, controle);
    QFETCH(int, role);
    QFETCH(QString, nom);
    TDossierEleve eleve;
    TRepondeur repondeur;
    auto fenetre = OuvrirFenetre({TDossierEleve::Code});
    ControlesNommes(fenetre.get());
    QWidget* widget = fenetre->findChild<QWidget*>(controle);
    QVERIFY(widget);
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(interface);
    QCOMPARE(interface->text(QAccessible::Name), nom);
    if (role != int(QAccessible::Border))
        QCOMPARE(int(interface->role()), role);
    QCOMPARE(NomAccessible(fenetre.get()), QStringLiteral("Cartilo"));
    QAccessibleInterface* niveau =
        QAccessible::queryAccessibleInterface(fenetre->Controles().ComboBox1);
    const auto etiquettes = niveau->relations(QAccessible::Label);
    QVERIFY(!etiquettes.isEmpty());
    QCOMPARE(etiquettes.first().first->text(QAccessible::Name),
             QStringLiteral("Choisir votre Niveau :"));
    QCOMPARE(niveau->text(QAccessible::Description),
             QStringLiteral("Choisir le niveau de l'exercice"));
    fenetre->close();
}

// The map: a canvas named after the part of the plane it shows, from the window's real size.
void TestAides::nomDeLaCarte()
{
    TDossierEleve eleve;
    TRepondeur repondeur;
    auto fenetre = OuvrirFenetre({QStringLiteral("/4"), TDossierEleve::Code});
    TQuorPlan& plan = *fenetre->Controles().QuorPlan1;
    QAccessibleInterface* carte = QAccessible::queryAccessibleInterface(&plan);
    QCOMPARE(carte->role(), QAccessible::Canvas);
    // The last whole unit on each side whose pixel lies on the map.
    const auto dernier = [&plan](int sens, bool abscisse) {
        int n = 0;
        for (;; n += sens) {
            qint16 px = 0, py = 0;
            plan.PointVersPixel(abscisse ? n + sens : 0, abscisse ? 0 : n + sens, px, py);
            if (!plan.rect().contains(px, py))
                return QString::number(n);
        }
    };
    const QString attendu =
        QStringLiteral("Carte : abscisses de %1 à %2, ordonnées de %3 à %4")
            .arg(dernier(-1, true), dernier(1, true), dernier(-1, false), dernier(1, false));
    QCOMPARE(carte->text(QAccessible::Name), attendu);
    // Full HD: a map of 1681 x 1020 pixels, about -28..28 by -17..17, where y = 17 falls one row
    // above the first and cannot be seen.
    if (QGuiApplication::primaryScreen()->size() == QSize(1920, 1080)) {
        QCOMPARE(plan.size(), QSize(1681, 1020));
        QCOMPARE(attendu, QStringLiteral("Carte : abscisses de -28 à 28, ordonnées de -17 à 16"));
    }
    // A smaller window shows less of the plane, and its name says so.
    const int largeur = plan.width();
    fenetre->setWindowState(Qt::WindowNoState);
    fenetre->resize(fenetre->width() * 3 / 4, fenetre->height() * 3 / 4);
    QTRY_VERIFY(plan.width() < largeur - 60);
    QTRY_VERIFY(carte->text(QAccessible::Name) != attendu);
    QVERIFY(carte->text(QAccessible::Name).startsWith(QStringLiteral("Carte : abscisses de -")));
    fenetre->close();
}

// The fax reads its coordinates; the map and the column read the keyboard cursor.
void TestAides::faxEtCurseurLus()
{
    TDossierEleve eleve;
    TRepondeur repondeur;
    auto fenetre = OuvrirFenetre({QStringLiteral("/2"), TDossierEleve::Code});
    Ui::TForm1& ui = fenetre->Controles();
    ui.BitBtn4->click();
    const QString coordonnees = fenetre->Exercice().TexteCoordonnees();
    QCOMPARE(NomAccessible(ui.Panel6, QAccessible::Description),
             QStringLiteral("Les coordonnées du point sont : ") + coordonnees);
    QCOMPARE(NomAccessible(ui.Label2), coordonnees);
    ReprendreLaMain(*fenetre);
    Touche(Qt::Key_Right);
    Touche(Qt::Key_Down);
    QCOMPARE(NomAccessible(ui.QuorPlan1, QAccessible::Description),
             QStringLiteral("Curseur : ( 0,5 ; -0,5 )"));
    QCOMPARE(NomAccessible(ui.LabelCurseur), QStringLiteral("Curseur : ( 0,5 ; -0,5 )"));
    QAccessibleInterface* carte = QAccessible::queryAccessibleInterface(ui.QuorPlan1);
    QVERIFY(carte->state().focusable);
    QVERIFY(carte->state().focused);
    repondeur.choix = {QStringLiteral("&Oui")};
    fenetre->close();
}

// A message box is an alert whose text a screen reader reads as it opens. Qt announces it with an
// Alert event when accessibility is active, which the offscreen platform never is: the event is
// checked only where a platform offers it.
void TestAides::boitesLuesALOuverture()
{
    static QList<std::pair<QAccessible::Event, QString>> annonces;
    annonces.clear();
    QAccessible::installUpdateHandler([](QAccessibleEvent* evenement) {
        if (auto* boite = qobject_cast<QMessageBox*>(evenement->object()))
            annonces.append({evenement->type(), boite->text()});
    });
    QAccessible::setActive(true);
    const auto retirer = qScopeGuard([] {
        QAccessible::installUpdateHandler(nullptr);
        QAccessible::setActive(false);
    });
    TDossierEleve eleve;
    TRepondeur repondeur;
    QAccessible::Role role = QAccessible::NoRole;
    QString lu;
    repondeur.ouverte = [&](QMessageBox* boite) {
        QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(boite);
        role = interface->role();
        lu = interface->text(QAccessible::Name) + QLatin1Char('|') +
             interface->text(QAccessible::Value) + QLatin1Char('|') +
             interface->text(QAccessible::Description);
    };
    auto fenetre = OuvrirFenetre({QStringLiteral("/3"), TDossierEleve::Code});
    fenetre->Controles().BitBtn4->click();
    QTest::mouseClick(fenetre->Controles().QuorPlan1, Qt::LeftButton, Qt::NoModifier,
                      PixelCible(*fenetre) + QPoint(100, 100));
    QCOMPARE(repondeur.Textes(), QStringList{QStringLiteral("Trop loin")});
    QCOMPARE(role, QAccessible::AlertMessage);
    QVERIFY2(lu.contains(QStringLiteral("Trop loin")), qPrintable(lu));
    if (QAccessible::isActive())
        QVERIFY(annonces.contains({QAccessible::Alert, QStringLiteral("Trop loin")}));
    repondeur.choix = {QStringLiteral("&Oui")};
    fenetre->close();
}

// The pupil dialogs: every control named in French.
void TestAides::dialoguesNommes()
{
    TRegistre registre;
    const TContexteDialogues contexte{registre, {}, {}};
    TCodeEleveForm code(contexte);
    ControlesNommes(&code);
    QCOMPARE(NomAccessible(code.findChild<QLineEdit*>(QStringLiteral("MaskCodeEleve"))),
             QStringLiteral("Code de l'élève"));
    TInscriptionForm inscription(contexte);
    ControlesNommes(&inscription);
    QCOMPARE(NomAccessible(inscription.findChild<QLineEdit*>(QStringLiteral("EditPrenom"))),
             QStringLiteral("Prénom"));
    TListeCodesForm liste(contexte);
    ControlesNommes(&liste);
    QCOMPARE(NomAccessible(liste.findChild<QListWidget*>(QStringLiteral("ListBoxCodes"))),
             QStringLiteral("Liste des codes"));
    TScoresEleveForm scores(contexte);
    ControlesNommes(&scores);
    QCOMPARE(NomAccessible(scores.findChild<QWidget*>(QStringLiteral("MemoScoresResultat"))),
             QStringLiteral("Résultats"));
    TAideFenetre aide;
    ControlesNommes(&aide);
}

CARTILO_TEST_FENETRE_MAIN(TestAides)
#include "tst_app_aides.moc"
