// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanFixture.h"
#include "TestFont.h"

#include <QDir>
#include <QFontMetrics>
#include <QPainter>
#include <QtTest>
#include <plane/widget/QuorPlan.h>
#include <random>

using namespace PlanTest;

namespace {

// Writes the stored step directly, as nothing but a paint may replace it.
class TPlanOuvert : public TQuorPlan
{
    // Deriving from TPlanModele lets the struct name FPasGradu even if the member is protected.
    // The pointer still has the type of a TPlanModele member, so it applies to the plain model
    // object that Modele() returns.
    struct TChamps : TPlanModele
    {
        static constexpr double TPlanModele::*Pas = &TChamps::FPasGradu;
    };

public:
    // No setter runs here, so 0 or a negative step stays in the model until the next
    // ComposerTampon; through setPasGradu such a value would be replaced at once.
    void ForcerPasGradu(double pas) { Modele().*TChamps::Pas = pas; }
};

// A 400 x 300 plane in the centred frame at 20 pixels a unit: origin at (200, 149).
void Centre400x300(TQuorPlan& plan)
{
    // The origin column is 400 / 2 = 200 and the origin row 300 / 2 - 1 = 149. World (x, y)
    // therefore falls on pixel (200 + 20x, 149 - 20y), which is where the literal coordinates in
    // the tests come from. Axes and grid get different colours so that pixel counts can tell them
    // apart.
    Montrer(plan, 400, 300);
    plan.setPixelsPourX(20);
    plan.setCrayonAxesCouleur(Rouge);
    plan.setGrilleCouleur(Blanc);
}

// With the grid gone, pixel counts and label comparisons see only the background, the axes and
// what the test draws itself.
void SansGrille(TQuorPlan& plan)
{
    plan.setGrilleStyle(TPlanModele::GrilleRien);
}

// A backdrop of pixels drawn at random from a fixed seed: labels over it meet every shade.
QImage FondVarie(QSize taille)
{
    QImage image(taille, QImage::Format_RGB32);
    // The standard fixes the sequence of minstd_rand for a given seed, so the backdrop is the same
    // on every run and platform and a failure can be reproduced.
    std::minstd_rand hasard(1);
    for (int y = 0; y < taille.height(); ++y) {
        // Format_RGB32 stores one 32-bit value per pixel, which is what allows a row to be written
        // as QRgb. Each draw gives the 24 colour bits, and the top byte is forced to 255.
        auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < taille.width(); ++x)
            ligne[x] = 0xff000000u | (hasard() & 0xffffffu);
    }
    return image;
}

// The label as the platform draws a text by its top-left corner, over the given backdrop.
QImage EtiquetteAttendue(const QString& texte, const QImage& fond, QPoint coin)
{
    // This is the format of the plane's own buffer. Blending the text in the same format makes the
    // antialiased edge pixels round alike, so the comparison can be exact.
    QImage image = fond.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setFont(fixedTestFont());
    p.setPen(Rouge);
    // The rectangle is far larger than any label here, so the text is neither wrapped nor cut, and
    // its top-left corner lands on the given point.
    p.drawText(QRect(coin, QSize(1000, 1000)), Qt::AlignLeft | Qt::AlignTop, texte);
    return image;
}

// The plane's background colour alone.
QImage FondUni(QSize taille)
{
    QImage fond(taille, QImage::Format_RGB32);
    fond.fill(Marine);
    return fond;
}

// The label over the plane's background colour alone.
QImage EtiquetteAttendue(const QString& texte, QSize taille, QPoint coin)
{
    return EtiquetteAttendue(texte, FondUni(taille), coin);
}

// Compares by colour value, so the two images may differ in format or in content outside the zone.
// QRect's right() and bottom() are the last pixels inside, hence the inclusive loops. An empty
// zone counts as equal, so a caller must make sure that there is something to compare.
bool MemeZone(const QImage& a, const QImage& b, const QRect& zone)
{
    for (int y = zone.top(); y <= zone.bottom(); ++y) {
        for (int x = zone.left(); x <= zone.right(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
        }
    }
    return true;
}

} // namespace

using TCopies = std::vector<TCopieImage>;
// The data tables carry lists of copies through QVariant, which needs the type declared to the
// meta-object system. The macro specialises a Qt template and so has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(TCopies)

class TestPlanRendu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this slot once before the others. The expected labels are measured and drawn
    // with the same fixed font, so it has to be in place before a plane is composed.
    void initTestCase() { useFixedTestFont(); }
    void fondSeul();
    void grilleDePointsDeLaCarte();
    void grilleDeLignes();
    void axesEtFleches();
    void graduations();
    void etiquettesPlacees_data();
    void etiquettesPlacees();
    void etiquettesAuSeparateurDeLaLangue();
    void fleche1();
    void croisementHorsPlage_data();
    void croisementHorsPlage();
    void axeSansSesGraduations();
    void pasNulRemplaceParLaPeinture();
    void pasMinusculeNeBloquePas();
    void etatFinalDuCanevas();
    void peintreRenduApresLesEvenements();
    void fondPoseSousLaGrille();
    void fondPoseIdentiqueAuRemplissage();
    void plusieursCopiesIdentiquesAuRemplissage_data();
    void plusieursCopiesIdentiquesAuRemplissage();
    void cercle_data();
    void cercle();
    void cercleEpaisCentre_data();
    void cercleEpaisCentre();
    void cercleRempliSousLeRepere();
    void cercleGeantBorne();
    void traitsEnCoordonneesMonde();
    void traitsLargesDansLesQuatreSens_data();
    void traitsLargesDansLesQuatreSens();
    void premierTraitDepuisLaCreation();
    void crayonChangeEnPeignant();
    void marqueHorsPeintureInvisible();
    void enregistrerLaCarte();
};

