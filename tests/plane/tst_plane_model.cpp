// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>
#include <limits>
#include <plane/model/FormatEtiquette.h>
#include <plane/model/PlanModele.h>

namespace {

// The coordinates come back through qint16 references, so even a clamped result must fit in 16
// bits. The column is (x - Xmin) * PixelsPourX rounded; the row is (Ymax - y) * PixelsPourY
// rounded, less one.
QPoint Pixel(const TPlanModele& m, double x, double y)
{
    qint16 px = 0;
    qint16 py = 0;
    m.PointVersPixel(x, y, px, py);
    return QPoint(px, py);
}

// A model of the given size in the centred frame at the given scale.
TPlanModele Centre(int largeur, int hauteur, double pixelsPourX)
{
    // The size goes in first because the centred bounds are worked out from it: 400 pixels at 20
    // per unit span 20 units, hence -10 to 10.
    TPlanModele m;
    m.FixerTaille(largeur, hauteur);
    m.FixerOrthoCentre(pixelsPourX);
    return m;
}

// Exposes the stored fields so that a case can start from any state.
class TModeleOuvert : public TPlanModele
{
public:
    // Writes the two fields directly and recalculates nothing, so Xmax keeps its former value.
    // That is enough for PointVersPixel, whose column depends on Xmin and the scale.
    void Placer(double xmin, double pixelsPourX)
    {
        FXmin = xmin;
        FPixelsPourX = pixelsPourX;
    }
    void PlacerY(double ymax, double pixelsPourY)
    {
        FYmax = ymax;
        FPixelsPourY = pixelsPourY;
    }
};

} // namespace

// Each case builds its own models, so none depends on the order of the slots. Qt Test pairs a case
// with its rows by name: the _data slot must be the case's name with that suffix.
class TestPlanModele : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void creation();
    void centre400x300();
    void pixelVersPointNeRendPasLaLigne();
    void centre393();
    void ortho();
    void libre();
    void bornesEgalesNeChangentRien();
    void recalculerSuitLeRepere();
    void arrondiAuPair_data();
    void arrondiAuPair();
    void bornage_data();
    void bornage();
    void debordementInfini();
    void nonNombreNArretePas();
    void pasAuto_data();
    void pasAuto();
    void pasAutoIgnoreY();
    void validerPasGradu();
    void motif_data();
    void motif();
    void etiquette_data();
    void etiquette();
};

void TestPlanModele::creation()
{
    const TPlanModele m;
    QCOMPARE(m.Width(), 100);
    QCOMPARE(m.Repere(), TPlanModele::RepereOrthoCentre);
    QCOMPARE(m.Xmin(), -2.5);
    QCOMPARE(m.Xmax(), 2.5);
    QCOMPARE(m.Ymin(), -2.5);
    QCOMPARE(m.Ymax(), 2.5);
    QCOMPARE(m.PixelsPourX(), 20.0);
    QCOMPARE(m.PixelsPourY(), 20.0);
    QCOMPARE(m.PasGradu(), 1.0);
    QCOMPARE(m.RapportXY(), 1.0);
    QCOMPARE(m.Fleche(), qint16(3));
    QCOMPARE(m.Axes(), TPlanModele::AxeXY);
    QCOMPARE(m.AxesGradu(), TPlanModele::GraduXY);
    QCOMPARE(m.GrilleStyle(), TPlanModele::GrillePoint);
    QVERIFY(!m.OpCoord());
    QVERIFY(m.PosPointAuto());
    QVERIFY(!m.ReglageEnCours());
    // The origin is 2.5 * 20 = 50 pixels from the left and from the top, and the row is then one
    // less, 49. The pen starts on that same pixel.
    QCOMPARE(Pixel(m, 0, 0), QPoint(50, 49));
    QCOMPARE(QPoint(m.PosCrayonX(), m.PosCrayonY()), QPoint(50, 49));
}

void TestPlanModele::centre400x300()
{
    const TPlanModele m = Centre(400, 300, 20);
    QCOMPARE(m.Xmin(), -10.0);
    QCOMPARE(m.Xmax(), 10.0);
    QCOMPARE(m.Ymin(), -7.5);
    QCOMPARE(m.Ymax(), 7.5);
    QCOMPARE(Pixel(m, 0, 0), QPoint(200, 149));
    // Because of the row shift the top left corner falls on row -1, just outside the plane, while
    // the bottom bound lands on the last row, 299. Columns have no shift, so Xmax gives 400, one
    // past the last column.
    QCOMPARE(Pixel(m, -10, 7.5), QPoint(0, -1));
    QCOMPARE(Pixel(m, 10, -7.5), QPoint(400, 299));
}

