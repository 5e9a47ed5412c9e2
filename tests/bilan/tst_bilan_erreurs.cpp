// SPDX-License-Identifier: GPL-3.0-or-later
// The class error table: counts and shares of each kind of error per pupil, the commonest kind,
// the groups of need, codes a newer Cartilo may write, and the table as the window sorts it.
#include "ClasseFixture.h"

#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QtTest>
#include <bilan/model/BilanImprimable.h>
#include <bilan/model/ErreursClasse.h>
#include <bilan/model/JournalEleve.h>
#include <bilan/model/LecteurClasse.h>
#include <bilan/model/ModeleClasse.h>
#include <bilan/model/ModeleErreurs.h>
#include <bilan/model/PositionsLivret.h>
#include <scores/store/FichierJournal.h>

// Lets the type be a column of a data table and be fetched with QFETCH. It has to stand outside
// any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(TGenreErreur)
Q_DECLARE_METATYPE(std::optional<TGenreErreur>)

namespace {
using G = TGenreErreur;
using TComptes = QList<std::pair<TGenreErreur, int>>;
using TGenrePossible = std::optional<TGenreErreur>;

// A pupil made in memory, without a journal. The name is also the key and the code, and the number
// of answers is what the shares are divided by. The errors are kept in the order given, which the
// tie test relies on.
TEleve eleve(const QString& nom, int reponses, QList<std::pair<TGenreErreur, int>> erreurs)
{
    TEleve e;
    e.cle = nom;
    e.code = nom;
    e.nom = nom;
    e.prenom = QStringLiteral("Prénom");
    e.classe = QStringLiteral("CM1");
    e.reponses = reponses;
    e.erreurs = std::move(erreurs);
    return e;
}
} // namespace

// The tests come at the code from two sides. Some write journal lines and read them through the
// class reader or LireJournalEleve(), to check how codes become counts. The others start from
// pupils made by eleve() and check what is derived from the counts: commonest kind, groups of
// need, table cells, report and school positions.
class TestBilanErreurs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unknownCodesCountAsOther();
    void codesAreReadWhole_data();
    void codesAreReadWhole();
    void commonestKind_data();
    void commonestKind();
    void groupsOfNeedTakeTheCommonestFromThree();
    void tableShowsCountShareAndMarksTheCommonest();
    void tableSortsByAKind();
    void reportHoldsTheTableAndTheGroups();
    void positionForTheSchoolReport_data();
    void positionForTheSchoolReport();
    void positionsAreColumnsOfTheClassTable();
};

// A journal written by a newer Cartilo: its unknown codes count as «autre», the run is kept.
void TestBilanErreurs::unknownCodesCountAsOther()
{
    // The added line holds two questions, with 3 and 2 answers. «quart» and «nouveau_genre» are
    // not known kinds and join «autre», while «origine» keeps its own count of 1.
    TClasseFixture classe;
    QVERIFY(classe.pret());
    classe.ajouter(QStringLiteral("DUPONT.jnl"),
                   "2026-12-23T10:00:00;CARTILO;CARTI1;marquer;1;80;1 2;3;0;quart|origine;"
                   "2 2;2;0;nouveau_genre;;;;;;;;;;;;\n");
    TLecteurClasse lecteur(classe.dossier());
    TModeleClasse modele;
    modele.appliquer(lecteur.actualiser());
    const TEleve& dupont = *modele.eleveParCle(QStringLiteral("DUPONT"));
    // The order is part of the check: highest count first.
    const QList<std::pair<TGenreErreur, int>> attendu = {{G::Autre, 13},
                                                         {G::DemiUnite, 6},
                                                         {G::InversionCoordonnees, 4},
                                                         {G::UneUnite, 3},
                                                         {G::Origine, 1}};
    QCOMPARE(dupont.erreurs, attendu);
    // 53 answers in the committed journal, 5 in the new run.
    QCOMPARE(dupont.reponses, 58);
    QCOMPARE(dupont.seances.size(), 7);
    // One unknown code must not put the whole journal among the unreadable files; if it does, the
    // reader's reason is printed.
    for (const TFichierIllisible& illisible : lecteur.illisibles())
        QVERIFY2(!illisible.fichier.startsWith(QStringLiteral("DUPONT")),
                 qPrintable(illisible.raison));
}