// With neither grid nor axes, all 120000 pixels must keep the background colour, which rules out
// stray marks at the edges.
void TestPlanRendu::fondSeul()
{
    TQuorPlan plan;
    Centre400x300(plan);
    SansGrille(plan);
    plan.setAxes(TPlanModele::AxeRien);
    plan.ComposerTampon();
    QCOMPARE(plan.TamponLu().size(), QSize(400, 300));
    QCOMPARE(plan.TamponLu().format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(Compter(plan.TamponLu(), Marine), 400 * 300);
    // The window shows exactly the composed frame.
    QCOMPARE(plan.grab().toImage().convertToFormat(QImage::Format_RGB32),
             plan.TamponLu().convertToFormat(QImage::Format_RGB32));
}

// At 30 pixels a unit, 393 pixels hold a little over 13 units, so whole coordinates from -6 to 6
// fit both ways: 13 x 13 = 169 dots. The count excludes extra red pixels and the loop then fixes
// the place of each dot, so together they pin the whole grid.
void TestPlanRendu::grilleDePointsDeLaCarte()
{
    TQuorPlan plan;
    Montrer(plan, 393, 393);
    Carte(plan);
    plan.setAxes(TPlanModele::AxeRien);
    plan.ComposerTampon();
    QCOMPARE(Compter(plan.TamponLu(), Rouge), 13 * 13);
    for (int i = -6; i <= 6; ++i) {
        for (int j = -6; j <= 6; ++j) {
            const QPoint p = VersPixel(plan, i, j);
            QCOMPARE(Pixel(plan, p.x(), p.y()), Rouge.rgb());
        }
    }
}

// Rows run from 149 - 140 = 9 to 149 + 140 = 289, and the next ones, -11 and 309, fall outside.
// Checking both end pixels of each line shows that it spans the picture.
void TestPlanRendu::grilleDeLignes()
{
    TQuorPlan plan;
    Centre400x300(plan);
    plan.setGrilleStyle(TPlanModele::GrilleTrame);
    plan.setAxes(TPlanModele::AxeRien);
    plan.ComposerTampon();
    const QImage& t = plan.TamponLu();
    // Rows for y = -7..7, columns for x = -9..9, every line across the whole picture.
    for (int k = -7; k <= 7; ++k) {
        QCOMPARE(t.pixel(0, 149 - 20 * k), Blanc.rgb());
        QCOMPARE(t.pixel(399, 149 - 20 * k), Blanc.rgb());
    }
    for (int k = -9; k <= 9; ++k) {
        QCOMPARE(t.pixel(200 + 20 * k, 0), Blanc.rgb());
        QCOMPARE(t.pixel(200 + 20 * k, 299), Blanc.rgb());
    }
    // Column 0 is where x = -10 falls, 200 - 20 * 10, so it is inside the picture yet stays bare:
    // the lattice leaves out the bound itself. Row 10 is used because row 9 carries the line y =
    // 7.
    QCOMPARE(t.pixel(0, 10), Marine.rgb()); // x = -10 is no lattice column
    // The 15 rows and 19 columns meet in 15 * 19 pixels, which the first two terms count twice:
    // 6000 + 5700 - 285 = 11415.
    QCOMPARE(Compter(t, Blanc), 15 * 400 + 19 * 300 - 15 * 19);
}

// Graduations are switched off so that red belongs to the axes and arrow heads alone, which makes
// the exact count at the end possible.
void TestPlanRendu::axesEtFleches()
{
    TQuorPlan plan;
    Centre400x300(plan);
    SansGrille(plan);
    plan.setAxesGradu(TPlanModele::GraduRien);
    plan.setFleche(4);
    plan.ComposerTampon();
    const QImage& t = plan.TamponLu();
    const int f = 4;
    // Horizontal axis: row 149 from column 0; its tip is column 400, outside the picture.
    for (int x = 0; x < 400; ++x)
        QCOMPARE(t.pixel(x, 149), Rouge.rgb());
    // The head is two diagonals running back from the tip. With f = 4 they go from (399, 150) and
    // (399, 148) to (396, 153) and (396, 145).
    for (int k = 1; k <= f; ++k) {
        QCOMPARE(t.pixel(400 - k, 149 + k), Rouge.rgb());
        QCOMPARE(t.pixel(400 - k, 149 - k), Rouge.rgb());
    }
    // The diagonal would reach (395, 154) at k = 5, so this pixel proves that the head stops after
    // f steps.
    QCOMPARE(t.pixel(400 - f - 1, 149 + f + 1), Marine.rgb());
    // Vertical axis: column 200 from row 299 up; its tip is row -1.
    for (int y = 0; y < 300; ++y)
        QCOMPARE(t.pixel(200, y), Rouge.rgb());
    // The tip lies above the picture at row -1, so the first visible pair is (199, 0) and (201,
    // 0), and the last one is on row 3.
    for (int k = 1; k <= f; ++k) {
        QCOMPARE(t.pixel(200 - k, k - 1), Rouge.rgb());
        QCOMPARE(t.pixel(200 + k, k - 1), Rouge.rgb());
    }
    QCOMPARE(t.pixel(200 + f + 1, f), Marine.rgb());
    // The axes share one pixel, hence the -1. Two heads of two diagonals with f pixels each add 4
    // * f, giving 715 in all.
    QCOMPARE(Compter(t, Rouge), 400 + 300 - 1 + 4 * f);
}

// A tick reaches Fleche - 1 pixels to either side of its axis. Default settings are used here, so
// a change to the default Fleche of 3 breaks these literal coordinates.
void TestPlanRendu::graduations()
{
    TQuorPlan plan;
    Centre400x300(plan);
    SansGrille(plan);
    plan.ComposerTampon();
    const QImage& t = plan.TamponLu();
    // Fleche 3: a tick covers rows ty-2..ty+2 under x = 1, columns tx-2..tx+2 beside y = 1.
    for (int y = 147; y <= 151; ++y)
        QCOMPARE(t.pixel(220, y), Rouge.rgb());
    // Rows 146 here and columns 203 and 197 below are the first pixels past a tick. Column 197 is
    // also the gap before the label of the vertical axis, whose box ends at column 196.
    QCOMPARE(t.pixel(220, 146), Marine.rgb());
    for (int x = 198; x <= 202; ++x)
        QCOMPARE(t.pixel(x, 129), Rouge.rgb());
    QCOMPARE(t.pixel(203, 129), Marine.rgb());
    QCOMPARE(t.pixel(197, 129), Marine.rgb());
    // Ticks at 1..9 and -1..-9; none at the crossing or at the ends.
    for (int k = 1; k <= 9; ++k) {
        // Row 147 is the top of the horizontal axis's ticks. Its labels start below the axis, so
        // red on this row can only come from ticks.
        QCOMPARE(t.pixel(200 + 20 * k, 147), Rouge.rgb());
        QCOMPARE(t.pixel(200 - 20 * k, 147), Rouge.rgb());
    }
    QCOMPARE(t.pixel(200 + 1, 147), Marine.rgb());
    QCOMPARE(t.pixel(1, 147), Marine.rgb());
}

void TestPlanRendu::etiquettesPlacees_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<double>("valeur");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("surFondVarie");
    // The expected texts carry an explicit plus sign for positive values, so the label's width,
    // and with it its position, includes the sign.
    QTest::newRow("x = 1") << true << 1.0 << "+1" << false;
    QTest::newRow("x = -7") << true << -7.0 << "-7" << false;
    QTest::newRow("y = 2") << false << 2.0 << "+2" << false;
    QTest::newRow("y = -5") << false << -5.0 << "-5" << false;
    // Over a picture each label pixel blends the colour with another background; labels at
    // several columns start their rows at every offset of the blend's blocks.
    for (int x = -4; x <= 4; ++x) {
        // The origin has no label, so a row for 0 would compare against text that is not drawn.
        if (x != 0)
            QTest::addRow("x = %d over a picture", x)
                << true << double(x) << QStringLiteral("%1%2").arg(x > 0 ? "+" : "").arg(x) << true;
    }
    QTest::newRow("y = 3 over a picture") << false << 3.0 << "+3" << true;
    QTest::newRow("y = -6 over a picture") << false << -6.0 << "-6" << true;
}

