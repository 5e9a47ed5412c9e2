// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSet>
#include <QtTest>
#include <exercise/rules/GenreErreur.h>

Q_DECLARE_METATYPE(TGenreErreur)

class TestGenreErreur : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void couple_data();
    void couple();
    void clic_data();
    void clic();
    void alignement_data();
    void alignement();
    void codes();
    void codesStables_data();
    void codesStables();
    void codeInconnuLuCommeAutre();
};

// Reading mode: the typed pair is compared as it stands.
void TestGenreErreur::couple_data()
{
    QTest::addColumn<double>("cibleX");
    QTest::addColumn<double>("cibleY");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<TGenreErreur>("genre");

    using G = TGenreErreur;
    QTest::newRow("swapped") << 2.5 << -6.0 << -6.0 << 2.5 << G::InversionCoordonnees;
    QTest::newRow("swapped, on an axis") << 0.0 << 4.0 << 4.0 << 0.0 << G::InversionCoordonnees;
    // (2, -2) answered (-2, 2) is both swapped and both signs: swapped comes first.
    QTest::newRow("swapped before both signs")
        << 2.0 << -2.0 << -2.0 << 2.0 << G::InversionCoordonnees;
    // (1, 2) answered (2, 1) is swapped and one unit off on each axis: swapped.
    QTest::newRow("swapped before units") << 1.0 << 2.0 << 2.0 << 1.0 << G::InversionCoordonnees;
    QTest::newRow("sign of x") << 3.0 << -2.0 << -3.0 << -2.0 << G::SigneAbscisse;
    QTest::newRow("sign of x, y on the axis") << -5.5 << 0.0 << 5.5 << 0.0 << G::SigneAbscisse;
    QTest::newRow("sign of y") << 3.0 << -2.0 << 3.0 << 2.0 << G::SigneOrdonnee;
    QTest::newRow("sign of y, x on the axis") << 0.0 << 6.5 << 0.0 << -6.5 << G::SigneOrdonnee;
    // (0,5 ; 1) answered (-0,5 ; 1): a sign error, not a unit off.
    QTest::newRow("sign of x before a unit") << 0.5 << 1.0 << -0.5 << 1.0 << G::SigneAbscisse;
    // (0,25 ; 1) cannot be a target, but -0,25 is both the opposite and 0,5 off: the sign first.
    QTest::newRow("sign of x before a half") << 0.25 << 1.0 << -0.25 << 1.0 << G::SigneAbscisse;
    QTest::newRow("both signs") << 4.0 << -1.5 << -4.0 << 1.5 << G::DeuxSignes;
    QTest::newRow("half on x") << 2.5 << -6.0 << 2.0 << -6.0 << G::DemiUnite;
    QTest::newRow("half on y") << 2.5 << -6.0 << 2.5 << -5.5 << G::DemiUnite;
    QTest::newRow("whole read as a half") << 3.0 << 1.0 << 3.5 << 1.0 << G::DemiUnite;
    QTest::newRow("unit on x") << 3.0 << 4.0 << 2.0 << 4.0 << G::UneUnite;
    QTest::newRow("unit on y") << 3.0 << 4.0 << 3.0 << 5.0 << G::UneUnite;
    QTest::newRow("unit across zero") << 0.5 << 2.0 << -0.5 << 3.0 << G::Autre;
    QTest::newRow("half on both axes") << 2.5 << 1.5 << 2.0 << 1.0 << G::Autre;
    QTest::newRow("not a half") << 2.5 << 1.0 << 2.3 << 1.0 << G::Autre;
    // A target on an axis answered on the other axis.
    QTest::newRow("axis x read as axis y") << 3.0 << 0.0 << 0.0 << 5.0 << G::Axe;
    QTest::newRow("axis y read as axis x") << 0.0 << -2.5 << 4.0 << 0.0 << G::Axe;
    QTest::newRow("axis, other sign") << 3.0 << 0.0 << 0.0 << -3.0 << G::Axe;
    // The exact swap of a point on an axis stays a swap.
    QTest::newRow("swapped before axis") << 3.0 << 0.0 << 0.0 << 3.0 << G::InversionCoordonnees;
    // The origin lies on both axes: a pupil who stays there found only one coordinate.
    QTest::newRow("axis target answered at the origin")
        << 3.0 << 0.0 << 0.0 << 0.0 << G::UneCoordonnee;
    QTest::newRow("axis target, one unit to the origin") << 1.0 << 0.0 << 0.0 << 0.0 << G::UneUnite;
    QTest::newRow("origin target answered on an axis")
        << 0.0 << 0.0 << 0.0 << 3.0 << G::UneCoordonnee;
    QTest::newRow("axis target, same axis") << 3.0 << 0.0 << 5.0 << 0.0 << G::UneCoordonnee;
    QTest::newRow("axis target, off both axes") << 3.0 << 0.0 << 1.0 << 2.0 << G::Autre;
    // Counting the graduations from 1: both coordinates one unit further from the origin.
    QTest::newRow("counted from 1") << 2.0 << 2.0 << 3.0 << 3.0 << G::Origine;
    QTest::newRow("counted from 1, negative") << -3.0 << 2.0 << -4.0 << 3.0 << G::Origine;
    QTest::newRow("counted from 1, halves") << 2.5 << -0.5 << 3.5 << -1.5 << G::Origine;
    QTest::newRow("one unit nearer the origin on both") << 2.0 << 2.0 << 1.0 << 1.0 << G::Autre;
    QTest::newRow("one further, one nearer") << 2.0 << 2.0 << 3.0 << 1.0 << G::Autre;
    // No far side for a coordinate 0.
    QTest::newRow("counted from 1 on an axis") << 2.0 << 0.0 << 3.0 << 1.0 << G::Autre;
    // (1, 2) answered (2, 3): one unit further on each axis, never a swap.
    QTest::newRow("counted from 1 near a swap") << 1.0 << 2.0 << 2.0 << 3.0 << G::Origine;
    // One coordinate right, the other more than one unit off.
    QTest::newRow("only x right") << 2.0 << 2.0 << 2.0 << 5.0 << G::UneCoordonnee;
    QTest::newRow("only y right") << -4.0 << 1.5 << 2.0 << 1.5 << G::UneCoordonnee;
    QTest::newRow("one and a half off") << 2.0 << 2.0 << 3.5 << 2.0 << G::UneCoordonnee;
    QTest::newRow("two units") << 2.0 << 2.0 << 4.0 << 2.0 << G::UneCoordonnee;
    // The sign of x keeps y right and puts x far: the sign comes first.
    QTest::newRow("sign of x before one coordinate")
        << 3.0 << 2.0 << -3.0 << 2.0 << G::SigneAbscisse;
    // The opposite of 0 is 0: (0, 0) answered (0, 0) is the target, never a sign error.
    QTest::newRow("origin answered far") << 0.0 << 0.0 << 4.0 << -4.0 << G::Autre;
    QTest::newRow("right pair") << 2.5 << -6.0 << 2.5 << -6.0 << G::AucuneErreur;
    QTest::newRow("equal swapped") << 3.0 << 3.0 << 3.0 << 3.0 << G::AucuneErreur;
}