void TestPlanModele::pixelVersPointNeRendPasLaLigne()
{
    const TPlanModele m = Centre(400, 300, 20);
    double x = 1;
    double y = 1;
    m.PixelVersPoint(200, 149, x, y);
    QCOMPARE(x, 0.0);
    // The inverse does not undo the row shift: 7.5 - 149 / 20 = 0.05, one pixel above the origin
    // that maps to this row. The column does return exactly, -10 + 200 / 20 = 0.
    QCOMPARE(y, 0.05);
}

void TestPlanModele::centre393()
{
    const TPlanModele m = Centre(393, 393, 30);
    // 393 / 30 = 13.1 units, half on each side of the origin.
    QCOMPARE(m.Xmin(), -6.55);
    QCOMPARE(m.Xmax(), 6.55);
    QCOMPARE(m.Ymin(), -6.55);
    QCOMPARE(m.Ymax(), 6.55);
}

void TestPlanModele::ortho()
{
    TPlanModele m = Centre(400, 300, 20);
    // The first two arguments are the lower left corner; the upper bounds follow from the size,
    // 400 / 20 = 20 and 300 / 20 = 15, with one scale for both axes.
    m.FixerOrtho(0, 0, 20);
    QCOMPARE(m.Xmin(), 0.0);
    QCOMPARE(m.Ymin(), 0.0);
    QCOMPARE(m.Xmax(), 20.0);
    QCOMPARE(m.Ymax(), 15.0);
    QCOMPARE(m.PixelsPourY(), 20.0);
}

void TestPlanModele::libre()
{
    TPlanModele m = Centre(400, 300, 20);
    m.FixerBornes(0, 10, 0, 5);
    // Each axis gets its own scale here: 400 / 10 across and 300 / 5 down.
    QCOMPARE(m.PixelsPourX(), 40.0);
    QCOMPARE(m.PixelsPourY(), 60.0);
}

void TestPlanModele::bornesEgalesNeChangentRien()
{
    TPlanModele m = Centre(400, 300, 20);
    // One empty range rejects the whole call: had the valid y range 0 to 5 been kept, Ymin would
    // be 0 and the y scale 60.
    m.FixerBornes(3, 3, 0, 5);
    m.FixerBornes(0, 5, 1, 1);
    m.FixerTaille(0, 300);
    // With a width of zero the centred frame is refused too, so the scale stays at 20 instead of
    // becoming 30.
    m.FixerOrthoCentre(30);
    QCOMPARE(m.Xmin(), -10.0);
    QCOMPARE(m.Xmax(), 10.0);
    QCOMPARE(m.Ymin(), -7.5);
    QCOMPARE(m.PixelsPourX(), 20.0);
    QCOMPARE(m.PixelsPourY(), 20.0);
}

void TestPlanModele::recalculerSuitLeRepere()
{
    // A new size stretches the free frame and shows more of the centred one.
    TPlanModele centre = Centre(400, 300, 20);
    centre.FixerTaille(200, 300);
    centre.Recalculer();
    // 200 pixels at the unchanged 20 per unit show 10 units.
    QCOMPARE(centre.Xmin(), -5.0);
    QCOMPARE(centre.Xmax(), 5.0);
    QCOMPARE(centre.PixelsPourX(), 20.0);
}

void TestPlanModele::arrondiAuPair_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("px");
    // A tie goes to the even pixel: rounding halves away from zero would give 3 here and -3 for
    // -1.25. The 1.3 row is no tie and simply goes to the nearest.
    QTest::newRow("1.25 -> 2.5 -> 2") << 1.25 << 2;
    QTest::newRow("1.75 -> 3.5 -> 4") << 1.75 << 4;
    QTest::newRow("-1.25 -> -2.5 -> -2") << -1.25 << -2;
    QTest::newRow("0.25 -> 0.5 -> 0") << 0.25 << 0;
    QTest::newRow("1.3 -> 2.6 -> 3") << 1.3 << 3;
}

void TestPlanModele::arrondiAuPair()
{
    QFETCH(double, x);
    QFETCH(int, px);
    TModeleOuvert m;
    m.Placer(0, 2);
    QCOMPARE(Pixel(m, x, 0).x(), px);
}

void TestPlanModele::bornage_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<int>("px");
    QTest::addColumn<int>("py");
    // The row is clamped before it loses one, so its limits are -30000 and 29998 where the
    // column's are -29999 and 29999.
    QTest::newRow("29998.6 rounds") << 29998.6 << 29999 << 29998;
    QTest::newRow("29998.4 rounds") << 29998.4 << 29998 << 29997;
    QTest::newRow("29999 clamps") << 29999.0 << 29999 << 29998;
    QTest::newRow("-29999 clamps") << -29999.0 << -29999 << -30000;
    QTest::newRow("40000") << 40000.0 << 29999 << 29998;
    QTest::newRow("-40000") << -40000.0 << -29999 << -30000;
}

