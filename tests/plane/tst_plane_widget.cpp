// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanFixture.h"
#include "TestFont.h"
#include "ui_Unit1.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <plane/widget/QuorPlan.h>

using namespace PlanTest;

namespace {

// A plane on screen (offscreen), exposed, with the repaints it asked for done.
struct TPlanAffiche
{
    // Declared before the spy, which takes its address, so the plane is built first and destroyed
    // last.
    TQuorPlan plan;
    QStringList messages;
    QSignalSpy peintures{&plan, &TQuorPlan::OnPaint};

    TPlanAffiche(int largeur, int hauteur)
    {
        // Refused values come here instead of opening a modal box, which would block the test.
        // Each entry reads "title|text".
        plan.DefinirFonctionMessage([this](const QString& texte, const QString& titre) {
            messages << titre + QLatin1Char('|') + texte;
        });
        plan.resize(largeur, hauteur);
        plan.show();
        // A QVERIFY here would only return from the constructor and let the test go on with a
        // hidden plane; qFatal stops the run.
        if (!QTest::qWaitForWindowExposed(&plan))
            qFatal("plane not exposed");
        Calmer();
    }
    // Lets pending repaints happen, then forgets them.
    void Calmer()
    {
        QTest::qWait(30);
        peintures.clear();
    }
    // True when a repaint follows (the request alone paints nothing at once).
    bool Repeint()
    {
        // Needs an empty spy on entry: a paint already recorded means the request painted
        // synchronously, and the answer is false. Otherwise the event loop runs until the first
        // OnPaint, for one second at most. Clearing afterwards lets the next setter be judged
        // alone.
        const bool repeint = peintures.isEmpty() && peintures.wait(1000);
        Calmer();
        return repeint;
    }
    // Watches for 60 ms and keeps whatever it recorded, so call Calmer() before reusing the spy
    // after a failure.
    bool PasRepeint()
    {
        QTest::qWait(60);
        return peintures.isEmpty();
    }
};

} // namespace

// Qt Test runs initTestCase first, then the other slots in the order declared here. Each test
// builds its own plane, so none depends on what another left behind.
class TestPlanWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useFixedTestFont(); }
    void proprietesDansLOrdreDuFormulaire();
    void formulaireDeLaCarte();
    void valeursDeLaCarteDansLOrdre();
    void messageInjecte();
    void messageParDefaut();
    void reglagesRepeignent();
    void valeurEgaleNeRepeintPas();
    void crayonsModifiesSurPlace();
    void rafraichirRepeint();
    void redimensionnerCentre();
    void redimensionnerLibre();
    void souris();
};

void TestPlanWidget::proprietesDansLOrdreDuFormulaire()
{
    const QMetaObject& meta = TQuorPlan::staticMetaObject;
    QStringList noms;
    // Starting at propertyOffset() skips what QWidget declares. The indexes follow the order of
    // the Q_PROPERTY lines, so moving one of those lines fails this test.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        noms << QString::fromLatin1(meta.property(i).name());
    const QStringList attendus{
        "GrilleCouleur", "Crayon",      "CrayonCouleur", "CrayonAxes",   "CrayonAxesCouleur",
        "Axes",          "AxesGradu",   "GrilleStyle",   "Repere",       "OpCoord",
        "Xmin",          "Xmax",        "Ymin",          "Ymax",         "PasGradu",
        "PixelsPourX",   "PixelsPourY", "Fleche",        "PosPointAuto", "Color"};
    QCOMPARE(noms, attendus);
    // Enumerations are known by name, as a stored form gives them.
    TQuorPlan plan;
    // The key is looked up in the enumeration's meta-object; setProperty returns false when the
    // name is unknown.
    QVERIFY(plan.setProperty("Repere", QStringLiteral("RepereQcq")));
    QCOMPARE(plan.Repere(), TPlanModele::RepereQcq);
    QVERIFY(plan.setProperty("GrilleStyle", QStringLiteral("GrilleTrame")));
    QCOMPARE(plan.GrilleStyle(), TPlanModele::GrilleTrame);
}