void TestGenreErreur::couple()
{
    QFETCH(double, cibleX);
    QFETCH(double, cibleY);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(TGenreErreur, genre);

    QCOMPARE(ClasserErreur(cibleX, cibleY, x, y), genre);
    // A pair judged wrong is never "no error".
    const TGenreErreur attendu = genre == TGenreErreur::AucuneErreur ? TGenreErreur::Autre : genre;
    QCOMPARE(ClasserCouple(cibleX, cibleY, x, y), attendu);
}

// Marking mode: the clicked world point is snapped to the level's step before it is compared.
void TestGenreErreur::clic_data()
{
    QTest::addColumn<int>("niveau");
    QTest::addColumn<double>("cibleX");
    QTest::addColumn<double>("cibleY");
    QTest::addColumn<double>("clicX");
    QTest::addColumn<double>("clicY");
    QTest::addColumn<TGenreErreur>("genre");

    using G = TGenreErreur;
    QTest::newRow("level 1 swapped") << 1 << 2.0 << 5.0 << 5.1 << 1.93 << G::InversionCoordonnees;
    QTest::newRow("level 1 unit") << 1 << 2.0 << 5.0 << 3.2 << 4.9 << G::UneUnite;
    // At level 1 a half-unit miss snaps to a whole number: one unit or the target itself.
    QTest::newRow("level 1 just past the half") << 1 << 2.0 << 5.0 << 2.6 << 5.0 << G::UneUnite;
    QTest::newRow("level 1 imprecise") << 1 << 2.0 << 5.0 << 2.3 << 5.2 << G::Autre;
    QTest::newRow("level 2 half") << 2 << 2.5 << 6.0 << 2.04 << 5.97 << G::DemiUnite;
    QTest::newRow("level 2 imprecise") << 2 << 2.5 << 6.0 << 2.7 << 6.2 << G::Autre;
    QTest::newRow("level 3 sign of y") << 3 << -4.0 << 3.0 << -3.8 << -3.1 << G::SigneOrdonnee;
    QTest::newRow("level 3 both signs") << 3 << -4.0 << 3.0 << 4.4 << -2.6 << G::DeuxSignes;
    QTest::newRow("level 4 sign of x") << 4 << -5.5 << 0.5 << 5.4 << 0.6 << G::SigneAbscisse;
    QTest::newRow("level 4 half") << 4 << -5.5 << 0.5 << -5.05 << 0.45 << G::DemiUnite;
    QTest::newRow("level 4 half below zero") << 4 << 0.0 << 0.0 << 0.1 << -0.4 << G::DemiUnite;
    QTest::newRow("level 4 far") << 4 << -5.5 << 0.5 << 3.0 << -4.0 << G::Autre;
    QTest::newRow("level 1 counted from 1") << 1 << 2.0 << 5.0 << 3.1 << 5.8 << G::Origine;
    QTest::newRow("level 3 axis") << 3 << -4.0 << 0.0 << 0.2 << -2.9 << G::Axe;
    QTest::newRow("level 2 one coordinate") << 2 << 2.5 << 6.0 << 2.55 << 3.9 << G::UneCoordonnee;
    // A level outside 1..4 keeps its targets at the origin; whole steps.
    QTest::newRow("level 0 unit") << 0 << 0.0 << 0.0 << 0.9 << 0.2 << G::UneUnite;
}

