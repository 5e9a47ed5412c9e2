// SPDX-License-Identifier: GPL-3.0-or-later
#include <QStringList>
#include <QtTest>
#include <limits>
#include <plane/model/PlanReglages.h>

namespace {

// The rules with a recording control: repaint requests are counted, refusals kept.
class TReglagesTemoin : public TPlanReglages
{
public:
    // The size has to be known before the frame is computed from it. With 400 x 300 at 20 pixels a
    // unit, the centred frame gives -10..10 and -7.5..7.5.
    TReglagesTemoin(int largeur, int hauteur)
    {
        FixerTaille(largeur, hauteur);
        Recalculer();
    }
    int changements = 0;
    QStringList messages;

    // The derived fixtures call this at the end of their set-up, so a test counts only what it
    // does itself.
    void Oublier()
    {
        changements = 0;
        messages.clear();
    }

    // These setters return nothing where the base ones return an effect, so they hide the base
    // versions and do not override them. A setter that the rules call internally is therefore not
    // recorded on its own; only the effect of the outer call is.
    void setAxes(TOptionAxes v) { Noter(TPlanReglages::setAxes(v)); }
    void setAxesGradu(TOptionGradu v) { Noter(TPlanReglages::setAxesGradu(v)); }
    void setGrilleStyle(TOptionGrille v) { Noter(TPlanReglages::setGrilleStyle(v)); }
    void setRepere(TOptionRepere v) { Noter(TPlanReglages::setRepere(v)); }
    void setXmin(double v) { Noter(TPlanReglages::setXmin(v)); }
    void setXmax(double v) { Noter(TPlanReglages::setXmax(v)); }
    void setYmin(double v) { Noter(TPlanReglages::setYmin(v)); }
    void setYmax(double v) { Noter(TPlanReglages::setYmax(v)); }
    void setPasGradu(double v) { Noter(TPlanReglages::setPasGradu(v)); }
    void setPixelsPourX(double v) { Noter(TPlanReglages::setPixelsPourX(v)); }
    void setPixelsPourY(double v) { Noter(TPlanReglages::setPixelsPourY(v)); }
    void setFleche(qint16 v) { Noter(TPlanReglages::setFleche(v)); }

private:
    // The two parts are recorded independently because one call can both change something and
    // carry a refusal, as a scale that is taken while its bound is turned down.
    void Noter(const TEffetReglage& effet)
    {
        if (!effet.refus.isEmpty())
            messages << effet.refus;
        changements += effet.changement;
    }
};

// 400 x 300 in the free frame, bounds -10..10 and -7.5..7.5 (both scales 20).
struct TLibre : TReglagesTemoin
{
    // Leaving the centred frame keeps its bounds and scales, which is where the starting values of
    // the tests come from.
    TLibre() : TReglagesTemoin(400, 300)
    {
        setRepere(RepereQcq);
        Oublier();
    }
};

// 400 x 300 in the orthonormal frame with its corner at the origin.
struct TOrtho : TReglagesTemoin
{
    // The frame is changed first, since the centred one would ignore the corner. With Xmin = 0 and
    // 20 pixels a unit, Xmax becomes 400 / 20 = 20.
    TOrtho() : TReglagesTemoin(400, 300)
    {
        setRepere(RepereOrtho);
        setXmin(0);
        setYmin(0);
        setPixelsPourX(20);
        Oublier();
    }
};

} // namespace

class TestPlanReglages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valeurEgaleNeFaitRien();
    void nonNombreIgnore();
    void bornesLibres();
    void bornesRefusees_data();
    void bornesRefusees();
    void echelleLibreDeplaceLaBorne();
    void echelleLibreRefuseeMontreLeMessage();
    void centreRemplaceLesBornes();
    void orthoGardeLeCoin();
    void changementDeRepere();
    void pasGradu();
    void echellesNonPositivesIgnorees_data();
    void echellesNonPositivesIgnorees();
    void reglagesSimples();
};

// Each value is the one already in force, so this also fixes the defaults for the axes, the arrow
// size 3 and the step 1.
void TestPlanReglages::valeurEgaleNeFaitRien()
{
    TLibre plan;
    plan.setXmin(-10);
    plan.setRepere(TPlanModele::RepereQcq);
    plan.setAxes(TPlanModele::AxeXY);
    plan.setFleche(3);
    plan.setPasGradu(1);
    plan.setPixelsPourX(20);
    QCOMPARE(plan.changements, 0);
    QVERIFY(plan.messages.isEmpty());
}

// NaN compares unequal to everything, so a test for an equal value alone would let it through. It
// has to be dropped without a message or a repaint.
void TestPlanReglages::nonNombreIgnore()
{
    TLibre plan;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    plan.setXmin(nan);
    plan.setYmax(nan);
    plan.setPasGradu(nan);
    plan.setPixelsPourX(nan);
    QCOMPARE(plan.Xmin(), -10.0);
    QCOMPARE(plan.Ymax(), 7.5);
    QCOMPARE(plan.PasGradu(), 1.0);
    QCOMPARE(plan.PixelsPourX(), 20.0);
    QCOMPARE(plan.changements, 0);
    QVERIFY(plan.messages.isEmpty());
}