void TestPlanWidget::formulaireDeLaCarte()
{
    // The main window's own form, through uic: the plane's values go through its setters at its
    // creation size, before any resize event; its first resize derives the frame again.
    QWidget formulaire;
    Ui::TForm1 ui;
    ui.setupUi(&formulaire);
    TQuorPlan& plan = *ui.QuorPlan1;
    const double echelle = CarteExercice::Valeur("PixelsPourX").toDouble();
    QCOMPARE(plan.PixelsPourX(), echelle);
    // A centred frame reaches half the pixel size divided by the scale on each side of zero: 400
    // pixels at 20 per unit give -10 to 10.
    QCOMPARE(plan.Xmin(), -TPlanModele::TailleCreation / (2 * echelle));
    QCOMPARE(plan.RectTampon(), QRect(0, 0, 100, 100));
    formulaire.resize(800, 600);
    formulaire.show();
    QVERIFY(QTest::qWaitForWindowExposed(&formulaire));
    QVERIFY(plan.width() > TPlanModele::TailleCreation);
    QCOMPARE(plan.RectTampon(), plan.rect());
    QCOMPARE(plan.TamponLu().size(), plan.size());
    QCOMPARE(plan.Xmin(), -plan.width() / (2 * echelle));
    QCOMPARE(plan.Ymax(), plan.height() / (2 * echelle));

    // The tests and benchmarks read the same form and get the same plane.
    TQuorPlan lu;
    // Same size first: the bounds derive from it, so planes of different sizes would differ in
    // Xmin to Ymax even with identical settings.
    lu.resize(plan.size());
    CarteExercice::Configurer(lu);
    const QMetaObject& meta = TQuorPlan::staticMetaObject;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const char* nom = meta.property(i).name();
        // The property name is the failure message, since the loop would otherwise not tell which
        // one differs.
        QVERIFY2(lu.property(nom) == plan.property(nom), nom);
    }
    // Fixed colours are checked too, because the loop above would also pass if both planes were
    // wrong in the same way.
    QCOMPARE(lu.Color(), Marine);
    QCOMPARE(lu.Crayon()->Couleur(), Fuchsia);
    QCOMPARE(lu.CrayonAxes()->Couleur(), Rouge);
    QCOMPARE(lu.GrilleCouleur(), Rouge);
}

void TestPlanWidget::valeursDeLaCarteDansLOrdre()
{
    // The form's values one by one, in its order, on a 393 x 393 control: each bound is taken,
    // then replaced at once by the centred frame at the creation scale; the scale then gives the
    // map's frame, and the y scale is already current.
    TQuorPlan plan;
    plan.resize(393, 393);
    QStringList messages;
    plan.DefinirFonctionMessage([&](const QString& texte, const QString&) { messages << texte; });
    const double demiCreation = 393 / (2 * TPlanModele::EchelleDefaut);
    for (const auto& [nom, valeur] : CarteExercice::Valeurs()) {
        // False for a name that is not a declared property, so a misspelt entry in the form's
        // values fails here.
        QVERIFY(plan.setProperty(nom.constData(), valeur));
        if (nom.startsWith("Xm") || nom.startsWith("Ym")) {
            QCOMPARE(plan.Xmin(), -demiCreation);
            QCOMPARE(plan.Ymax(), demiCreation);
        }
    }
    QVERIFY(messages.isEmpty());
    const double echelle = CarteExercice::Valeur("PixelsPourX").toDouble();
    QCOMPARE(plan.PixelsPourX(), echelle);
    QCOMPARE(plan.PixelsPourY(), echelle);
    QCOMPARE(plan.Xmin(), -393 / (2 * echelle));
    QCOMPARE(plan.Xmax(), 393 / (2 * echelle));
    QCOMPARE(plan.Ymin(), -393 / (2 * echelle));
    QCOMPARE(plan.Ymax(), 393 / (2 * echelle));
}

void TestPlanWidget::messageInjecte()
{
    TPlanAffiche a(400, 300);
    // The free frame keeps bounds as they are set, whereas the centred one would recompute them.
    a.plan.setRepere(TPlanModele::RepereQcq);
    a.Calmer();
    // At 400 x 300 and 20 pixels per unit the frame is -10 to 10 by -7.5 to 7.5. Both values equal
    // the opposite bound, so this checks that equality is refused, not just inversion.
    a.plan.setXmin(10);
    a.plan.setYmax(-7.5);
    QCOMPARE(a.messages,
             (QStringList{"QuorPlan|La valeur de Xmin doit être inférieure à celle de Xmax",
                          "QuorPlan|La valeur de Ymax doit être supérieure à celle de Ymin"}));
    QVERIFY(a.PasRepeint());
    // A refused value leaves the former bound in place.
    QCOMPARE(a.plan.Xmin(), -10.0);
}

