// SPDX-License-Identifier: GPL-3.0-or-later
// The plane on a screen of another device pixel ratio (QT_SCALE_FACTOR, 2 unless set: CTest runs
// it at 1.25, 1.5 and 2, the ratios of school laptops and of high-density screens). The buffer has
// the screen's pixels, and every rule keeps to the widget's own pixels: each widget pixel is a
// block of device pixels (edges at multiples of the ratio, rounded half up), in one colour, the
// colour it has at ratio 1.
#include "PlanFixture.h"
#include "TestFont.h"

#include <QApplication>
#include <QtTest>
#include <cmath>
#include <plane/widget/Canevas.h>
#include <plane/widget/PlanRendu.h>
#include <plane/widget/QuorPlan.h>
#include <vector>

using namespace PlanTest;

namespace {

qreal RatioDemande()
{
    return qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
}

// The first device column (or row) of widget column (or row) v: edges at v * ratio, rounded
// half up, as the platform fills a rectangle.
int Premier(int v, qreal ratio)
{
    return int(std::floor(v * ratio + 0.5));
}

QRect Bloc(QPoint p, qreal ratio)
{
    const QPoint debut(Premier(p.x(), ratio), Premier(p.y(), ratio));
    const QPoint fin(Premier(p.x() + 1, ratio) - 1, Premier(p.y() + 1, ratio) - 1);
    return QRect(debut, fin);
}

// The colour of a widget pixel; fails the test when its device pixels differ.
QRgb CouleurBloc(const QImage& tampon, QPoint p)
{
    const QRect bloc = Bloc(p, tampon.devicePixelRatio());
    const QRgb couleur = tampon.pixel(bloc.topLeft());
    for (int y = bloc.top(); y <= bloc.bottom(); ++y) {
        for (int x = bloc.left(); x <= bloc.right(); ++x) {
            if (tampon.pixel(x, y) != couleur) {
                qWarning("widget pixel (%d, %d): device pixel (%d, %d) is %08x, not %08x", p.x(),
                         p.y(), x, y, tampon.pixel(x, y), couleur);
                return 0;
            }
        }
    }
    return couleur;
}

// The buffer brought back to widget pixels, block by block.
QImage EnPixelsDuWidget(const QImage& tampon)
{
    const QSize taille = tampon.deviceIndependentSize().toSize();
    QImage image(taille, QImage::Format_RGB32);
    for (int y = 0; y < taille.height(); ++y) {
        for (int x = 0; x < taille.width(); ++x)
            image.setPixel(x, y, CouleurBloc(tampon, QPoint(x, y)));
    }
    return image;
}

// A mark of the owner, drawn in OnPaint.
struct TMarque
{
    enum TGenre
    {
        Cercle,
        Deplacer,
        Tracer
    } genre;
    double x;
    double y;
    double rayon;
    int largeur;
};

// The owner's straight marks: the exercise's thick cross, a thin cross, a polyline and a dot.
const std::vector<TMarque> Traits = {
    {TMarque::Deplacer, 2.2, -1.5, 0, 2}, {TMarque::Tracer, 2.85, -1.5, 0, 2},
    {TMarque::Deplacer, 2.5, -1.8, 0, 2}, {TMarque::Tracer, 2.5, -1.15, 0, 2},
    {TMarque::Deplacer, -3.3, 2, 0, 1},   {TMarque::Tracer, -2.7, 2, 0, 1},
    {TMarque::Deplacer, -3, 1.7, 0, 1},   {TMarque::Tracer, -3, 2.3, 0, 1},
    {TMarque::Deplacer, -6, -4, 0, 1},    {TMarque::Tracer, -2, -3, 0, 1},
    {TMarque::Tracer, -2, -6, 0, 1},      {TMarque::Deplacer, 7, 5, 0, 1},
    {TMarque::Tracer, 7, 5, 0, 1},
};

template <typename Cercle, typename Deplacer, typename Tracer>
void DessinerMarques(const std::vector<TMarque>& marques, TCrayon& crayon, Cercle cercle,
                     Deplacer deplacer, Tracer tracer)
{
    crayon.setCouleur(Fuchsia);
    for (const TMarque& m : marques) {
        crayon.setLargeur(m.largeur);
        if (m.genre == TMarque::Cercle)
            cercle(m.x, m.y, m.rayon);
        else if (m.genre == TMarque::Deplacer)
            deplacer(m.x, m.y);
        else
            tracer(m.x, m.y);
    }
}

// The same picture at ratio 1, by the same render routine, on a plain image.
QImage ImageAuRatio1(const TQuorPlan& plan, const QImage& fond, const std::vector<TMarque>& marques)
{
    TPlanModele modele = plan.ModeleLu();
    QImage image(plan.size(), QImage::Format_ARGB32_Premultiplied);
    TCanevas canevas(image);
    TRenduPlan rendu(modele, canevas);
    TCrayon crayon;
    const TApparencePlan apparence{plan.Color(),         plan.font(),    Qt::black,
                                   plan.GrilleCouleur(), *plan.Crayon(), *plan.CrayonAxes()};
    canevas.Commencer();
    rendu.PreparerFond(apparence, plan.rect());
    canevas.CopierImage(fond, fond.rect(), QPoint(10, 20));
    rendu.DessinerRepere(apparence);
    DessinerMarques(
        marques, crayon, [&](double x, double y, double r) { rendu.Cercle(crayon, x, y, r); },
        [&](double x, double y) { rendu.DeplacerVers(x, y); },
        [&](double x, double y) { rendu.TracerVers(crayon, x, y); });
    canevas.Terminer();
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestPlanHautesDensites : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void tamponAuxPixelsDeLEcran();
    void reglesEnPixelsDuWidget();
    void fondEtMarques();
    void memeImageQuAuRatio1_data();
    void memeImageQuAuRatio1();
    void cerclesDansLeursPixels_data();
    void cerclesDansLeursPixels();
    void pointeurDansSonPixel();
};

void TestPlanHautesDensites::initTestCase()
{
    useFixedTestFont();
    TQuorPlan plan;
    plan.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plan));
    if (plan.devicePixelRatioF() != RatioDemande())
        QSKIP(qPrintable(
            QStringLiteral("the platform gives no device pixel ratio of %1").arg(RatioDemande())));
}

