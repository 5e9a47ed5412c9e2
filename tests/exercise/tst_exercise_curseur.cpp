// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard cursor of marking mode, without any window: its steps, Shift, the map's edges and
// its text; and the map's accessible name.
#include <QLocale>
#include <QtTest>
#include <cmath>
#include <exercise/rules/CurseurClavier.h>

namespace {
// The world rectangle a wide map shows, its edges off the cursor's steps.
constexpr double Xmin = -28.1, Xmax = 28.1 - 1.0 / 30, Ymin = -16.9, Ymax = 16.9 - 1.0 / 30;

// A map of `taille` pixels square at 30 pixels a unit, centred on the origin, converting as the
// plane does: ties to even, and the row above for y.
class TCarteCentree : public TConversionCarte
{
public:
    static constexpr double Pixels = 30.0;

    explicit TCarteCentree(int taille) : m_bord(taille / (2 * Pixels)) {}

    TBornesMonde Monde() const { return {-m_bord, m_bord, -m_bord, m_bord}; }
    void PointVersPixel(double x, double y, qint16& px, qint16& py) const override
    {
        px = qint16(std::nearbyint((x + m_bord) * Pixels));
        py = qint16(std::nearbyint((m_bord - y) * Pixels) - 1);
    }
    void PixelVersPoint(qint16 px, qint16 py, double& x, double& y) const override
    {
        x = px / Pixels - m_bord;
        y = m_bord - py / Pixels;
    }

private:
    double m_bord;
};

struct TPression
{
    int dx;
    int dy;
    bool grand;
};
} // namespace
Q_DECLARE_METATYPE(QList<TPression>)

class TestCurseurClavier : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    void deplacements_data();
    void deplacements();
    void bordsEtroitsOuLoinDeLOrigine();
    void nouvellesLimitesRamenentLeCurseur();
    void bornesVues_data();
    void bornesVues();
    void nomDeLaCarte_data();
    void nomDeLaCarte();
};

void TestCurseurClavier::deplacements_data()
{
    QTest::addColumn<double>("pas");
    QTest::addColumn<QList<TPression>>("pressions");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("texte");
    QTest::newRow("au depart") << 1.0 << QList<TPression>{} << 0.0 << 0.0 << "Curseur : ( 0 ; 0 )";
    QTest::newRow("une unite a droite, deux en bas")
        << 1.0 << QList<TPression>{{1, 0, false}, {0, -1, false}, {0, -1, false}} << 1.0 << -2.0
        << "Curseur : ( 1 ; -2 )";
    QTest::newRow("demi-unites") << 0.5
                                 << QList<TPression>{{1, 0, false}, {1, 0, false}, {1, 0, false},
                                                     {1, 0, false}, {1, 0, false}, {0, -1, false},
                                                     {0, -1, false}}
                                 << 2.5 << -1.0 << "Curseur : ( 2,5 ; -1 )";
    QTest::newRow("Maj: cinq unites au niveau des demis")
        << 0.5 << QList<TPression>{{1, 0, false}, {0, 1, true}, {-1, 0, true}} << -4.5 << 5.0
        << "Curseur : ( -4,5 ; 5 )";
    QTest::newRow("arret au bord droit") << 1.0 << QList<TPression>(7, TPression{1, 0, true})
                                         << 28.0 << 0.0 << "Curseur : ( 28 ; 0 )";
    QTest::newRow("arret au bord du bas en demis")
        << 0.5 << QList<TPression>(5, TPression{0, -1, true}) << 0.0 << -16.5
        << "Curseur : ( 0 ; -16,5 )";
    QTest::newRow("le haut s'arrete avant la derniere rangee")
        << 0.5 << QList<TPression>(5, TPression{0, 1, true}) << 0.0 << 16.5
        << "Curseur : ( 0 ; 16,5 )";
    QTest::newRow("repartir du bord")
        << 1.0 << (QList<TPression>(7, TPression{-1, 0, true}) << TPression{1, 0, false}) << -27.0
        << 0.0 << "Curseur : ( -27 ; 0 )";
    QTest::newRow("retour a l'origine sans -0")
        << 0.5 << QList<TPression>{{-1, 0, false}, {1, 0, false}} << 0.0 << 0.0
        << "Curseur : ( 0 ; 0 )";
}