// Each code of a question's field is its kind only when spelt out whole; a code sharing the
// length and the first and last letters of a known one, or a part of one, is another kind.
void TestBilanErreurs::codesAreReadWhole_data()
{
    QTest::addColumn<QString>("codes");
    QTest::addColumn<TComptes>("attendu");

    // Takes the codes from the program itself, so a kind added within NombreGenresSeance gets its
    // row without a change here.
    for (int i = 0; i < NombreGenresSeance; ++i) {
        const QString code = CodeGenreErreur(G(i));
        QTest::newRow(qPrintable(code)) << code << TComptes{{G(i), 1}};
    }
    for (const char* voisin :
         {"sigxe_x", "sxgne_y", "axxxxe", "aue", "uxite", "dxxx_signes", "ecrixure", "signe",
          "signe_xx", "une_coordonnees", "x", "inversion2", "une_coordonnee_une_coordonnee",
          "unx_coordonnee", "une_coordxnnee"})
        QTest::newRow(voisin) << QString::fromLatin1(voisin) << TComptes{{G::Autre, 1}};
    // A kind named twice in a field counts twice: two «inversion», one «demi», and «quart» as
    // another kind. Equal counts follow the order of the kinds, not that of the field.
    QTest::newRow("several in a field")
        << "inversion|quart|inversion|demi"
        << TComptes{{G::InversionCoordonnees, 2}, {G::DemiUnite, 1}, {G::Autre, 1}};
    // On either side of the longest field whose '|' the reading gives.
    const QString long63 =
        QStringLiteral("inversion|une_coordonnee|signe_x|une_coordonnee|origine|demi|ax");
    // The field ends in «ax», which is no known code and counts as «autre».
    QTest::newRow("a field of 63 bytes")
        << long63 << TComptes{{G::UneCoordonnee, 2}, {G::InversionCoordonnees, 1},
                              {G::SigneAbscisse, 1}, {G::DemiUnite, 1},
                              {G::Origine, 1},       {G::Autre, 1}};
    // One more letter turns the last code into «axe». Were the end of the field cut off at 63
    // bytes, it would be read as «ax» and the Axe count would be missing.
    QTest::newRow("a field of 64 bytes")
        << long63 + QLatin1Char('e')
        << TComptes{{G::UneCoordonnee, 2}, {G::InversionCoordonnees, 1},
                    {G::SigneAbscisse, 1}, {G::Axe, 1},
                    {G::DemiUnite, 1},     {G::Origine, 1}};
}

void TestBilanErreurs::codesAreReadWhole()
{
    QFETCH(QString, codes);
    QFETCH(TComptes, attendu);

    const QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("DUPONT.jnl"));
    QFile fichier(chemin);
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    // Header, then a single run whose first question has 9 answers and the codes under test in its
    // error field. The fields of the other questions are left empty.
    fichier.write(QByteArray(EnTeteJournal) +
                  "\n2026-12-23T10:00:00;CARTILO;CARTI1;marquer;1;80;1 2;9;0;" + codes.toLatin1() +
                  ";;;;;;;;;;;;;;;;\n");
    fichier.close();
    TEleve eleve;
    const TLectureJournal lecture = LireJournalEleve(chemin, eleve);
    // Whatever the codes, the line must not count as damaged, and its run must be kept.
    QCOMPARE(lecture.nbAbimees, 0);
    QCOMPARE(eleve.erreurs, attendu);
    QCOMPARE(eleve.seances.size(), 1);
}

void TestBilanErreurs::commonestKind_data()
{
    // The two expected values differ on purpose: a commonest kind exists from the first error, but
    // a need only from three. Two errors on the axes give a commonest kind and no need.
    QTest::addColumn<TComptes>("erreurs");
    QTest::addColumn<TGenrePossible>("plusFrequente");
    QTest::addColumn<TGenrePossible>("besoin");

    using L = TComptes;
    using O = TGenrePossible;
    QTest::newRow("none") << L{} << O{} << O{};
    QTest::newRow("one kind, twice") << L{{G::Axe, 2}} << O{G::Axe} << O{};
    QTest::newRow("one kind, three times") << L{{G::Axe, 3}} << O{G::Axe} << O{G::Axe};
    QTest::newRow("most first") << L{{G::Origine, 5}, {G::InversionCoordonnees, 4}} << O{G::Origine}
                                << O{G::Origine};
    // On a tie the kind first in the classifier's order, whatever order the list has.
    QTest::newRow("tie") << L{{G::DemiUnite, 3}, {G::InversionCoordonnees, 3}}
                         << O{G::InversionCoordonnees} << O{G::InversionCoordonnees};
}