void TestPlanModele::bornage()
{
    QFETCH(double, t);
    QFETCH(int, px);
    QFETCH(int, py);
    // Scale 1 with Xmin 0 and Ymax 0: tx = x and ty = -y.
    TModeleOuvert m;
    m.Placer(0, 1);
    m.PlacerY(0, 1);
    // Passing -t as y makes ty equal to t, so both axes meet the same value.
    QCOMPARE(Pixel(m, t, -t), QPoint(px, py));
}

void TestPlanModele::debordementInfini()
{
    const TPlanModele m = Centre(400, 300, 20);
    const double inf = std::numeric_limits<double>::infinity();
    // (1e308 + 10) * 20 exceeds the largest double and becomes infinite. The limit has to apply
    // before the conversion to an integer, which C++ leaves undefined for such a value.
    QCOMPARE(Pixel(m, 1e308, 0).x(), 29999);
    QCOMPARE(Pixel(m, -1e308, 0).x(), -29999);
    QCOMPARE(Pixel(m, 0, 1e308).y(), -30000);
    QCOMPARE(Pixel(m, 0, -1e308).y(), 29998);
    QCOMPARE(Pixel(m, inf, -inf), QPoint(29999, 29998));
    QCOMPARE(Pixel(m, -inf, inf), QPoint(-29999, -30000));
}

void TestPlanModele::nonNombreNArretePas()
{
    const TPlanModele m = Centre(400, 300, 20);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QPoint p = Pixel(m, nan, nan);
    // No particular pixel is promised for a NaN, just one within the clamping limits.
    QVERIFY(std::abs(p.x()) <= 29999);
    QVERIFY(p.y() >= -30000 && p.y() <= 29998);

    TPlanModele plat;
    plat.FixerTaille(0, 0);
    // The bounds differ, so they are accepted even on an empty plane, and the scale becomes 0 / 2
    // = 0.
    plat.FixerBornes(-1, 1, -1, 1);
    QCOMPARE(plat.PixelsPourX(), 0.0);
    double x = 0;
    double y = 0;
    plat.PixelVersPoint(10, 10, x, y); // infinite, not a crash
    QVERIFY(!std::isfinite(x));
}

void TestPlanModele::pasAuto_data()
{
    QTest::addColumn<int>("largeur");
    QTest::addColumn<double>("xmin");
    QTest::addColumn<double>("xmax");
    QTest::addColumn<double>("pas");
    QTest::newRow("creation: 0.1 0.2 0.5 then 1") << 100 << -2.5 << 2.5 << 1.0;
    // The scale is 393 / 13.1 = 30 pixels per unit: a step of 1 spans 30 pixels and is passed
    // over, 2 spans 60 and is kept.
    QTest::newRow("map: 1 doubled once") << 393 << -6.55 << 6.55 << 2.0;
    QTest::newRow("0..400 at 1: stops at 50") << 400 << 0.0 << 400.0 << 50.0;
    // At 100 / 900 pixels per unit, a step of 100 spans only 11 pixels, yet the search goes no
    // further than the power of ten within the range.
    QTest::newRow("0..900 on 100: 100 though short") << 100 << 0.0 << 900.0 << 100.0;
    // log10(0.4) is about -0.4, whose floor is -1; truncation would give 0 and start the search
    // ten times too high. The step of 0.05 spans 50 pixels.
    QTest::newRow("range 0.4: floor of negative e") << 400 << 0.0 << 0.4 << 0.05;
}

void TestPlanModele::pasAuto()
{
    QFETCH(int, largeur);
    QFETCH(double, xmin);
    QFETCH(double, xmax);
    QFETCH(double, pas);
    TPlanModele m;
    m.FixerTaille(largeur, 100);
    m.FixerBornes(xmin, xmax, -1, 1);
    // Computed through exp, so within rounding.
    QVERIFY2(qFuzzyCompare(m.PasGraduAuto(), pas), qPrintable(QString::number(m.PasGraduAuto())));
}

void TestPlanModele::pasAutoIgnoreY()
{
    TPlanModele m;
    m.FixerTaille(400, 400);
    m.FixerBornes(0, 400, 0, 400);
    const double pas = m.PasGraduAuto();
    // The y scale goes from 1 to 200000 pixels per unit while x is untouched, so the step must not
    // move.
    m.FixerBornes(0, 400, -0.001, 0.001);
    QCOMPARE(m.PasGraduAuto(), pas);
}

void TestPlanModele::validerPasGradu()
{
    TPlanModele m;
    QCOMPARE(m.ValiderPasGradu(), 1.0);
    QCOMPARE(m.PasGradu(), 1.0);
}