void TestPlanHautesDensites::tamponAuxPixelsDeLEcran()
{
    TQuorPlan plan;
    Montrer(plan, 400, 300);
    plan.ComposerTampon();
    const qreal ratio = RatioDemande();
    QCOMPARE(plan.TamponLu().size(), QSize(qRound(400 * ratio), qRound(300 * ratio)));
    QCOMPARE(plan.TamponLu().devicePixelRatio(), ratio);
    QCOMPARE(plan.RectTampon(), QRect(0, 0, 400, 300));
    // The model keeps to widget pixels.
    QCOMPARE(plan.Xmin(), -10.0);
    QCOMPARE(VersPixel(plan, 0, 0), QPoint(200, 149));
    const QImage ecran = plan.grab().toImage();
    QCOMPARE(ecran.size(), plan.TamponLu().size());
    QCOMPARE(ecran.convertToFormat(QImage::Format_RGB32),
             plan.TamponLu().convertToFormat(QImage::Format_RGB32));
}

void TestPlanHautesDensites::reglesEnPixelsDuWidget()
{
    TQuorPlan plan;
    Montrer(plan, 400, 300);
    plan.setCrayonAxesCouleur(Rouge);
    plan.setGrilleCouleur(Blanc);
    plan.setAxesGradu(TPlanModele::GraduRien);
    plan.ComposerTampon();
    const QImage& t = plan.TamponLu();
    // Each axis runs from its start pixel at the edge, the row above the origin's.
    for (const QPoint& p : {QPoint(0, 149), QPoint(399, 149), QPoint(200, 0), QPoint(200, 299)})
        QCOMPARE(CouleurBloc(t, p), Rouge.rgb());
    QCOMPARE(CouleurBloc(t, QPoint(110, 148)), Marine.rgb());
    QCOMPARE(CouleurBloc(t, QPoint(110, 150)), Marine.rgb());
    // A grid dot is one widget pixel.
    const QPoint point = VersPixel(plan, 1, 1);
    QCOMPARE(CouleurBloc(t, point), Blanc.rgb());
    QCOMPARE(CouleurBloc(t, point + QPoint(1, 0)), Marine.rgb());
    QCOMPARE(CouleurBloc(t, point + QPoint(0, 1)), Marine.rgb());
}

