// SPDX-License-Identifier: GPL-3.0-or-later
// The map as the window dresses it, read pixel by pixel from the plane's back buffer: the planet
// picture cropped or tiled under the grid, and the answer marks over it.
#include "FixtureFenetre.h"

#include <cmath>
#include <exercise/window/FondCarte.h>

namespace {

const QColor Marine(0, 0, 128);
const QRgb Fuchsia = qRgb(255, 0, 255);
const QRgb Blanc = qRgb(255, 255, 255);

QImage ImageCarte()
{
    return QImage(QStringLiteral(":/images/planete.bmp")).convertToFormat(QImage::Format_RGB32);
}

// A bare plane (no grid, no axes) of the given size, dressed by the window's backdrop handler.
QImage FondPour(TForm1& fenetre, const QSize& taille)
{
    TQuorPlan plan;
    plan.resize(taille);
    plan.setAxes(TPlanModele::AxeRien);
    plan.setGrilleStyle(TPlanModele::GrilleRien);
    plan.setColor(Marine);
    plan.show(); // the back buffer follows the size once the control is shown
    QObject::connect(&plan, &TQuorPlan::OnPerpareRepere, &fenetre, &TForm1::QuorPlan1PerpareRepere);
    plan.ComposerTampon();
    return plan.TamponLu().convertToFormat(QImage::Format_RGB32);
}

// Where the picture's pixel lands at (x, y) of the plane, or nothing on the background.
std::optional<QPoint> SourceAttendue(const QSize& plan, const QSize& image, int x, int y)
{
    const int w = plan.width(), h = plan.height(), pw = image.width(), ph = image.height();
    if (pw >= w && ph >= h)
        return QPoint(x + (pw - w) / 2, y + (ph - h) / 2);
    const int dx = x - (w - pw) / 2;
    const int dy = y - (h - ph) / 2;
    if (dx < -pw || dx >= 2 * pw || dy < -ph || dy >= 2 * ph)
        return std::nullopt;
    return QPoint((dx + pw) % pw, (dy + ph) % ph);
}

int Compter(const QImage& image, QRgb couleur, const QRect& zone)
{
    int n = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x)
            if (image.rect().contains(x, y) && image.pixel(x, y) == couleur)
                ++n;
    return n;
}

// The device pixels of widget column (or row) v: edges at v * ratio, rounded half up, as the
// platform fills a rectangle.
QList<int> PixelsAppareil(int v, qreal ratio)
{
    const auto premier = [ratio](int w) { return int(std::floor(w * ratio + 0.5)); };
    QList<int> pixels;
    for (int d = premier(v); d < premier(v + 1); ++d)
        pixels << d;
    return pixels;
}

// A release of the left button where a pointer on that device pixel reports it: the device
// pixel divided by the ratio.
void RelacherSurAppareil(TQuorPlan& plan, QPoint appareil)
{
    const QPointF position = QPointF(appareil) / plan.devicePixelRatioF();
    const QPointF globale = plan.mapToGlobal(position);
    QMouseEvent appui(QEvent::MouseButtonPress, position, globale, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&plan, &appui);
    QMouseEvent relache(QEvent::MouseButtonRelease, position, globale, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&plan, &relache);
}

// The random number that draws `valeur` at the level.
double HasardPour(int niveau, double valeur)
{
    switch (niveau) {
    case 1:
        return (valeur + 0.5) / 7;
    case 2:
        return (valeur * 2 + 0.5) / 14;
    case 3:
        return (valeur + 6 + 0.5) / 13;
    default:
        return ((valeur + 6) * 2 + 0.5) / 26;
    }
}

} // namespace

class TestCarte : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void copiesDuFond_data();
    void copiesDuFond();
    void fondPixelParPixel_data();
    void fondPixelParPixel();
    void croixDuClic();
    void cibleEnLecture();
    void rienQuandLesMarquesSontCachees();
    void clicSurLePixelDeLaCible_data();
    void clicSurLePixelDeLaCible();
};

void TestCarte::copiesDuFond_data()
{
    QTest::addColumn<QSize>("plan");
    QTest::addColumn<QPoint>("premiere");
    QTest::addColumn<int>("nombre");
    QTest::addColumn<QRect>("sourcePremiere");
    QTest::newRow("design 393x393")
        << QSize(393, 393) << QPoint(0, 0) << 1 << QRect(3, 3, 393, 393);
    QTest::newRow("640x480 screen map")
        << QSize(401, 420) << QPoint(-400, -390) << 9 << QRect(0, 0, 400, 400);
    QTest::newRow("exact size") << QSize(400, 400) << QPoint(0, 0) << 1 << QRect(0, 0, 400, 400);
}