void TestPlanModele::motif_data()
{
    QTest::addColumn<double>("pas");
    QTest::addColumn<QString>("motif");
    QTest::newRow("1") << 1.0 << "+#.##;-#.##";
    QTest::newRow("1.25") << 1.25 << "+#.##;-#.##";
    QTest::newRow("0.5") << 0.5 << "+0.0;-0.0";
    // Exactly 0.1 already takes two decimals, whereas 0.25 and 0.5 take one. A step of 0.25 is
    // therefore labelled +0.3, as a row of etiquette_data shows.
    QTest::newRow("0.1: log is exactly -1") << 0.1 << "+0.00;-0.00";
    QTest::newRow("0.25") << 0.25 << "+0.0;-0.0";
}

void TestPlanModele::motif()
{
    QFETCH(double, pas);
    QFETCH(QString, motif);
    QCOMPARE(FormatEtiquette::Motif(pas), motif);
}

void TestPlanModele::etiquette_data()
{
    QTest::addColumn<double>("valeur");
    QTest::addColumn<QString>("motif");
    QTest::addColumn<QString>("separateur");
    QTest::addColumn<QString>("texte");
    // The part before the semicolon serves positive values and zero, the part after it negative
    // ones. A # prints a digit only if needed; a 0 always prints one.
    const QString libre = QStringLiteral("+#.##;-#.##");
    const QString un = QStringLiteral("+0.0;-0.0");
    const QString deux = QStringLiteral("+0.00;-0.00");
    const QString point = QStringLiteral(".");
    QTest::newRow("1") << 1.0 << libre << point << "+1";
    QTest::newRow("-1") << -1.0 << libre << point << "-1";
    QTest::newRow("1.25") << 1.25 << libre << point << "+1.25";
    QTest::newRow("2.5 drops trailing zero") << 2.5 << libre << point << "+2.5";
    QTest::newRow("5 drops separator") << 5.0 << libre << point << "+5";
    // Halves as the doubles hold them: 1.005 and 2.675 lie just below, 0.125 exactly on it.
    QTest::newRow("1.005 lies below the half") << 1.005 << libre << point << "+1";
    QTest::newRow("1.005 two decimals") << 1.005 << deux << point << "+1.00";
    QTest::newRow("2.675 lies below the half") << 2.675 << deux << point << "+2.67";
    QTest::newRow("2.665 lies above the half") << 2.665 << deux << point << "+2.67";
    // 0.125 is exact in binary, so this is a true tie, and it goes away from zero; rounding to
    // even, as pixels do, would give +0.12.
    QTest::newRow("exact half away up") << 0.125 << deux << point << "+0.13";
    QTest::newRow("exact half away down") << -0.125 << deux << point << "-0.13";
    QTest::newRow("-0.005 rounds away") << -0.005 << deux << point << "-0.01";
    // The sign is chosen after rounding, so a negative value that rounds to zero takes the
    // positive part.
    QTest::newRow("-0.004 rounds to zero, not -0") << -0.004 << deux << point << "+0.00";
    QTest::newRow("-0.004 free, not -0") << -0.004 << libre << point << "+";
    QTest::newRow("# integer part: zero prints nothing") << 0.5 << libre << point << "+.5";
    QTest::newRow("0.5 one decimal") << 0.5 << un << point << "+0.5";
    QTest::newRow("1.0 keeps its zero") << 1.0 << un << point << "+1.0";
    QTest::newRow("-0.5") << -0.5 << un << point << "-0.5";
    QTest::newRow("0.25 rounds up") << 0.25 << un << point << "+0.3";
    QTest::newRow("0.75 rounds up") << 0.75 << un << point << "+0.8";
    QTest::newRow("-0.25 rounds away") << -0.25 << un << point << "-0.3";
    QTest::newRow("accumulated 0.30000000000000004") << 0.1 + 0.2 << deux << point << "+0.30";
    QTest::newRow("0.1 two decimals") << 0.1 << deux << point << "+0.10";
    // The carry lengthens the integer part beyond the single 0 of the pattern.
    QTest::newRow("9.96 carries") << 9.96 << un << point << "+10.0";
    // The pattern keeps its point; the separator replaces it only in the output.
    QTest::newRow("French comma") << 0.5 << un << ","
                                  << "+0,5";
    QTest::newRow("French comma free") << -1.25 << libre << ","
                                       << "-1,25";
    QTest::newRow("tiny negative is not -0") << -1e-17 << un << point << "+0.0";
    QTest::newRow("large") << 12345678.0 << libre << point << "+12345678";
}

void TestPlanModele::etiquette()
{
    QFETCH(double, valeur);
    QFETCH(QString, motif);
    QFETCH(QString, separateur);
    QFETCH(QString, texte);
    QCOMPARE(FormatEtiquette::Formater(valeur, motif, separateur), texte);
}

// This main creates no application object, so cases added here cannot use widgets.
QTEST_APPLESS_MAIN(TestPlanModele)
#include "tst_plane_model.moc"