void TestGenreErreur::clic()
{
    QFETCH(int, niveau);
    QFETCH(double, cibleX);
    QFETCH(double, cibleY);
    QFETCH(double, clicX);
    QFETCH(double, clicY);
    QFETCH(TGenreErreur, genre);

    QCOMPARE(ClasserClic(cibleX, cibleY, clicX, clicY, niveau), genre);
}

void TestGenreErreur::alignement_data()
{
    QTest::addColumn<double>("valeur");
    QTest::addColumn<double>("pas");
    QTest::addColumn<double>("aligne");

    QTest::newRow("whole") << 2.49 << 1.0 << 2.0;
    QTest::newRow("whole, half away from zero") << -2.5 << 1.0 << -3.0;
    QTest::newRow("half") << 2.74 << 0.5 << 2.5;
    QTest::newRow("half up") << 2.76 << 0.5 << 3.0;
    QTest::newRow("half negative") << -6.3 << 0.5 << -6.5;
}

void TestGenreErreur::alignement()
{
    QFETCH(double, valeur);
    QFETCH(double, pas);
    QFETCH(double, aligne);

    QCOMPARE(AlignerSurPas(valeur, pas), aligne);
    // A click just left of zero snaps to 0, never to -0 (which a file would write as «-0»).
    QVERIFY(!std::signbit(AlignerSurPas(-0.1, pas)));
}

// Every kind has its own code and label, and its code reads back as the same kind.
void TestGenreErreur::codes()
{
    using G = TGenreErreur;
    const TGenreErreur genres[] = {G::AucuneErreur,  G::InversionCoordonnees,
                                   G::SigneAbscisse, G::SigneOrdonnee,
                                   G::DeuxSignes,    G::Axe,
                                   G::DemiUnite,     G::UneUnite,
                                   G::Origine,       G::UneCoordonnee,
                                   G::Autre,         G::Ecriture};
    QSet<QString> codes;
    QSet<QString> libelles;
    for (TGenreErreur genre : genres) {
        const QString code = CodeGenreErreur(genre);
        QVERIFY2(!code.isEmpty() && !code.contains(QLatin1Char('|')) &&
                     !code.contains(QLatin1Char(';')) && !code.contains(QLatin1Char(' ')),
                 qPrintable(code));
        QCOMPARE(GenreDepuisCode(code), std::optional<TGenreErreur>(genre));
        codes.insert(code);
        libelles.insert(LibelleGenreErreur(genre));
    }
    QCOMPARE(codes.size(), int(std::size(genres)));
    QCOMPARE(libelles.size(), int(std::size(genres)));
    QCOMPARE(CodeGenreErreur(TGenreErreur::InversionCoordonnees), QStringLiteral("inversion"));
    QCOMPARE(LibelleGenreErreur(TGenreErreur::InversionCoordonnees),
             QStringLiteral("inverse abscisse et ordonnée"));
    QVERIFY(!GenreDepuisCode(QStringLiteral("Inversion")));
    QVERIFY(!GenreDepuisCode(QString()));
}

// The codes already in pupils' journals never change; the new kinds have their own.
void TestGenreErreur::codesStables_data()
{
    QTest::addColumn<TGenreErreur>("genre");
    QTest::addColumn<QString>("code");

    using G = TGenreErreur;
    QTest::newRow("inversion") << G::InversionCoordonnees << "inversion";
    QTest::newRow("signe_x") << G::SigneAbscisse << "signe_x";
    QTest::newRow("signe_y") << G::SigneOrdonnee << "signe_y";
    QTest::newRow("deux_signes") << G::DeuxSignes << "deux_signes";
    QTest::newRow("demi") << G::DemiUnite << "demi";
    QTest::newRow("unite") << G::UneUnite << "unite";
    QTest::newRow("autre") << G::Autre << "autre";
    QTest::newRow("ecriture") << G::Ecriture << "ecriture";
    QTest::newRow("axe") << G::Axe << "axe";
    QTest::newRow("origine") << G::Origine << "origine";
    QTest::newRow("une_coordonnee") << G::UneCoordonnee << "une_coordonnee";
}

void TestGenreErreur::codesStables()
{
    QFETCH(TGenreErreur, genre);
    QFETCH(QString, code);

    QCOMPARE(CodeGenreErreur(genre), code);
    QCOMPARE(GenreLuDepuisCode(code), genre);
}

// A journal written by a newer Cartilo may hold codes this one does not know: they read as Autre.
void TestGenreErreur::codeInconnuLuCommeAutre()
{
    for (const char* inconnu : {"quart", "demi_x", "Inversion", ""})
        QCOMPARE(GenreLuDepuisCode(QString::fromLatin1(inconnu)), TGenreErreur::Autre);
}

QTEST_APPLESS_MAIN(TestGenreErreur)
#include "tst_exercise_errors.moc"