void TestCarte::copiesDuFond()
{
    QFETCH(QSize, plan);
    QFETCH(QPoint, premiere);
    QFETCH(int, nombre);
    QFETCH(QRect, sourcePremiere);
    const std::vector<TCopieFond> copies = CopiesFondCarte(plan, QSize(400, 400));
    QCOMPARE(int(copies.size()), nombre);
    QCOMPARE(copies.front().cible, premiere);
    QCOMPARE(copies.front().source, sourcePremiere);
    if (nombre == 9) {
        // Column by column: (-1,-1), (-1,0), (-1,1), (0,-1) ... (1,1) around (0, 10).
        QCOMPARE(copies[1].cible, QPoint(-400, 10));
        QCOMPARE(copies[3].cible, QPoint(0, -390));
        QCOMPARE(copies[4].cible, QPoint(0, 10));
        QCOMPARE(copies[8].cible, QPoint(400, 410));
    }
}

void TestCarte::fondPixelParPixel_data()
{
    QTest::addColumn<QSize>("taille");
    QTest::newRow("cropped 393x393") << QSize(393, 393);
    QTest::newRow("tiled 401x420") << QSize(401, 420);
    QTest::newRow("wider than three pictures") << QSize(1290, 300);
}

void TestCarte::fondPixelParPixel()
{
    QFETCH(QSize, taille);
    TDossierEleve eleve;
    TRepondeur repondeur;
    auto fenetre = OuvrirFenetre({TDossierEleve::Code});
    const QImage image = ImageCarte();
    const QImage fond = FondPour(*fenetre, taille);
    QCOMPARE(fond.size(), taille);
    int marine = 0;
    for (int y = 0; y < taille.height(); ++y)
        for (int x = 0; x < taille.width(); ++x) {
            const std::optional<QPoint> source = SourceAttendue(taille, image.size(), x, y);
            const QRgb attendu = source ? image.pixel(*source) : Marine.rgb();
            if (!source)
                ++marine;
            if (fond.pixel(x, y) != attendu)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
        }
    // Only a plane more than three pictures wide keeps background strips at its edges.
    QCOMPARE(marine > 0, taille.width() > 1200);
    repondeur.choix = {QStringLiteral("&Oui")};
    fenetre->close();
}

void TestCarte::croixDuClic()
{
    TDossierEleve eleve;
    TRepondeur repondeur;
    auto fenetre = OuvrirFenetre({QStringLiteral("/1"), TDossierEleve::Code});
    fenetre->Controles().BitBtn4->click();
    TQuorPlan& plan = *fenetre->Controles().QuorPlan1;
    // A far miss, so the cross stays on the map of the same question.
    const QPoint clic = PixelCible(*fenetre) + QPoint(60, 60);
    QTest::mouseClick(&plan, Qt::LeftButton, Qt::NoModifier, clic);
    plan.ComposerTampon();
    const QImage tampon = plan.TamponLu().convertToFormat(QImage::Format_RGB32);
    qint16 gx = 0, gy = 0, dx = 0, dy = 0;
    plan.PointVersPixel(fenetre->Exercice().ClicX() - 0.3, fenetre->Exercice().ClicY(), gx, gy);
    plan.PointVersPixel(fenetre->Exercice().ClicX() + 0.3, fenetre->Exercice().ClicY(), dx, dy);
    // One pixel wide, both ends drawn, 9 pixels each side at 30 pixels per unit.
    QCOMPARE(dx - gx, 18);
    for (int x = gx; x <= dx; ++x)
        QCOMPARE(tampon.pixel(x, gy), Fuchsia);
    QVERIFY(tampon.pixel(gx - 1, gy) != Fuchsia && tampon.pixel(dx + 1, gy) != Fuchsia);
    QVERIFY(tampon.pixel(gx, gy - 1) != Fuchsia && tampon.pixel(gx, gy + 1) != Fuchsia);
    QCOMPARE(Compter(tampon, Fuchsia, QRect(gx - 3, gy - 12, 25, 25)), 19 + 18);
    QCOMPARE(plan.Crayon()->Largeur(), 1);
    repondeur.choix = {QStringLiteral("&Oui")};
    fenetre->close();
}