// Draws each label independently at the place worked out from the font metrics, then compares that
// box with the composed frame pixel by pixel. The rest of the frame holds axes and other labels
// and is left out.
void TestPlanRendu::etiquettesPlacees()
{
    QFETCH(bool, horizontal);
    QFETCH(double, valeur);
    QFETCH(QString, texte);
    QFETCH(bool, surFondVarie);
    TQuorPlan plan;
    Centre400x300(plan);
    SansGrille(plan);
    const QImage fond = surFondVarie ? FondVarie(plan.size()) : FondUni(plan.size());
    if (surFondVarie) {
        // OnPerpareRepere comes before the axes and labels, so the picture laid here ends up under
        // them and the label is blended with it.
        QObject::connect(&plan, &TQuorPlan::OnPerpareRepere, &plan,
                         [&fond](TQuorPlan* p) { p->PoserImage(fond, fond.rect(), QPoint(0, 0)); });
    }
    plan.ComposerTampon();
    const int f = plan.Fleche();
    const QFontMetrics m(fixedTestFont());
    const int largeur = m.horizontalAdvance(texte);
    // For x = 1 the tick is at (220, 149) and the label box starts on row 152. Ticks end on row
    // 151, so the box contains label and backdrop only.
    const QPoint t = horizontal ? VersPixel(plan, valeur, 0) : VersPixel(plan, 0, valeur);
    // Centred under the tick, F rows below the axis; or right edge F columns left of the axis,
    // centred on the tick.
    const QPoint coin = horizontal ? QPoint(t.x() - largeur / 2, t.y() + f)
                                   : QPoint(t.x() - largeur - f, t.y() - m.height() / 2);
    const QImage attendue = EtiquetteAttendue(texte, fond, coin);
    const QRect boite(coin, QSize(largeur, m.height()));
    // A label that failed to draw, for instance an empty text, would leave the expected image
    // equal to its backdrop and let the next check pass for nothing. This line excludes that.
    QVERIFY(attendue != fond.convertToFormat(attendue.format()));
    QVERIFY(MemeZone(plan.TamponLu(), attendue, boite));
}

// Labels follow the default locale at the moment of painting: in French the step 0.5 must read
// "+0,5", with a comma.
void TestPlanRendu::etiquettesAuSeparateurDeLaLangue()
{
    const QLocale avant;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    TQuorPlan plan;
    Centre400x300(plan);
    SansGrille(plan);
    // At 80 pixels a unit a step of 0.5 puts ticks 40 pixels apart, so the label under column 240
    // has more room than it would at 20 pixels a unit.
    plan.setPixelsPourX(80);
    plan.setPasGradu(0.5);
    plan.ComposerTampon();
    // The locale is global to the process and is restored before the first check. A failing
    // QVERIFY returns from the function at once and would otherwise leave French set for the tests
    // that follow.
    QLocale::setDefault(avant);
    const QFontMetrics m(fixedTestFont());
    const QString texte = QStringLiteral("+0,5");
    const int largeur = m.horizontalAdvance(texte);
    const QPoint t = VersPixel(plan, 0.5, 0);
    const QPoint coin(t.x() - largeur / 2, t.y() + plan.Fleche());
    const QImage attendue = EtiquetteAttendue(texte, plan.TamponLu().size(), coin);
    QVERIFY(MemeZone(plan.TamponLu(), attendue, QRect(coin, QSize(largeur, m.height()))));
}

// Smallest arrow size: a tick reaches Fleche - 1 = 0 pixels from the axis, so only the axis pixel
// is left, while labels still start Fleche = 1 row below.
void TestPlanRendu::fleche1()
{
    TQuorPlan plan;
    Centre400x300(plan);
    SansGrille(plan);
    plan.setFleche(1);
    plan.ComposerTampon();
    // The tick is the axis pixel alone; the labels start on the row below the axis.
    QCOMPARE(Pixel(plan, 220, 148), Marine.rgb());
    QCOMPARE(Pixel(plan, 220, 149), Rouge.rgb());
    const QFontMetrics m(fixedTestFont());
    const int largeur = m.horizontalAdvance(QStringLiteral("+1"));
    // Row 150 is the axis row 149 plus Fleche, and column 220 is x = 1, under which the text is
    // centred.
    const QPoint coin(220 - largeur / 2, 150);
    const QImage attendue = EtiquetteAttendue(QStringLiteral("+1"), QSize(400, 300), coin);
    QVERIFY(MemeZone(plan.TamponLu(), attendue, QRect(coin, QSize(largeur, m.height()))));
}