void TestPlanHautesDensites::fondEtMarques()
{
    TQuorPlan plan;
    Montrer(plan, 400, 300);
    plan.setGrilleStyle(TPlanModele::GrilleRien);
    plan.setAxes(TPlanModele::AxeRien);
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(QColor(0, 128, 0));
    connect(&plan, &TQuorPlan::OnPerpareRepere, &plan,
            [&](TQuorPlan* sender) { sender->PoserImage(image, image.rect(), QPoint(10, 20)); });
    connect(&plan, &TQuorPlan::OnPaint, &plan, [&](TQuorPlan* sender) {
        sender->Crayon()->setCouleur(Fuchsia);
        sender->DeplacerVers(-5, -5);
        sender->TracerVers(-5, -5);
    });
    plan.ComposerTampon();
    const QImage& t = plan.TamponLu();
    // One picture pixel covers one widget pixel.
    QCOMPARE(CouleurBloc(t, QPoint(10, 20)), QColor(0, 128, 0).rgb());
    QCOMPARE(CouleurBloc(t, QPoint(109, 69)), QColor(0, 128, 0).rgb());
    QCOMPARE(CouleurBloc(t, QPoint(110, 70)), Marine.rgb());
    QCOMPARE(CouleurBloc(t, QPoint(9, 19)), Marine.rgb());
    QCOMPARE(CouleurBloc(t, VersPixel(plan, -5, -5)), Fuchsia.rgb());
}

void TestPlanHautesDensites::memeImageQuAuRatio1_data()
{
    QTest::addColumn<int>("grille");
    QTest::newRow("dots") << int(TPlanModele::GrillePoint);
    QTest::newRow("lines") << int(TPlanModele::GrilleTrame);
}

void TestPlanHautesDensites::memeImageQuAuRatio1()
{
    // Backdrop, grid, axes with their arrows and ticks, and the owner's crosses and lines: the
    // picture at this ratio, brought back to widget pixels, is the picture at ratio 1 pixel for
    // pixel. Labels and rings are drawn at the screen's resolution (cerclesDansLeursPixels).
    QFETCH(int, grille);
    TQuorPlan plan;
    Montrer(plan, 393, 393);
    Carte(plan);
    plan.setGrilleStyle(TPlanModele::TOptionGrille(grille));
    plan.setAxesGradu(TPlanModele::GraduRien);
    QImage fond(100, 80, QImage::Format_RGB32);
    for (int y = 0; y < fond.height(); ++y) {
        for (int x = 0; x < fond.width(); ++x)
            fond.setPixel(x, y, qRgb(x * 2, y * 3, 60));
    }
    const QImage attendue = ImageAuRatio1(plan, fond, Traits);
    connect(&plan, &TQuorPlan::OnPerpareRepere, &plan,
            [&](TQuorPlan* sender) { sender->PoserImage(fond, fond.rect(), QPoint(10, 20)); });
    connect(&plan, &TQuorPlan::OnPaint, &plan, [&](TQuorPlan* sender) {
        DessinerMarques(
            Traits, *sender->Crayon(),
            [&](double x, double y, double r) { sender->Cercle(x, y, r); },
            [&](double x, double y) { sender->DeplacerVers(x, y); },
            [&](double x, double y) { sender->TracerVers(x, y); });
    });
    plan.ComposerTampon();
    const QImage obtenue = EnPixelsDuWidget(plan.TamponLu());
    for (int y = 0; y < attendue.height(); ++y) {
        for (int x = 0; x < attendue.width(); ++x) {
            if (obtenue.pixel(x, y) != attendue.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("widget pixel (%1, %2) is %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(obtenue.pixel(x, y), 8, 16, QLatin1Char('0'))
                                     .arg(attendue.pixel(x, y), 8, 16, QLatin1Char('0'))));
        }
    }
}