// In the free frame a bound changes the scale of its own axis: 400 / (10 - 0) = 40, then 300 / (-5
// + 7.5) = 120.
void TestPlanReglages::bornesLibres()
{
    TLibre plan;
    plan.setXmin(0);
    QCOMPARE(plan.PixelsPourX(), 40.0);
    QCOMPARE(plan.changements, 1);
    plan.setYmax(-5);
    QCOMPARE(plan.PixelsPourY(), 120.0);
    QCOMPARE(plan.changements, 2);
    QVERIFY(plan.messages.isEmpty());
}

// The number in the first column is the index into the setters table of the test. Equal bounds are
// refused like crossed ones, as the range would have no width.
void TestPlanReglages::bornesRefusees_data()
{
    QTest::addColumn<int>("borne");
    QTest::addColumn<double>("valeur");
    QTest::addColumn<QString>("message");
    QTest::newRow("Xmin = Xmax") << 0 << 10.0 << TPlanReglages::MessageXmin();
    QTest::newRow("Xmax below Xmin") << 1 << -11.0 << TPlanReglages::MessageXmax();
    QTest::newRow("Ymin above Ymax") << 2 << 8.0 << TPlanReglages::MessageYmin();
    QTest::newRow("Ymax = Ymin") << 3 << -7.5 << TPlanReglages::MessageYmax();
}

void TestPlanReglages::bornesRefusees()
{
    QFETCH(int, borne);
    QFETCH(double, valeur);
    QFETCH(QString, message);
    TLibre plan;
    // The pointers name the recording setters, so that the refusal reaches messages.
    void (TReglagesTemoin::*setters[])(double) = {
        &TReglagesTemoin::setXmin, &TReglagesTemoin::setXmax, &TReglagesTemoin::setYmin,
        &TReglagesTemoin::setYmax};
    (plan.*setters[borne])(valeur);
    QCOMPARE(plan.messages, QStringList{message});
    QCOMPARE(plan.changements, 0);
    QCOMPARE(plan.Xmin(), -10.0);
    QCOMPARE(plan.Xmax(), 10.0);
    QCOMPARE(plan.Ymin(), -7.5);
    QCOMPARE(plan.Ymax(), 7.5);
    QCOMPARE(plan.PixelsPourX(), 20.0);
}

// The lower bound stays and the upper one follows the scale: -10 + 400 / 40 = 0, and for y -7.5 +
// 300 / 60 = -2.5.
void TestPlanReglages::echelleLibreDeplaceLaBorne()
{
    TLibre plan;
    plan.setPixelsPourX(40);
    QCOMPARE(plan.Xmin(), -10.0);
    QCOMPARE(plan.Xmax(), 0.0);
    QCOMPARE(plan.PixelsPourX(), 40.0);
    QCOMPARE(plan.PixelsPourY(), 20.0);
    QVERIFY(!plan.ReglageEnCours());
    // One request from the scale; the bound, set inside the bracket, asks for none.
    QCOMPARE(plan.changements, 1);

    plan.setPixelsPourY(60);
    QCOMPARE(plan.Ymin(), -7.5);
    QCOMPARE(plan.Ymax(), -2.5);
}

void TestPlanReglages::echelleLibreRefuseeMontreLeMessage()
{
    // A scale so large that the right bound lands on the left one: Xmax's own test refuses it.
    TLibre plan;
    // 400 / 1e300 is lost when added to -10, so the new Xmax would equal Xmin.
    plan.setPixelsPourX(1e300);
    QCOMPARE(plan.messages, QStringList{TPlanReglages::MessageXmax()});
    QCOMPARE(plan.changements, 1); // the scale itself was taken
    QVERIFY(!plan.ReglageEnCours());
    QCOMPARE(plan.Xmax(), 10.0);
    QCOMPARE(plan.PixelsPourX(), 1e300); // stored before the bound is tried
}

// The centred frame derives its bounds from size and scale, so -5 is taken as a change but comes
// out as -10 again. The y scale likewise returns to the x scale.
void TestPlanReglages::centreRemplaceLesBornes()
{
    TReglagesTemoin plan(400, 300);
    plan.setXmin(-5);
    QCOMPARE(plan.Xmin(), -10.0);
    QCOMPARE(plan.changements, 1);
    plan.setPixelsPourY(50);
    QCOMPARE(plan.PixelsPourY(), 20.0);
}