void TestPlanWidget::messageParDefaut()
{
    TQuorPlan plan;
    QString titre;
    QString texte;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    int boutons = 0;
    // Queued before the setter, because setXmax does not return while the box is open. The timer
    // fires inside the box's own event loop, reads it, then clicks OK to let the setter finish.
    QTimer::singleShot(0, [&] {
        auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!boite)
            return;
        titre = boite->windowTitle();
        texte = boite->text();
        icone = boite->icon();
        boutons = int(boite->buttons().size());
        boite->button(QMessageBox::Ok)->click();
    });
    // The new plane spans 100 pixels at 20 per unit, so Xmin is -2.5 and -3 falls below it.
    plan.setXmax(-3);
    QCOMPARE(titre, QStringLiteral("QuorPlan"));
    QCOMPARE(texte, QStringLiteral("La valeur de Xmax doit être supérieure à celle de Xmin"));
    QCOMPARE(icone, QMessageBox::Information);
    QCOMPARE(boutons, 1);
    QCOMPARE(plan.Xmax(), 2.5);
}

void TestPlanWidget::reglagesRepeignent()
{
    TPlanAffiche a(400, 300);
    a.plan.setGrilleCouleur(Rouge);
    QVERIFY(a.Repeint());
    a.plan.setXmin(-4);
    QVERIFY(a.Repeint());
    a.plan.setFleche(7);
    QVERIFY(a.Repeint());
    a.plan.setColor(Marine);
    QVERIFY(a.Repeint());
    a.plan.setPasGradu(0.5);
    QVERIFY(a.Repeint());
    // Plain stores: no repaint.
    a.plan.setOpCoord(true);
    a.plan.setPosPointAuto(false);
    QVERIFY(a.PasRepeint());
}

void TestPlanWidget::valeurEgaleNeRepeintPas()
{
    TPlanAffiche a(400, 300);
    a.plan.setXmin(a.plan.Xmin());
    a.plan.setGrilleCouleur(a.plan.GrilleCouleur());
    a.plan.setAxes(a.plan.Axes());
    a.plan.setRepere(a.plan.Repere());
    // Not an equal value but an unusable one: a zero scale must cause neither a repaint nor a
    // message.
    a.plan.setPixelsPourX(0);
    QVERIFY(a.PasRepeint());
    QVERIFY(a.messages.isEmpty());
}

void TestPlanWidget::crayonsModifiesSurPlace()
{
    TPlanAffiche a(400, 300);
    TCrayon* crayon = a.plan.Crayon();
    crayon->setCouleur(Fuchsia);
    crayon->setLargeur(2);
    // The QPen's values are copied into the existing TCrayon, so pointers obtained earlier stay
    // valid and see the new width. Changing this pen requests no repaint, unlike the axes pen
    // below.
    a.plan.setCrayon(QPen(Blanc, 3));
    QVERIFY(a.PasRepeint());
    QCOMPARE(a.plan.Crayon(), crayon); // the same object for the control's life
    QCOMPARE(crayon->Largeur(), 3);
    a.plan.CrayonAxes()->setCouleur(Rouge);
    QVERIFY(a.Repeint());
    a.plan.setCrayonAxes(QPen(Blanc, 1));
    QVERIFY(a.Repeint());
    QCOMPARE(a.plan.CrayonAxes()->Couleur(), Blanc);
}

void TestPlanWidget::rafraichirRepeint()
{
    TPlanAffiche a(400, 300);
    a.plan.Rafraichir();
    QVERIFY(a.Repeint());
    a.plan.Changement();
    QVERIFY(a.Repeint());
}