void TestCurseurClavier::deplacements()
{
    QFETCH(double, pas);
    QFETCH(QList<TPression>, pressions);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, texte);
    TCurseurClavier curseur;
    curseur.DefinirLimites(Xmin, Xmax, Ymin, Ymax);
    curseur.DefinirPas(pas);
    for (const TPression& pression : pressions)
        curseur.Deplacer(pression.dx, pression.dy, pression.grand);
    QCOMPARE(curseur.X(), x);
    QCOMPARE(curseur.Y(), y);
    QCOMPARE(curseur.Texte(), texte);
    curseur.Remettre();
    QCOMPARE(curseur.X(), 0.0);
    QCOMPARE(curseur.Y(), 0.0);
}

void TestCurseurClavier::bordsEtroitsOuLoinDeLOrigine()
{
    TCurseurClavier curseur;
    // A map that does not show the origin: the cursor starts on its nearest reachable point.
    curseur.DefinirLimites(2.2, 9.0, -7.0, -3.4);
    curseur.DefinirPas(1.0);
    QCOMPARE(curseur.X(), 3.0);
    QCOMPARE(curseur.Y(), -4.0);
    // Narrower than a step: it stays on the step nearest to the middle.
    curseur.DefinirLimites(0.6, 0.9, 0.1, 0.4);
    curseur.Deplacer(1, 1, true);
    QCOMPARE(curseur.X(), 1.0);
    QCOMPARE(curseur.Y(), 0.0);
}

void TestCurseurClavier::nouvellesLimitesRamenentLeCurseur()
{
    TCurseurClavier curseur;
    curseur.DefinirLimites(Xmin, Xmax, Ymin, Ymax);
    curseur.DefinirPas(0.5);
    for (int i = 0; i < 4; ++i)
        curseur.Deplacer(1, 1, true);
    QCOMPARE(curseur.X(), 20.0);
    // The window shrinks to the smallest screen's map (-6.68..6.68 by -6.98..6.98).
    curseur.DefinirLimites(-6.68, 6.65, -6.98, 6.95);
    QCOMPARE(curseur.X(), 6.5);
    QCOMPARE(curseur.Y(), 6.5);
}

void TestCurseurClavier::bornesVues_data()
{
    QTest::addColumn<int>("taille");
    QTest::addColumn<QList<double>>("bornes");
    QTest::newRow("taille du dessin, bords entre deux points")
        << 393 << QList<double>{-6.5, 6.5, -6.5, 6.5};
    // The right bound is one column past the last, the top bound one row above the first.
    QTest::newRow("bords sur des points") << 390 << QList<double>{-6.5, 6.0, -6.5, 6.0};
    QTest::newRow("plus etroite qu'un pas") << 15 << QList<double>{0.0, 0.0, 0.0, 0.0};
}

// The outermost half units whose pixel lies on the map.
void TestCurseurClavier::bornesVues()
{
    QFETCH(int, taille);
    QFETCH(QList<double>, bornes);
    const TCarteCentree carte(taille);
    const TBornesMonde vues = BornesVues(carte, carte.Monde(), taille, taille);
    QCOMPARE((QList<double>{vues.xmin, vues.xmax, vues.ymin, vues.ymax}), bornes);
}

void TestCurseurClavier::nomDeLaCarte_data()
{
    QTest::addColumn<QList<double>>("bornes");
    QTest::addColumn<QString>("nom");
    QTest::newRow("plein ecran") << QList<double>{Xmin, Xmax, Ymin, Ymax}
                                 << "Carte : abscisses de -28 à 28, ordonnées de -16 à 16";
    QTest::newRow("bornes entieres") << QList<double>{-6.0, 6.0, -5.0, 5.0}
                                     << "Carte : abscisses de -6 à 6, ordonnées de -5 à 5";
    QTest::newRow("moins d'une unite autour de l'origine")
        << QList<double>{-0.5, 0.5, -0.5, 0.5} << "Carte : abscisses de 0 à 0, ordonnées de 0 à 0";
}

void TestCurseurClavier::nomDeLaCarte()
{
    QFETCH(QList<double>, bornes);
    QFETCH(QString, nom);
    QCOMPARE(NomAccessibleCarte(bornes[0], bornes[1], bornes[2], bornes[3]), nom);
}

QTEST_GUILESS_MAIN(TestCurseurClavier)
#include "tst_exercise_curseur.moc"