void TestCarte::cibleEnLecture()
{
    TDossierEleve eleve;
    TRepondeur repondeur;
    auto fenetre = OuvrirFenetre({QStringLiteral("/-3"), TDossierEleve::Code});
    fenetre->Controles().BitBtn4->click();
    TQuorPlan& plan = *fenetre->Controles().QuorPlan1;
    plan.ComposerTampon();
    const QImage tampon = plan.TamponLu().convertToFormat(QImage::Format_RGB32);
    const QPoint centre = PixelCible(*fenetre);
    const TExercice& exercice = fenetre->Exercice();
    qint16 fx = 0, fy = 0, hx = 0, hy = 0;
    // The long arms end 0.35 to the right and above, their end pixel drawn.
    plan.PointVersPixel(exercice.CibleX() + 0.35, exercice.CibleY(), fx, fy);
    plan.PointVersPixel(exercice.CibleX(), exercice.CibleY() + 0.35, hx, hy);
    QCOMPARE(tampon.pixel(fx, fy), Fuchsia);
    QCOMPARE(tampon.pixel(hx, hy), Fuchsia);
    QCOMPARE(tampon.pixel(centre), Fuchsia);
    // The thin white ring lies inside the thick fuchsia one, 6 pixels from the centre.
    int blancsAnneau = 0;
    int blancsAilleurs = 0;
    for (int y = centre.y() - 12; y <= centre.y() + 12; ++y)
        for (int x = centre.x() - 12; x <= centre.x() + 12; ++x) {
            if (tampon.pixel(x, y) != Blanc)
                continue;
            const double distance = std::hypot(x - centre.x(), y - centre.y());
            (distance >= 4.5 && distance <= 7.5 ? blancsAnneau : blancsAilleurs)++;
        }
    QVERIFY2(blancsAnneau >= 16, qPrintable(QString::number(blancsAnneau)));
    QCOMPARE(blancsAilleurs, 0);
    QVERIFY(Compter(tampon, Fuchsia, QRect(centre - QPoint(8, 8), QSize(17, 17))) > 40);
    // The pen is left fuchsia and thin for whoever draws next.
    QCOMPARE(plan.Crayon()->Largeur(), 1);
    QCOMPARE(plan.Crayon()->Couleur(), QColor(Fuchsia));
    repondeur.choix = {QStringLiteral("&Oui")};
    fenetre->close();
}

void TestCarte::rienQuandLesMarquesSontCachees()
{
    TDossierEleve eleve;
    TRepondeur repondeur;
    auto fenetre = OuvrirFenetre({QStringLiteral("/2"), TDossierEleve::Code});
    fenetre->Controles().BitBtn4->click();
    QVERIFY(!fenetre->Exercice().MarqueVisible());
    TQuorPlan& plan = *fenetre->Controles().QuorPlan1;
    plan.ComposerTampon();
    const QImage tampon = plan.TamponLu().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(Compter(tampon, Fuchsia, tampon.rect()), 0);
    repondeur.choix = {QStringLiteral("&Oui")};
    fenetre->close();
}

void TestCarte::clicSurLePixelDeLaCible_data()
{
    QTest::addColumn<int>("niveau");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    // Each level's corners and a point inside, halves at the levels of halves.
    QTest::newRow("1, origin") << 1 << 0.0 << 0.0;
    QTest::newRow("1, inside") << 1 << 3.0 << 5.0;
    QTest::newRow("1, top right") << 1 << 6.0 << 6.0;
    QTest::newRow("2, half on x") << 2 << 0.5 << 0.0;
    QTest::newRow("2, halves") << 2 << 2.5 << 4.5;
    QTest::newRow("2, top right") << 2 << 6.5 << 6.5;
    QTest::newRow("3, bottom left") << 3 << -6.0 << -6.0;
    QTest::newRow("3, inside") << 3 << -1.0 << 3.0;
    QTest::newRow("3, bottom right") << 3 << 6.0 << -6.0;
    QTest::newRow("4, top left") << 4 << -6.0 << 6.5;
    QTest::newRow("4, halves") << 4 << -0.5 << 2.5;
    QTest::newRow("4, half below") << 4 << 1.0 << -5.5;
    QTest::newRow("4, bottom right") << 4 << 6.5 << -6.0;
}

// A click on the target's own pixel is "Très bien", on every device pixel that shows it (one, two
// or four at the ratios of school screens; CTest runs this at 1, 1.25, 1.5 and 2).
void TestCarte::clicSurLePixelDeLaCible()
{
    QFETCH(int, niveau);
    QFETCH(double, x);
    QFETCH(double, y);
    TDossierEleve eleve;
    TRepondeur repondeur;
    auto fenetre = OuvrirFenetre({QStringLiteral("/%1").arg(niveau), TDossierEleve::Code});
    // Every question asks the same target: x, then y.
    int tirage = 0;
    fenetre->Exercice().DefinirHasard(
        [&] { return HasardPour(niveau, tirage++ % 2 == 0 ? x : y); });
    fenetre->Controles().BitBtn4->click();
    QCOMPARE(fenetre->Exercice().CibleX(), x);
    QCOMPARE(fenetre->Exercice().CibleY(), y);
    TQuorPlan& plan = *fenetre->Controles().QuorPlan1;
    const qreal ratio = plan.devicePixelRatioF();
    const QPoint cible = PixelCible(*fenetre);
    QList<QPoint> appareils;
    for (const int dy : PixelsAppareil(cible.y(), ratio))
        for (const int dx : PixelsAppareil(cible.x(), ratio))
            appareils << QPoint(dx, dy);
    QVERIFY(appareils.size() < TExercice::NbQuestionsRun);
    for (const QPoint& appareil : appareils)
        RelacherSurAppareil(plan, appareil);
    QCOMPARE(repondeur.Textes(), QStringList(appareils.size(), QStringLiteral("Très bien")));
    FermerEnConfirmant(repondeur, *fenetre);
}

CARTILO_TEST_FENETRE_MAIN(TestCarte)
#include "tst_app_map.moc"