void TestBilanErreurs::commonestKind()
{
    QFETCH(TComptes, erreurs);
    QFETCH(TGenrePossible, plusFrequente);
    QFETCH(TGenrePossible, besoin);

    const TErreursEleve ligne = ErreursDeLEleve(eleve(QStringLiteral("A"), 20, erreurs));
    QCOMPARE(ligne.plusFrequente, plusFrequente);
    QCOMPARE(ligne.groupeBesoin(), besoin);
    for (const auto& [genre, nombre] : erreurs) {
        QCOMPARE(ligne.compte(genre), nombre);
        // Each pupil has 20 answers, so 5 errors make a share of 0.25. Dividing by 20.0 avoids an
        // integer division, which would give 0 in these rows.
        QCOMPARE(ligne.part(genre), std::optional<double>(nombre / 20.0));
    }
}

void TestBilanErreurs::groupsOfNeedTakeTheCommonestFromThree()
{
    const QList<TEleve> eleves = {
        eleve(QStringLiteral("A"), 30, {{G::InversionCoordonnees, 6}, {G::Axe, 5}}),
        eleve(QStringLiteral("B"), 30, {{G::Axe, 3}}),
        eleve(QStringLiteral("C"), 30, {{G::InversionCoordonnees, 3}, {G::SigneAbscisse, 1}}),
        // Twice only: in no group.
        eleve(QStringLiteral("D"), 30, {{G::SigneOrdonnee, 2}}),
        eleve(QStringLiteral("E"), 0, {}),
    };
    // The groups are worked out from pointers into the list above, which must therefore outlive
    // them and stay unchanged.
    QList<const TEleve*> pointeurs;
    for (const TEleve& e : eleves)
        pointeurs << &e;
    const QList<TGroupeBesoin> groupes = GroupesDeBesoin(ErreursDesEleves(pointeurs));
    // A is placed by the 6 inversions alone; the 5 errors on the axes do not add A to the second
    // group. C joins A with 3 inversions, B is alone with 3 errors on the axes, and D and E are in
    // no group.
    QCOMPARE(groupes.size(), 2);
    QCOMPARE(groupes[0].genre, G::InversionCoordonnees);
    QCOMPARE(groupes[0].eleves.size(), 2);
    QCOMPARE(groupes[0].eleves[0].nom, QStringLiteral("A"));
    QCOMPARE(groupes[0].eleves[1].nom, QStringLiteral("C"));
    QCOMPARE(groupes[1].genre, G::Axe);
    QCOMPARE(groupes[1].eleves.size(), 1);
    QCOMPARE(groupes[1].eleves[0].nom, QStringLiteral("B"));
}