// The corner and the scale decide, and the upper bound follows: 5 + 400 / 20 = 25. Xmax = 40 is
// accepted but computed back to 25, while Xmin = 30 is above 25 and therefore refused.
void TestPlanReglages::orthoGardeLeCoin()
{
    TOrtho plan;
    QCOMPARE(plan.Xmax(), 20.0);
    plan.setXmin(5);
    QCOMPARE(plan.Xmax(), 25.0);
    plan.setXmax(40);
    QCOMPARE(plan.Xmax(), 25.0);
    plan.setXmin(30);
    QCOMPARE(plan.messages, QStringList{TPlanReglages::MessageXmin()});
    QCOMPARE(plan.Xmin(), 5.0);
}

void TestPlanReglages::changementDeRepere()
{
    TLibre plan;
    plan.setXmin(0);
    plan.setXmax(10);
    plan.setYmin(0);
    plan.setYmax(5);
    QCOMPARE(plan.PixelsPourX(), 40.0);
    QCOMPARE(plan.PixelsPourY(), 60.0);
    // The orthonormal frame keeps the lower corner and the x scale and applies that scale to y, so
    // Ymax becomes 300 / 40 = 7.5. The centred frame then keeps the scale and puts 400 / 40 = 10
    // units evenly around 0.
    plan.setRepere(TPlanModele::RepereOrtho);
    QCOMPARE(plan.Xmin(), 0.0);
    QCOMPARE(plan.Ymin(), 0.0);
    QCOMPARE(plan.Xmax(), 10.0);
    QCOMPARE(plan.Ymax(), 7.5);
    QCOMPARE(plan.PixelsPourY(), 40.0);
    plan.setRepere(TPlanModele::RepereOrthoCentre);
    QCOMPARE(plan.Xmin(), -5.0);
    QCOMPARE(plan.Xmax(), 5.0);
    QCOMPARE(plan.Ymin(), -3.75);
    QCOMPARE(plan.Ymax(), 3.75);
}

// Zero or a negative step asks for the automatic one. The second request finds the same step
// already stored and so counts no change.
void TestPlanReglages::pasGradu()
{
    TReglagesTemoin plan(100, 100);
    plan.setPasGradu(0);
    QVERIFY(qFuzzyCompare(plan.PasGradu(), 1.0));
    QCOMPARE(plan.PasGradu(), plan.PasGraduAuto());
    QVERIFY(plan.changements >= 1);
    const double automatique = plan.PasGradu();
    plan.Oublier();
    plan.setPasGradu(-1);
    QCOMPARE(plan.PasGradu(), automatique);
    QCOMPARE(plan.changements, 0);
    plan.setPasGradu(0.5);
    QCOMPARE(plan.PasGradu(), 0.5);
    QCOMPARE(plan.changements, 1);

    // The automatic step is taken once: a later frame does not change it.
    plan.setPixelsPourX(80);
    QCOMPARE(plan.PasGradu(), 0.5);

    // A range so narrow that no step is left: the setting ends and keeps the step.
    plan.setRepere(TPlanModele::RepereQcq);
    plan.setXmin(0);
    // The smallest positive double is still above Xmin = 0, so the bound is accepted, but a
    // fraction of that range underflows to zero.
    plan.setXmax(std::numeric_limits<double>::denorm_min());
    QCOMPARE(plan.PasGraduAuto(), 0.0);
    plan.setPasGradu(0);
    QCOMPARE(plan.PasGradu(), 0.5);
}

void TestPlanReglages::echellesNonPositivesIgnorees_data()
{
    QTest::addColumn<double>("valeur");
    QTest::newRow("0") << 0.0;
    QTest::newRow("-3") << -3.0;
}

// Unlike a refused bound, a scale of zero or less is dropped without a message, and neither bounds
// nor repaint count move.
void TestPlanReglages::echellesNonPositivesIgnorees()
{
    QFETCH(double, valeur);
    TLibre plan;
    plan.setPixelsPourX(valeur);
    plan.setPixelsPourY(valeur);
    QCOMPARE(plan.PixelsPourX(), 20.0);
    QCOMPARE(plan.PixelsPourY(), 20.0);
    QCOMPARE(plan.Xmax(), 10.0);
    QCOMPARE(plan.changements, 0);
    QVERIFY(plan.messages.isEmpty());
}

void TestPlanReglages::reglagesSimples()
{
    TReglagesTemoin plan(100, 100);
    plan.setAxes(TPlanModele::AxeY);
    plan.setAxesGradu(TPlanModele::GraduX);
    plan.setGrilleStyle(TPlanModele::GrilleTrame);
    plan.setFleche(5);
    QCOMPARE(plan.changements, 4);
    // These two settings are not wrapped by the recording class and go straight to the base, so
    // the count stays at 4 and only the stored values are checked.
    plan.setOpCoord(true);
    plan.setPosPointAuto(false);
    QCOMPARE(plan.changements, 4);
    QVERIFY(plan.OpCoord());
    QVERIFY(!plan.PosPointAuto());
}

// The rules are tested without a widget, so no application object is created.
QTEST_APPLESS_MAIN(TestPlanReglages)
#include "tst_plane_settings.moc"