void TestPlanRendu::croisementHorsPlage_data()
{
    QTest::addColumn<double>("xmin");
    QTest::addColumn<double>("xmax");
    QTest::addColumn<QList<int>>("colonnes");
    // 50 pixels a unit; the vertical axis lies on column 0 in both cases.
    QTest::newRow("2..10") << 2.0 << 10.0 << QList<int>{50, 100, 150, 200, 250, 300, 350};
    QTest::newRow("-10..-2") << -10.0 << -2.0 << QList<int>{50, 100, 150, 200, 250, 300, 350};
}

void TestPlanRendu::croisementHorsPlage()
{
    QFETCH(double, xmin);
    QFETCH(double, xmax);
    QFETCH(QList<int>, colonnes);
    TQuorPlan plan;
    Centre400x300(plan);
    // Bounds can be chosen only in the free frame; the centred one would replace them with its
    // own.
    plan.setRepere(TPlanModele::RepereQcq);
    // A setting that would put Xmin at or above Xmax is refused. Moving Xmin far to the left first
    // lets either value of xmax be accepted, and the final xmin is set last.
    plan.setXmin(-100);
    plan.setXmax(xmax);
    plan.setXmin(xmin);
    plan.setAxes(TPlanModele::AxeXY);
    plan.ComposerTampon();
    const QImage& t = plan.TamponLu();
    for (int y = 0; y < 300; ++y)
        QCOMPARE(t.pixel(0, y), Rouge.rgb());
    // No second axis stands at the right edge, even for -10..-2 where 0 lies on that side.
    QCOMPARE(t.pixel(399, 20), Marine.rgb());
    // Ticks above the axis (row 147) at the lattice columns only.
    QList<int> ticks;
    // The scan skips column 0, which is the axis itself, and stops before the last Fleche columns,
    // where the arrow head also paints red on row 147.
    for (int x = 1; x < 400 - plan.Fleche(); ++x) {
        if (t.pixel(x, 147) == Rouge.rgb())
            ticks << x;
    }
    QCOMPARE(ticks, colonnes);
    // Grid columns from the crossing: the first stands on the axis itself, under it.
    QCOMPARE(t.pixel(50, 149 - 20), Blanc.rgb());
}

// Graduations are asked for on x while only the y axis is shown, so neither ticks nor labels may
// appear. Red is then the column of 300 pixels plus two head diagonals of f pixels, 306 in all,
// and the second count shows that everything else is background.
void TestPlanRendu::axeSansSesGraduations()
{
    TQuorPlan plan;
    Centre400x300(plan);
    SansGrille(plan);
    plan.setAxes(TPlanModele::AxeY);
    plan.setAxesGradu(TPlanModele::GraduX);
    plan.ComposerTampon();
    const int f = plan.Fleche();
    QCOMPARE(Compter(plan.TamponLu(), Rouge), 300 + 2 * f);
    QCOMPARE(Compter(plan.TamponLu(), Marine), 400 * 300 - 300 - 2 * f);
}

// A zero or negative step cannot be walked along an axis, so composing the frame stores the
// automatic step in the model instead. PasGradu() must report that value afterwards.
void TestPlanRendu::pasNulRemplaceParLaPeinture()
{
    TPlanOuvert plan;
    Centre400x300(plan);
    plan.ForcerPasGradu(0);
    plan.ComposerTampon();
    QCOMPARE(plan.PasGradu(), plan.PasGraduAuto());
    // 20 pixels a unit: the automatic step is 2, so ticks stand 40 pixels apart.
    QCOMPARE(Pixel(plan, 240, 147), Rouge.rgb());
    QCOMPARE(Pixel(plan, 220, 147), Marine.rgb());
    plan.ForcerPasGradu(-3);
    plan.ComposerTampon();
    QCOMPARE(plan.PasGradu(), plan.PasGraduAuto());
}

void TestPlanRendu::pasMinusculeNeBloquePas()
{
    // Steps below a pixel, and one below the precision of the bounds: runs are bounded.
    for (const double pas : {1e-6, 1e-300}) {
        TPlanOuvert plan;
        Centre400x300(plan);
        plan.setRepere(TPlanModele::RepereQcq);
        plan.setXmax(1e6);
        plan.ForcerPasGradu(pas);
        for (const auto style : {TPlanModele::GrillePoint, TPlanModele::GrilleTrame}) {
            plan.setGrilleStyle(style);
            QElapsedTimer chrono;
            chrono.start();
            plan.ComposerTampon();
            // The limit is deliberately loose. It tells a bounded run from an endless one on a
            // slow machine and does not measure speed.
            QVERIFY(chrono.elapsed() < 20000);
        }
    }
}

// Records the painter's state in each of the two events. While the background is prepared the
// brush is solid in the background colour; at OnPaint the pen follows Crayon, the brush is empty
// and the font is the plane's.
void TestPlanRendu::etatFinalDuCanevas()
{
    TQuorPlan plan;
    Centre400x300(plan);
    plan.Crayon()->setCouleur(Fuchsia);
    plan.Crayon()->setLargeur(2);
    // The values are copied out of the handlers because the painter exists only during the paint,
    // and Canevas() is null again by the time they are compared.
    QPen stylo;
    QBrush pinceau;
    QBrush pinceauPrepare;
    QFont police;
    connect(&plan, &TQuorPlan::OnPerpareRepere, &plan, [&](TQuorPlan* sender) {
        // A failing QCOMPARE inside a lambda marks the test as failed but returns from the lambda
        // only, so the composition still runs to its end.
        QCOMPARE(sender, &plan);
        pinceauPrepare = sender->Canevas()->brush();
    });
    connect(&plan, &TQuorPlan::OnPaint, &plan, [&](TQuorPlan* sender) {
        QCOMPARE(sender, &plan);
        stylo = sender->Canevas()->pen();
        pinceau = sender->Canevas()->brush();
        police = sender->Canevas()->font();
    });
    plan.ComposerTampon();
    QCOMPARE(pinceauPrepare.style(), Qt::SolidPattern);
    QCOMPARE(pinceauPrepare.color(), Marine);
    QCOMPARE(stylo.color(), Fuchsia);
    QCOMPARE(stylo.width(), 2);
    QCOMPARE(pinceau.style(), Qt::NoBrush);
    QCOMPARE(police, fixedTestFont());
    QCOMPARE(plan.Canevas(), nullptr); // no painter outside a paint
}