void TestBilanErreurs::tableShowsCountShareAndMarksTheCommonest()
{
    const TEleve a = eleve(QStringLiteral("A"), 40, {{G::Origine, 10}, {G::DemiUnite, 4}});
    // A pupil without answers has nothing to divide by; the cells must show a dash and not a
    // share.
    const TEleve sans = eleve(QStringLiteral("B"), 0, {});
    TModeleErreurs modele;
    modele.definir(ErreursDesEleves({&a, &sans}));
    QCOMPARE(modele.rowCount(), 2);
    // Four columns come before the kinds, then one for each of the 11 kinds.
    QCOMPARE(modele.columnCount(), 4 + 11);
    QCOMPARE(modele.headerData(TModeleErreurs::colonneDuGenre(G::UneCoordonnee), Qt::Horizontal,
                               Qt::DisplayRole),
             QVariant(QStringLiteral("Une coord.")));
    const QModelIndex origine = modele.index(0, TModeleErreurs::colonneDuGenre(G::Origine));
    const QModelIndex demi = modele.index(0, TModeleErreurs::colonneDuGenre(G::DemiUnite));
    // 10 errors out of 40 answers make 25 %, and 4 out of 40 make 10 %. The star goes to the
    // higher count.
    QCOMPARE(origine.data().toString(), QStringLiteral("★ 10 · 25 %"));
    QCOMPARE(demi.data().toString(), QStringLiteral("4 · 10 %"));
    // Marked by a star and bold type as well as its background.
    QVERIFY(origine.data(TModeleErreurs::RolePlusFrequente).toBool());
    QVERIFY(origine.data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(!demi.data(TModeleErreurs::RolePlusFrequente).toBool());
    // An ordinary cell gives no font at all, which leaves the view's own in use.
    QVERIFY(!demi.data(Qt::FontRole).isValid());
    QCOMPARE(modele.index(0, TModeleErreurs::colonneDuGenre(G::Axe)).data().toString(),
             QStringLiteral("—"));
    QCOMPARE(modele.index(0, TModeleErreurs::ColonneReponses).data().toString(),
             QStringLiteral("40"));
    QCOMPARE(modele.index(1, TModeleErreurs::colonneDuGenre(G::Origine)).data().toString(),
             QStringLiteral("—"));
}

void TestBilanErreurs::tableSortsByAKind()
{
    // Listed in an order that matches neither sort, so a sort that did nothing would fail both
    // checks.
    const QList<TEleve> eleves = {
        eleve(QStringLiteral("Bé"), 10, {{G::Axe, 1}}),
        eleve(QStringLiteral("Ab"), 10, {{G::Axe, 7}}),
        eleve(QStringLiteral("Ca"), 10, {{G::Axe, 3}}),
    };
    QList<const TEleve*> pointeurs;
    for (const TEleve& e : eleves)
        pointeurs << &e;
    TModeleErreurs modele;
    modele.definir(ErreursDesEleves(pointeurs));
    QSortFilterProxyModel tri;
    tri.setSourceModel(&modele);
    // Sorts on a value made for it and not on the text shown, in which a count of 10 would come
    // before a count of 3.
    tri.setSortRole(TModeleErreurs::RoleTri);
    // Reads the names through the proxy, so in the order the window would show them.
    const auto ordre = [&tri] {
        QStringList noms;
        for (int ligne = 0; ligne < tri.rowCount(); ++ligne)
            noms << tri.index(ligne, TModeleErreurs::ColonneNom).data().toString();
        return noms;
    };
    tri.sort(TModeleErreurs::colonneDuGenre(G::Axe), Qt::DescendingOrder);
    QCOMPARE(ordre(), QStringList({"Ab", "Ca", "Bé"}));
    tri.sort(TModeleErreurs::ColonneNom, Qt::AscendingOrder);
    QCOMPARE(ordre(), QStringList({"Ab", "Bé", "Ca"}));
}

void TestBilanErreurs::reportHoldsTheTableAndTheGroups()
{
    const TEleve a = eleve(QStringLiteral("DURAND"), 40, {{G::Origine, 10}});
    TContenuBilan contenu;
    contenu.date = QDateTime(QDate(2026, 12, 24), QTime(16, 0));
    contenu.eleves = {&a};
    const QString html = BilanHtml(contenu);
    QVERIFY(html.contains(QStringLiteral("<h2>Erreurs de la classe</h2>")));
    QVERIFY(html.contains(QStringLiteral("<b>★ 10 · 25 %</b>")));
    QVERIFY(html.contains(QStringLiteral("<h2>Groupes de besoin</h2>")));
    // Ten errors of this kind pass the threshold of three, so the pupil appears in a group, with
    // the kind described in words and the count in brackets.
    QVERIFY(html.contains(QStringLiteral(
        "<li><b>compte les graduations à partir de 1</b> : DURAND Prénom (10 fois)")));
}

Q_DECLARE_METATYPE(TPositionLivret)

// The rule, on the finished runs of the skill's themes only.
void TestBilanErreurs::positionForTheSchoolReport_data()
{
    QTest::addColumn<QList<int>>("terminees");
    QTest::addColumn<QList<int>>("inachevees");
    QTest::addColumn<TPositionLivret>("position");
    QTest::addColumn<QString>("appui");
    using P = TPositionLivret;
    QTest::newRow("no run") << QList<int>{} << QList<int>{} << P::NonEvaluee
                            << "aucune mission terminée";
    QTest::newRow("unfinished only")
        << QList<int>{} << QList<int>{100, 100} << P::NonEvaluee << "aucune mission terminée";
    // The best run decides below two passes: 49 is still not reached, while a best of 50 is partly
    // reached. A pass is 76 or more, so neither row has one.
    QTest::newRow("all below 50") << QList<int>{20, 49} << QList<int>{} << P::NonAtteint
                                  << "0 sur 2 à 76 ou plus";
    QTest::newRow("best 50") << QList<int>{50, 10} << QList<int>{} << P::PartiellementAtteint
                             << "0 sur 2 à 76 ou plus";
    // The unfinished 90 would be a second pass and change the position; it is left out of the
    // result and of the total of 3.
    QTest::newRow("one pass") << QList<int>{76, 20, 30} << QList<int>{90} << P::PartiellementAtteint
                              << "1 sur 3 à 76 ou plus";
    QTest::newRow("two passes") << QList<int>{76, 80, 10} << QList<int>{} << P::Atteint
                                << "2 sur 3 à 76 ou plus";
    QTest::newRow("two at 90") << QList<int>{90, 95} << QList<int>{} << P::Atteint
                               << "2 sur 2 à 76 ou plus";
    // Three runs at 90 or more are needed to go beyond, as the row with two shows. The 40 does not
    // lower the position but counts in the total: 3 out of 4.
    QTest::newRow("three at 90") << QList<int>{90, 100, 95, 40} << QList<int>{} << P::Depasse
                                 << "3 sur 4 à 76 ou plus";
}

void TestBilanErreurs::positionForTheSchoolReport()
{
    QFETCH(QList<int>, terminees);
    QFETCH(QList<int>, inachevees);
    QFETCH(TPositionLivret, position);
    QFETCH(QString, appui);
    TEleve e = eleve(QStringLiteral("A"), 0, {});
    const QDateTime quand(QDate(2026, 12, 1), QTime(9, 0));
    // Level 3 (theme 2) and level 4 (theme 3) are both signed numbers.
    for (qsizetype i = 0; i < terminees.size(); ++i)
        e.seances.append(
            {THorodatage::De(quand.addDays(i)), qint16(i % 2 + 2), quint8(terminees[i]), true});
    for (const int score : inachevees)
        e.seances.append({THorodatage::De(quand), 2, quint8(score), false});
    // Reading runs and other levels do not count for marking with signed numbers.
    e.seances.append({THorodatage::De(quand), 6, 100, true});
    // Both extra runs are finished with 100. If they counted, the rows without a finished run
    // would no longer be «NonEvaluee».
    e.seances.append({THorodatage::De(quand), 0, 100, true});
    const TPositionEleve p = PositionDe(e, 2);
    QCOMPARE(LibelleCompetence(2), QStringLiteral("Marquer relatifs"));
    QCOMPARE(p.position, position);
    QCOMPARE(TexteAppui(p), appui);
}

void TestBilanErreurs::positionsAreColumnsOfTheClassTable()
{
    TClasseFixture classe;
    QVERIFY(classe.pret());
    TLecteurClasse lecteur(classe.dossier());
    TModeleClasse modele;
    modele.appliquer(lecteur.actualiser());
    int dupont = 0;
    // Looks for the row by key, as the order of the rows is the model's; the fixture's class has a
    // DUPONT, which ends the search.
    while (modele.eleve(dupont).cle != QStringLiteral("DUPONT"))
        ++dupont;
    const auto cellule = [&](int competence) {
        // The positions take one column per skill, side by side, so the skill's number is added to
        // the first of them.
        return modele.index(dupont, TModeleClasse::PremiereColonnePosition + competence);
    };
    // Marking level 1: 60, 76 and 84, all finished.
    QCOMPARE(cellule(0).data().toString(), QStringLiteral("atteint\n2 sur 3 à 76 ou plus"));
    // Level 2: the 40 stopped at its fourth question; the 52 is the only finished run.
    QCOMPARE(cellule(1).data().toString(),
             QStringLiteral("partiellement atteint\n0 sur 1 à 76 ou plus"));
    QCOMPARE(cellule(2).data().toString(), QStringLiteral("—"));
    // A skill without a position has no sort value either, so it is not taken for the lowest
    // position.
    QVERIFY(!cellule(2).data(TModeleClasse::RoleTri).isValid());
    QCOMPARE(cellule(0).data(TModeleClasse::RoleTri).toInt(), int(TPositionLivret::Atteint));
}

QTEST_MAIN(TestBilanErreurs)
#include "tst_bilan_erreurs.moc"
