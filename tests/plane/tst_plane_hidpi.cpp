// SPDX-License-Identifier: GPL-3.0-or-later
// The plane on a screen of device pixel ratio 2: the buffer has twice the pixels each way, and
// every rule keeps to the widget's own pixels.
#include "PlanFixture.h"
#include "QuorPlan.h"
#include "TestFont.h"

#include <QApplication>
#include <QtTest>

using namespace PlanTest;

class TestPlanHautesDensites : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void tamponAuxPixelsDeLEcran();
    void reglesEnPixelsDuWidget();
    void fondEtMarques();
};

void TestPlanHautesDensites::initTestCase()
{
    useFixedTestFont();
    TQuorPlan plan;
    plan.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plan));
    if (plan.devicePixelRatioF() != 2.0)
        QSKIP("the platform gives no device pixel ratio of 2");
}

void TestPlanHautesDensites::tamponAuxPixelsDeLEcran()
{
    TQuorPlan plan;
    Montrer(plan, 400, 300);
    plan.ComposerTampon();
    QCOMPARE(plan.TamponLu().size(), QSize(800, 600));
    QCOMPARE(plan.TamponLu().devicePixelRatio(), 2.0);
    QCOMPARE(plan.RectTampon(), QRect(0, 0, 400, 300));
    // The model keeps to widget pixels.
    QCOMPARE(plan.Xmin(), -10.0);
    QCOMPARE(VersPixel(plan, 0, 0), QPoint(200, 149));
    const QImage ecran = plan.grab().toImage();
    QCOMPARE(ecran.size(), QSize(800, 600));
    QCOMPARE(ecran.convertToFormat(QImage::Format_RGB32),
             plan.TamponLu().convertToFormat(QImage::Format_RGB32));
}

void TestPlanHautesDensites::reglesEnPixelsDuWidget()
{
    TQuorPlan plan;
    Montrer(plan, 400, 300);
    plan.setCrayonAxesCouleur(Rouge);
    plan.setGrilleCouleur(Blanc);
    plan.ComposerTampon();
    const QImage& t = plan.TamponLu();
    // Widget pixel (x, y) is the device block (2x, 2y)..(2x+1, 2y+1).
    for (const QPoint& p : {QPoint(0, 149), QPoint(399, 149), QPoint(200, 0), QPoint(200, 299)}) {
        QCOMPARE(t.pixel(2 * p.x(), 2 * p.y()), Rouge.rgb());
        QCOMPARE(t.pixel(2 * p.x() + 1, 2 * p.y() + 1), Rouge.rgb());
    }
    QCOMPARE(t.pixel(2 * 110, 2 * 148 + 1), Marine.rgb());
    const QPoint point = VersPixel(plan, 1, 1);
    QCOMPARE(t.pixel(2 * point.x(), 2 * point.y()), Blanc.rgb());
    QCOMPARE(t.pixel(2 * point.x() + 1, 2 * point.y() + 1), Blanc.rgb());
    QCOMPARE(t.pixel(2 * point.x() + 2, 2 * point.y()), Marine.rgb());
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
    QCOMPARE(t.pixel(20, 40), QColor(0, 128, 0).rgb());
    QCOMPARE(t.pixel(219, 139), QColor(0, 128, 0).rgb());
    QCOMPARE(t.pixel(220, 140), Marine.rgb());
    const QPoint fin = VersPixel(plan, -5, -5);
    QCOMPARE(t.pixel(2 * fin.x() + 1, 2 * fin.y() + 1), Fuchsia.rgb());
}

int main(int argc, char** argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    TestPlanHautesDensites test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_plane_hidpi.moc"