void TestPlanRendu::peintreRenduApresLesEvenements()
{
    // The owner draws with the painter and leaves it moved, clipped and with another brush: the
    // grid, the axes and the world marks come out as ever.
    TQuorPlan plan;
    Montrer(plan, 393, 393);
    Carte(plan);
    connect(&plan, &TQuorPlan::OnPerpareRepere, &plan, [](TQuorPlan* sender) {
        QPainter* peintre = sender->Canevas();
        // Each of these would show if it leaked: the shift moves the grid by (7, 3), the clip
        // hides nearly everything, and the opacity changes the exact colours.
        peintre->setBrush(Qt::green);
        peintre->translate(7, 3);
        peintre->setClipRect(QRect(0, 0, 10, 10));
        peintre->setOpacity(0.5);
    });
    connect(&plan, &TQuorPlan::OnPaint, &plan, [](TQuorPlan* sender) {
        // Cercle has to come out hollow although a green brush has just been set on the painter,
        // which is why no green pixel may be found below.
        sender->Canevas()->setBrush(Qt::green);
        sender->Cercle(-3, -3, 0.2);
    });
    plan.ComposerTampon();
    QCOMPARE(Compter(plan.TamponLu(), QColor(Qt::green)), 0);
    // This dot is 60 pixels right of and above the origin, well outside the 10 x 10 clip, so it
    // appears only if the clip was undone.
    const QPoint p = VersPixel(plan, 2, 2);
    QCOMPARE(Pixel(plan, p.x(), p.y()), Rouge.rgb());
    const QPoint c = VersPixel(plan, -3, -3);
    // A radius of 0.2 at 30 pixels a unit is 6 pixels, so the ring passes 6 columns to the left of
    // the centre.
    QCOMPARE(Pixel(plan, c.x() - 6, c.y()), Fuchsia.rgb());
}

// The source part starts at (3, 3) and is as large as the plane, so the picture covers every
// background pixel, and the grid must still be drawn over it.
void TestPlanRendu::fondPoseSousLaGrille()
{
    TQuorPlan plan;
    Montrer(plan, 393, 393);
    Carte(plan);
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(QColor(0, 128, 0));
    connect(&plan, &TQuorPlan::OnPerpareRepere, &plan, [&](TQuorPlan* sender) {
        sender->PoserImage(image, QRect(3, 3, 393, 393), QPoint(0, 0));
    });
    plan.ComposerTampon();
    QCOMPARE(Compter(plan.TamponLu(), Marine), 0);
    const QPoint p = VersPixel(plan, 1, 1);
    QCOMPARE(Pixel(plan, p.x(), p.y()), Rouge.rgb()); // a dot over the picture
    QCOMPARE(Pixel(plan, p.x() + 3, p.y() + 3), QColor(0, 128, 0).rgb());
}

void TestPlanRendu::fondPoseIdentiqueAuRemplissage()
{
    // Parts of pictures laid by the owner, opaque and translucent: the result is that of a fill
    // followed by plain copies.
    QImage opaque(120, 90, QImage::Format_RGB32);
    QImage translucide(60, 60, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < opaque.height(); ++y) {
        // Red follows the column and green the row, so no two pixels of the picture are alike and
        // an error of a single pixel in source or target shows in the comparison.
        for (int x = 0; x < opaque.width(); ++x)
            opaque.setPixel(x, y, qRgb(x * 2, y * 2, 77));
    }
    translucide.fill(QColor(255, 255, 0, 128));
    TQuorPlan plan;
    Centre400x300(plan);
    SansGrille(plan);
    plan.setAxes(TPlanModele::AxeRien);
    connect(&plan, &TQuorPlan::OnPerpareRepere, &plan, [&](TQuorPlan* sender) {
        // This part hangs over the left and bottom edges: it starts at column -30, and 250 + 80
        // passes row 300. The next picture hangs over the right edge.
        sender->PoserImage(opaque, QRect(10, 5, 100, 80), QPoint(-30, 250));
        sender->PoserImage(opaque, opaque.rect(), QPoint(300, 0));
        // Rows 40 to 89 of this copy lie over the opaque picture and rows 90 to 99 over the plain
        // background, so blending is tested on both.
        sender->PoserImage(translucide, translucide.rect(), QPoint(320, 40));
    });
    plan.ComposerTampon();

    QImage attendu(400, 300, QImage::Format_ARGB32_Premultiplied);
    attendu.fill(Marine);
    QPainter p(&attendu);
    // Opaque copies replace what is under them, whereas the translucent one has to be blended,
    // hence the change of mode before the last drawImage.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(-30, 250), opaque, QRect(10, 5, 100, 80));
    p.drawImage(QPoint(300, 0), opaque);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(QPoint(320, 40), translucide);
    p.end();
    QCOMPARE(plan.TamponLu(), attendu);
}

void TestPlanRendu::plusieursCopiesIdentiquesAuRemplissage_data()
{
    QTest::addColumn<QSize>("taille");
    QTest::addColumn<int>("format");
    QTest::addColumn<TCopies>("copies");
    const QRect entiere(0, 0, 120, 90);
    // Builds nine whole pictures edge to edge around a middle one whose top-left corner is given.
    // For (140, 100) they cover columns 20 to 379 and rows 10 to 279, leaving strips on all four
    // sides.
    const auto tuiles = [&entiere](QPoint centre) {
        TCopies copies;
        for (int i = -1; i <= 1; ++i) {
            for (int j = -1; j <= 1; ++j)
                copies.push_back({entiere, centre + QPoint(i * 120, j * 90)});
        }
        return copies;
    };
    QTest::newRow("3x3 tiles, strips left uncovered")
        << QSize(400, 300) << int(QImage::Format_RGB32) << tuiles(QPoint(140, 100));
    // Tiles from column -30 to 329 and row -35 to 234 hide the whole 300 x 200 plane, so no
    // background colour should be left.
    QTest::newRow("3x3 tiles covering the plane")
        << QSize(300, 200) << int(QImage::Format_RGB32) << tuiles(QPoint(90, 55));
    // The second copy falls entirely inside the first, so the result depends on the order in which
    // they are laid.
    QTest::newRow("overlapping, the later on top")
        << QSize(400, 300) << int(QImage::Format_RGB32)
        << TCopies{{entiere, QPoint(50, 40)}, {QRect(20, 10, 60, 50), QPoint(100, 60)}};
    // Four edge cases in one list: a source reaching outside the picture, a target cut by the
    // plane's edges, a target wholly outside, and an empty source that must draw nothing.
    QTest::newRow("sources and targets partly outside")
        << QSize(400, 300) << int(QImage::Format_RGB32)
        << TCopies{{QRect(-10, 50, 100, 100), QPoint(-30, 250)},
                   {entiere, QPoint(350, -40)},
                   {entiere, QPoint(500, 500)},
                   {QRect(), QPoint(10, 10)}};
    QTest::newRow("no copy") << QSize(400, 300) << int(QImage::Format_RGB32) << TCopies{};
    QTest::newRow("translucent picture")
        << QSize(400, 300) << int(QImage::Format_ARGB32_Premultiplied) << tuiles(QPoint(140, 100));
}