void TestPlanWidget::redimensionnerCentre()
{
    TPlanAffiche a(400, 300);
    QCOMPARE(a.plan.Xmin(), -10.0);
    // Centred frame: the scale stays at 20 and the bounds follow the width, 200 / (2 * 20) = 5.
    a.plan.resize(200, 300);
    QVERIFY(a.Repeint());
    QCOMPARE(a.plan.Xmin(), -5.0);
    QCOMPARE(a.plan.Xmax(), 5.0);
    QCOMPARE(a.plan.PixelsPourX(), 20.0);
    QCOMPARE(a.plan.TamponLu().size(), QSize(200, 300));
    QCOMPARE(a.plan.RectTampon(), QRect(0, 0, 200, 300));
}

void TestPlanWidget::redimensionnerLibre()
{
    TPlanAffiche a(400, 300);
    a.plan.setRepere(TPlanModele::RepereQcq);
    a.plan.resize(200, 300);
    // Waits for the resize to reach the buffer; the plain comparisons below rely on that.
    QTRY_COMPARE(a.plan.TamponLu().size(), QSize(200, 300));
    QCOMPARE(a.plan.Xmin(), -10.0);
    QCOMPARE(a.plan.Xmax(), 10.0);
    // Free frame: the bounds stay and the scale follows, 200 pixels over 20 units giving 10.
    QCOMPARE(a.plan.PixelsPourX(), 10.0);
    // Down to nothing and back: no crash, the frame survives.
    a.plan.resize(0, 0);
    QTest::qWait(20);
    // Composes directly while the control has no pixels, without waiting for a paint event.
    a.plan.ComposerTampon();
    a.plan.resize(400, 300);
    // 400 pixels over 20 units: the scale returns to 20 only if the bounds came through the empty
    // size unchanged.
    QTRY_COMPARE(a.plan.PixelsPourX(), 20.0);
}

void TestPlanWidget::souris()
{
    TPlanAffiche a(400, 300);
    QSignalSpy enfonce(&a.plan, &TQuorPlan::OnMouseDown);
    QSignalSpy relache(&a.plan, &TQuorPlan::OnMouseUp);
    QSignalSpy clic(&a.plan, &TQuorPlan::OnClick);
    QSignalSpy double_clic(&a.plan, &TQuorPlan::OnDblClick);
    QSignalSpy mouvement(&a.plan, &TQuorPlan::OnMouseMove);
    QTest::mouseMove(&a.plan, QPoint(30, 40));
    QTest::mouseClick(&a.plan, Qt::LeftButton, Qt::ShiftModifier, QPoint(210, 139));
    QTest::mouseClick(&a.plan, Qt::RightButton, Qt::NoModifier, QPoint(5, 6));
    QCOMPARE(relache.size(), 2);
    // Arguments in order: sender, button, modifiers, x, y. This is a copy, so later clicks do not
    // alter it.
    const QList<QVariant> premier = relache.first();
    QCOMPARE(premier.at(0).value<TQuorPlan*>(), &a.plan);
    QCOMPARE(premier.at(1).value<Qt::MouseButton>(), Qt::LeftButton);
    QCOMPARE(premier.at(2).value<Qt::KeyboardModifiers>(),
             Qt::KeyboardModifiers(Qt::ShiftModifier));
    QCOMPARE(premier.at(3).toInt(), 210);
    QCOMPARE(premier.at(4).toInt(), 139);
    QCOMPARE(relache.at(1).at(1).value<Qt::MouseButton>(), Qt::RightButton);
    QCOMPARE(enfonce.size(), 2);
    QCOMPARE(clic.size(), 1); // the left button only
    QVERIFY(!mouvement.isEmpty());
    // Kept after the counts above, since a simulated double click also sends presses and releases.
    QTest::mouseDClick(&a.plan, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(double_clic.size(), 1);
    // The pixel the click names, as the exercise turns it into a world point.
    double x = 0;
    double y = 0;
    // The centre, pixel (200, 150), is the world origin and y grows upwards: (210 - 200) / 20 =
    // 0.5 and (150 - 139) / 20 = 0.55.
    a.plan.PixelVersPoint(qint16(premier.at(3).toInt()), qint16(premier.at(4).toInt()), x, y);
    QCOMPARE(x, 0.5);
    QCOMPARE(y, 0.55);
}

// Creates the QApplication that widgets need before the tests run. The .moc include must stay, as
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestPlanWidget)
#include "tst_plane_widget.moc"