void TestPlanHautesDensites::cerclesDansLeursPixels_data()
{
    QTest::addColumn<double>("rayon");
    QTest::addColumn<int>("largeur");
    QTest::newRow("thin ring of the target") << 0.2 << 1;
    QTest::newRow("thick ring of the target") << 0.2 << 2;
    QTest::newRow("half pixel radius") << 0.25 << 1;
    QTest::newRow("one pixel") << 0.0 << 1;
}

void TestPlanHautesDensites::cerclesDansLeursPixels()
{
    // A ring is drawn at the screen's resolution over the widget pixels it covers at ratio 1.
    QFETCH(double, rayon);
    QFETCH(int, largeur);
    TQuorPlan plan;
    CarteNue(plan);
    const std::vector<TMarque> cercle = {{TMarque::Cercle, 2.5, -1.5, rayon, largeur}};
    const QRect attendue = Etendue(ImageAuRatio1(plan, QImage(), cercle), Fuchsia);
    QVERIFY(!attendue.isEmpty());
    connect(&plan, &TQuorPlan::OnPaint, &plan, [&](TQuorPlan* sender) {
        DessinerMarques(
            cercle, *sender->Crayon(),
            [&](double x, double y, double r) { sender->Cercle(x, y, r); },
            [&](double x, double y) { sender->DeplacerVers(x, y); },
            [&](double x, double y) { sender->TracerVers(x, y); });
    });
    plan.ComposerTampon();
    // Within the edge pixels' blocks and reaching into each of them: a block at a fractional
    // ratio is one or two device pixels, of which a curve may take one.
    const qreal ratio = plan.TamponLu().devicePixelRatio();
    const QRect haut = Bloc(attendue.topLeft(), ratio);
    const QRect bas = Bloc(attendue.bottomRight(), ratio);
    const QRect obtenue = Etendue(plan.TamponLu(), Fuchsia);
    QVERIFY2((haut | bas).contains(obtenue), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                            .arg(obtenue.x())
                                                            .arg(obtenue.y())
                                                            .arg(obtenue.width())
                                                            .arg(obtenue.height())));
    QVERIFY(obtenue.left() <= haut.right() && obtenue.top() <= haut.bottom());
    QVERIFY(obtenue.right() >= bas.left() && obtenue.bottom() >= bas.top());
}

// A pointer on any device pixel of a widget pixel reports that widget pixel: the platform gives
// the device pixel divided by the ratio, and clicks are judged by the pixel they land on.
void TestPlanHautesDensites::pointeurDansSonPixel()
{
    TQuorPlan plan;
    Montrer(plan, 400, 300);
    const qreal ratio = plan.devicePixelRatioF();
    QPoint relache(-1, -1);
    connect(&plan, &TQuorPlan::OnMouseUp, &plan,
            [&](TQuorPlan*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
                relache = {x, y};
            });
    const auto relacher = [&](QPointF position) {
        QMouseEvent evenement(QEvent::MouseButtonRelease, position, plan.mapToGlobal(position),
                              Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&plan, &evenement);
        return relache;
    };
    const int colonnes = plan.TamponLu().width();
    for (int appareil = 0; appareil < colonnes; ++appareil) {
        const QPoint pixel = relacher(QPointF(appareil / ratio, appareil / ratio));
        if (!Bloc(pixel, ratio).contains(appareil, appareil))
            QFAIL(qPrintable(QStringLiteral("device pixel %1 reported in widget pixel %2, whose "
                                            "device pixels start at %3")
                                 .arg(appareil)
                                 .arg(pixel.x())
                                 .arg(Premier(pixel.x(), ratio))));
    }
    // A position in widget pixels, as tests and the keyboard give it, stays that pixel.
    for (const QPoint& pixel : {QPoint(0, 0), QPoint(213, 149), QPoint(399, 299)})
        QCOMPARE(relacher(pixel), pixel);
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    TestPlanHautesDensites test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_plane_hidpi.moc"