void TestPlanRendu::plusieursCopiesIdentiquesAuRemplissage()
{
    // Several copies laid at once give the picture of a fill followed by the copies in turn.
    QFETCH(QSize, taille);
    QFETCH(int, format);
    QFETCH(TCopies, copies);
    QImage image(120, 90, QImage::Format(format));
    for (int y = 0; y < image.height(); ++y) {
        // Every pixel has its own colour, as misplaced copies must show. The second format gets
        // alpha 128, so overlaid pixels mix with the background.
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y,
                           qRgba(x * 2, y * 2, 77, format == QImage::Format_RGB32 ? 255 : 128));
    }
    TQuorPlan plan;
    Montrer(plan, taille.width(), taille.height());
    SansGrille(plan);
    plan.setAxes(TPlanModele::AxeRien);
    connect(&plan, &TQuorPlan::OnPerpareRepere, &plan,
            [&](TQuorPlan* sender) { sender->PoserImages(image, copies); });
    // Whatever the buffer held before must be covered.
    plan.Tampon().fill(Qt::green);
    plan.ComposerTampon();

    QImage attendu(taille, QImage::Format_ARGB32_Premultiplied);
    attendu.fill(Marine);
    QPainter p(&attendu);
    p.setCompositionMode(image.hasAlphaChannel() ? QPainter::CompositionMode_SourceOver
                                                 : QPainter::CompositionMode_Source);
    // The source is cut to the picture and the target moves by the same amount. For source (-10,
    // 50, 100, 100) the part left is (0, 50, 90, 40), so the target (-30, 250) becomes (-20, 250).
    for (const TCopieImage& copie : copies) {
        // A null source rectangle would mean the whole picture to the painter.
        const QRect source = copie.source.intersected(image.rect());
        if (!source.isEmpty())
            p.drawImage(copie.cible + (source.topLeft() - copie.source.topLeft()), image, source);
    }
    p.end();
    QCOMPARE(plan.TamponLu(), attendu);
}

// Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A zero radius still leaves a
// mark of one pixel.
void TestPlanRendu::cercle_data()
{
    QTest::addColumn<double>("rayon");
    QTest::addColumn<int>("ri");
    // 30 pixels a unit on the map.
    QTest::newRow("0.2 -> 6") << 0.2 << 6;
    QTest::newRow("2.5 px -> 2") << 2.5 / 30 << 2;
    QTest::newRow("3.5 px -> 4") << 3.5 / 30 << 4;
    QTest::newRow("0 -> one pixel") << 0.0 << 0;
}

// The painted pixels must fill a square of side 2 * ri + 1 around the centre's pixel: 13 for a
// radius of 6, and 1 for a radius of 0. The odd side is what keeps the circle centred on a pixel.
void TestPlanRendu::cercle()
{
    QFETCH(double, rayon);
    QFETCH(int, ri);
    TQuorPlan plan;
    CarteNue(plan);
    connect(&plan, &TQuorPlan::OnPaint, &plan,
            [&](TQuorPlan* sender) { sender->Cercle(2.5, -1, rayon); });
    plan.ComposerTampon();
    const QPoint c = VersPixel(plan, 2.5, -1);
    QCOMPARE(Etendue(plan.TamponLu(), Fuchsia),
             QRect(c.x() - ri, c.y() - ri, 2 * ri + 1, 2 * ri + 1));
    if (ri > 1)
        QCOMPARE(Pixel(plan, c.x(), c.y()), Marine.rgb()); // hollow during OnPaint
}

// An odd width is shared equally about the radius, so 3 covers 5 to 7. An even width puts its
// extra pixel on the outer side, so 4 covers 5 to 8.
void TestPlanRendu::cercleEpaisCentre_data()
{
    QTest::addColumn<int>("largeur");
    QTest::addColumn<int>("dedans");
    QTest::addColumn<int>("dehors");
    // Radius 6 pixels: the ring covers these distances from the centre on every side.
    QTest::newRow("2: the extra pixel outside") << 2 << 6 << 7;
    QTest::newRow("3") << 3 << 5 << 7;
    QTest::newRow("4") << 4 << 5 << 8;
}

void TestPlanRendu::cercleEpaisCentre()
{
    QFETCH(int, largeur);
    QFETCH(int, dedans);
    QFETCH(int, dehors);
    TQuorPlan plan;
    CarteNue(plan);
    plan.Crayon()->setLargeur(largeur);
    connect(&plan, &TQuorPlan::OnPaint, &plan,
            [&](TQuorPlan* sender) { sender->Cercle(2.5, -1, 0.2); });
    plan.ComposerTampon();
    const QPoint c = VersPixel(plan, 2.5, -1);
    for (const QPoint sens : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
        // The scan starts one pixel inside the ring and ends one pixel outside it, so both edges
        // are checked. For width 4 it visits 4 to 9 and expects ink on 5 to 8.
        for (int d = dedans - 1; d <= dehors + 1; ++d) {
            const bool encre = d >= dedans && d <= dehors;
            QCOMPARE(Pixel(plan, c.x() + d * sens.x(), c.y() + d * sens.y()) == Fuchsia.rgb(),
                     encre);
        }
    }
    // Centred on the point: the same pixels mirrored left to right and top to bottom.
    const QImage& t = plan.TamponLu();
    // Ten pixels reach past the widest ring, whose outer edge is at 8. The second comparison swaps
    // the roles of the two offsets, which turns the left-right test into a top-bottom one.
    for (int dy = -10; dy <= 10; ++dy) {
        for (int dx = 0; dx <= 10; ++dx) {
            QCOMPARE(t.pixel(c.x() + dx, c.y() + dy), t.pixel(c.x() - dx, c.y() + dy));
            QCOMPARE(t.pixel(c.x() + dy, c.y() + dx), t.pixel(c.x() + dy, c.y() - dx));
        }
    }
}

// During OnPerpareRepere the painter holds the solid background brush, so a circle drawn then is a
// filled disc that hides the picture, unlike the hollow one of OnPaint. Its centre lies 15 pixels
// from the nearest dots in each direction, and the radius of 6 does not reach them.
void TestPlanRendu::cercleRempliSousLeRepere()
{
    TQuorPlan plan;
    Montrer(plan, 393, 393);
    Carte(plan);
    QImage image(393, 393, QImage::Format_RGB32);
    image.fill(QColor(0, 128, 0));
    connect(&plan, &TQuorPlan::OnPerpareRepere, &plan, [&](TQuorPlan* sender) {
        sender->PoserImage(image, image.rect(), QPoint(0, 0));
        sender->Cercle(2.5, -2.5, 0.2);
    });
    plan.ComposerTampon();
    const QPoint c = VersPixel(plan, 2.5, -2.5);
    QCOMPARE(Pixel(plan, c.x(), c.y()), Marine.rgb());
    QCOMPARE(Pixel(plan, c.x() + 3, c.y()), Marine.rgb());
    QCOMPARE(Pixel(plan, c.x() - 6, c.y()), Fuchsia.rgb());
}

// Radii that do not convert to a pixel count as they stand: 1e12 units would be 3e13 pixels,
// beyond an int. The pixel checked belongs to the ring of radius -0.2, which is drawn 6 pixels
// from the origin like +0.2.
void TestPlanRendu::cercleGeantBorne()
{
    TQuorPlan plan;
    Montrer(plan, 393, 393);
    Carte(plan);
    connect(&plan, &TQuorPlan::OnPaint, &plan, [&](TQuorPlan* sender) {
        sender->Cercle(0, 0, 1e12);
        sender->Cercle(0, 0, -0.2);
        sender->Cercle(0, 0, std::numeric_limits<double>::quiet_NaN());
    });
    plan.ComposerTampon();
    // The 64000-pixel circle passes far outside; the others are drawn around the origin.
    QCOMPARE(Pixel(plan, 196 - 6, 195), Fuchsia.rgb());
}

// TracerVers draws from the current position and leaves it at the end point, so the second call
// continues from (1, 1). DeplacerVers moves without drawing.
void TestPlanRendu::traitsEnCoordonneesMonde()
{
    TQuorPlan plan;
    CarteNue(plan);
    connect(&plan, &TQuorPlan::OnPaint, &plan, [&](TQuorPlan* sender) {
        sender->DeplacerVers(-1, 1);
        sender->TracerVers(1, 1);
        sender->TracerVers(1, -1);
        sender->DeplacerVers(3, 3);
        // A line of no length still paints its single pixel, which accounts for the last + 1 in
        // the count: 60 + 60 + 1 + 1 = 122.
        sender->TracerVers(3, 3);
    });
    plan.ComposerTampon();
    const QPoint a = VersPixel(plan, -1, 1);
    const QPoint b = VersPixel(plan, 1, 1);
    const QPoint c = VersPixel(plan, 1, -1);
    const QPoint d = VersPixel(plan, 3, 3);
    QCOMPARE(Etendue(plan.TamponLu(), Fuchsia), QRect(a, c) | QRect(d, d));
    // Both segments and their end pixels, nothing else.
    QCOMPARE(Compter(plan.TamponLu(), Fuchsia), (b.x() - a.x()) + (c.y() - b.y()) + 1 + 1);
    QCOMPARE(Pixel(plan, c.x(), c.y()), Fuchsia.rgb());
    QCOMPARE(Pixel(plan, d.x(), d.y()), Fuchsia.rgb());
    // The pen position is kept in pixels, so it is compared with the converted point and not with
    // the world coordinates (3, 3).
    QCOMPARE(QPoint(plan.PosCrayonX(), plan.PosCrayonY()), d);
}

void TestPlanRendu::traitsLargesDansLesQuatreSens_data()
{
    QTest::addColumn<QPointF>("depart");
    QTest::addColumn<QPointF>("arrivee");
    QTest::newRow("right") << QPointF(-1, 0) << QPointF(1, 0);
    QTest::newRow("left") << QPointF(1, 0) << QPointF(-1, 0);
    QTest::newRow("down") << QPointF(0, 1) << QPointF(0, -1);
    QTest::newRow("up") << QPointF(0, -1) << QPointF(0, 1);
}

// A line of width 3 over 60 pixels paints 3 * 60 pixels up to, but not including, the end column
// or row, then the end pixel alone: 181 in all. The four rows check that this does not depend on
// the direction.
void TestPlanRendu::traitsLargesDansLesQuatreSens()
{
    QFETCH(QPointF, depart);
    QFETCH(QPointF, arrivee);
    TQuorPlan plan;
    CarteNue(plan);
    plan.Crayon()->setLargeur(3);
    connect(&plan, &TQuorPlan::OnPaint, &plan, [&](TQuorPlan* sender) {
        sender->DeplacerVers(depart.x(), depart.y());
        sender->TracerVers(arrivee.x(), arrivee.y());
    });
    plan.ComposerTampon();
    const QPoint a = VersPixel(plan, depart.x(), depart.y());
    const QPoint b = VersPixel(plan, arrivee.x(), arrivee.y());
    // Both points are 2 units apart, hence 60 pixels, so this is one pixel along the line: (1, 0)
    // to the right, (0, -1) upwards. Swapping its coordinates gives the step across the line.
    const QPoint pas = (b - a) / 60; // 30 pixels a unit
    const QPoint travers(pas.y(), pas.x());
    // The whole width at the start, the end pixel alone at the end, nothing past it.
    for (const int k : {-1, 0, 1})
        QCOMPARE(Pixel(plan, a.x() + k * travers.x(), a.y() + k * travers.y()), Fuchsia.rgb());
    QCOMPARE(Pixel(plan, a.x() - pas.x(), a.y() - pas.y()), Marine.rgb());
    QCOMPARE(Pixel(plan, b.x(), b.y()), Fuchsia.rgb());
    QCOMPARE(Pixel(plan, b.x() + travers.x(), b.y() + travers.y()), Marine.rgb());
    QCOMPARE(Pixel(plan, b.x() + pas.x(), b.y() + pas.y()), Marine.rgb());
    QCOMPARE(Compter(plan.TamponLu(), Fuchsia), 60 * 3 + 1);
}

// The start (50, 49) is the centre that the same rule gives for a 100 x 100 plane: 50 and 50 - 1.
// The end is 200 + 7.5 * 20 = 350 and 149 - 5 * 20 = 49, so the line is level and its extent is a
// single row.
void TestPlanRendu::premierTraitDepuisLaCreation()
{
    TQuorPlan plan;
    Centre400x300(plan);
    SansGrille(plan);
    plan.setAxes(TPlanModele::AxeRien);
    plan.Crayon()->setCouleur(Fuchsia);
    connect(&plan, &TQuorPlan::OnPaint, &plan,
            [&](TQuorPlan* sender) { sender->TracerVers(7.5, 5); });
    plan.ComposerTampon();
    // From the origin's pixel under the creation frame, (50, 49), to (350, 49).
    QCOMPARE(Etendue(plan.TamponLu(), Fuchsia), QRect(QPoint(50, 49), QPoint(350, 49)));
    // The position stays in pixels across paints and frames.
    plan.setPixelsPourX(40);
    // The first handler stays connected and runs before this one. At the new scale it draws from
    // the kept pixel (350, 49) towards column 200 + 7.5 * 40 = 500, so that pixel is painted only
    // if the position was not converted again.
    connect(&plan, &TQuorPlan::OnPaint, &plan,
            [&](TQuorPlan* sender) { sender->TracerVers(0, 0); });
    plan.ComposerTampon();
    QCOMPARE(Pixel(plan, 350, 49), Fuchsia.rgb());
}

void TestPlanRendu::crayonChangeEnPeignant()
{
    TQuorPlan plan;
    CarteNue(plan);
    // Pending repaints are let through before the handler is connected, as they would otherwise be
    // counted in peintures.
    QTest::qWait(20); // the repaints the settings asked for
    int peintures = 0;
    connect(&plan, &TQuorPlan::OnPaint, &plan, [&](TQuorPlan* sender) {
        ++peintures;
        sender->Crayon()->setCouleur(Fuchsia);
        sender->Crayon()->setLargeur(2);
        sender->Cercle(0, 0, 0.2);
        sender->Crayon()->setLargeur(1);
        sender->Crayon()->setCouleur(Blanc);
        sender->Cercle(0, 0, 0.2);
        // The pen ends as it began, with this colour and width 1, so that a further paint would
        // start from the same state.
        sender->Crayon()->setCouleur(Fuchsia);
    });
    plan.ComposerTampon();
    QTest::qWait(50);
    // Changing Crayon outside a paint asks for a repaint. Done inside OnPaint it must not, or each
    // paint would call for the next one; the wait above gives such a request time to show.
    QCOMPARE(peintures, 1);
    const QPoint c = VersPixel(plan, 0, 0);
    QCOMPARE(Pixel(plan, c.x() - 6, c.y()), Blanc.rgb());
    // The white ring of width 1 covers only part of the ring of width 2 beneath it, so a
    // neighbouring pixel must still show the first colour. Either side is accepted here, since the
    // exact place is the subject of cercleEpaisCentre.
    QVERIFY(Pixel(plan, c.x() - 7, c.y()) == Fuchsia.rgb() ||
            Pixel(plan, c.x() - 5, c.y()) == Fuchsia.rgb());
}

// A mark made outside a paint goes into the buffer, as the first count shows. The grab composes
// the frame again, starting with the background, and so wipes it out: lasting marks belong in
// OnPaint.
void TestPlanRendu::marqueHorsPeintureInvisible()
{
    TQuorPlan plan;
    Centre400x300(plan);
    SansGrille(plan);
    plan.setAxes(TPlanModele::AxeRien);
    plan.Crayon()->setCouleur(Fuchsia);
    plan.DeplacerVers(-5, 0);
    plan.TracerVers(5, 0);
    QVERIFY(Compter(plan.TamponLu(), Fuchsia) > 0);
    const QImage ecran = plan.grab().toImage();
    QCOMPARE(Compter(ecran, Fuchsia), 0);
}

// Paints a typical map and saves what the window shows as a PNG for viewing. Only the saving and
// the size are checked.
void TestPlanRendu::enregistrerLaCarte()
{
    TQuorPlan plan;
    Montrer(plan, 393, 393);
    Carte(plan);
    connect(&plan, &TQuorPlan::OnPaint, &plan, [&](TQuorPlan* sender) {
        // The handler sets width and colour itself at each stage because the pen keeps its
        // settings from one paint to the next. The white ring goes over the wider one, and the two
        // lines form a cross 18 pixels wide around (-3, 2).
        sender->Crayon()->setLargeur(2);
        sender->Cercle(2.5, -1.5, 0.2);
        sender->Crayon()->setLargeur(1);
        sender->Crayon()->setCouleur(Blanc);
        sender->Cercle(2.5, -1.5, 0.2);
        sender->Crayon()->setCouleur(Fuchsia);
        sender->DeplacerVers(-3.3, 2);
        sender->TracerVers(-2.7, 2);
        sender->DeplacerVers(-3, 1.7);
        sender->TracerVers(-3, 2.3);
    });
    const QImage ecran = plan.grab().toImage();
    const QString chemin = QDir(QStringLiteral(CARTILO_PLANE_PNG_DIR)).filePath("carte.png");
    // The directory comes from the build and is not created here. If it is missing, save() returns
    // false and the message gives the full path.
    QVERIFY2(ecran.save(chemin), qPrintable(chemin));
    QCOMPARE(ecran.size(), QSize(393, 393));
}

// Widgets need an application object, which this macro creates before running the slots. The
// included moc file supplies the meta-object code for a Q_OBJECT class defined in a .cpp file.
QTEST_MAIN(TestPlanRendu)
#include "tst_plane_render.moc"
