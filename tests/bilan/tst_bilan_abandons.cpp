// SPDX-License-Identifier: GPL-3.0-or-later
// Runs that stopped before their fifth question: the score line still shows the last result,
// marked, but the best result, the means and the theme rows count only finished runs.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <bilan/model/BilanImprimable.h>
#include <bilan/model/ExportCsv.h>
#include <bilan/model/JournalEleve.h>
#include <bilan/model/LecteurClasse.h>
#include <bilan/model/ModeleClasse.h>
#include <bilan/model/SyntheseThemes.h>
#include <scores/store/FichierJournal.h>

namespace {
const QDate Lundi(2026, 12, 14);

// A run of Marquer 3 on day `jour` of the week, that reached `atteintes` questions.
struct TRun
{
    int jour;
    int score;
    int atteintes;
};

QByteArray ligneJournal(const TRun& run)
{
    TLigneJournal ligne;
    ligne.horodatage = QDateTime(Lundi.addDays(run.jour), QTime(9, 0));
    ligne.theme = QStringLiteral("CARTI3");
    ligne.niveau = 3;
    ligne.score = run.score;
    for (int i = 0; i < run.atteintes; ++i)
        ligne.questions.append({double(i), 1.0, 1, false, {}});
    return FormaterLigneJournal(ligne).toUtf8() + '\n';
}
} // namespace

Q_DECLARE_METATYPE(QList<TRun>)

class TestBilanAbandons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyFinishedRunsCount_data();
    void onlyFinishedRunsCount();
};

void TestBilanAbandons::onlyFinishedRunsCount_data()
{
    QTest::addColumn<QList<TRun>>("runs");
    QTest::addColumn<bool>("abandonne");
    // -1: no finished run.
    QTest::addColumn<int>("meilleur");
    QTest::addColumn<int>("jourMeilleur");
    // What the means count, -1 for nothing.
    QTest::addColumn<int>("retenu");

    QTest::newRow("finished runs") << QList<TRun>{{0, 60, 5}, {2, 84, 5}} << false << 84 << 2 << 84;
    QTest::newRow("the best is not the last")
        << QList<TRun>{{0, 60, 5}, {1, 92, 5}, {3, 70, 5}} << false << 92 << 1 << 70;
    QTest::newRow("quit at question 2 after a good run")
        << QList<TRun>{{0, 84, 5}, {2, 16, 2}} << true << 84 << 0 << 84;
    QTest::newRow("fifth question reached, not answered")
        << QList<TRun>{{0, 64, 5}, {2, 80, 4}} << true << 64 << 0 << 64;
    QTest::newRow("only an abandoned run") << QList<TRun>{{1, 16, 2}} << true << -1 << -1 << -1;
    QTest::newRow("an abandoned run in between")
        << QList<TRun>{{0, 60, 5}, {1, 96, 3}, {3, 70, 5}} << false << 70 << 3 << 70;
}

void TestBilanAbandons::onlyFinishedRunsCount()
{
    QFETCH(QList<TRun>, runs);
    QFETCH(bool, abandonne);
    QFETCH(int, meilleur);
    QFETCH(int, jourMeilleur);
    QFETCH(int, retenu);

    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("DURAND.jnl"));
    QFile fichier(chemin);
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    QByteArray contenu = QByteArray(EnTeteJournal) + '\n';
    for (const TRun& run : runs)
        contenu += ligneJournal(run);
    QCOMPARE(fichier.write(contenu), contenu.size());
    fichier.close();

    TEleve eleve;
    eleve.cle = eleve.code = eleve.nom = QStringLiteral("DURAND");
    eleve.fichierJournal = QStringLiteral("DURAND.jnl");
    LireJournalEleve(chemin, eleve);
    const int theme = IndexThemeCartilo(u"CARTI3");
    TCelluleTheme& cellule = eleve.themes[theme];
    // The score line, written at the end of each run, finished or not.
    cellule.aLigne = true;
    cellule.nbEssais = int(runs.size());
    cellule.dernier = runs.last().score;

    QCOMPARE(cellule.dernierAbandonne, abandonne);
    QCOMPARE(cellule.meilleur, meilleur);
    QCOMPARE(cellule.dateMeilleur.DateHeure().date(),
             jourMeilleur >= 0 ? Lundi.addDays(jourMeilleur) : QDate());
    QCOMPARE(cellule.derniereSeance.DateHeure().date(), Lundi.addDays(runs.last().jour));
    QCOMPARE(cellule.resultatRetenu().value_or(-1), retenu);
    const std::optional<double> moyenne = eleve.moyenne();
    QCOMPARE(moyenne ? int(*moyenne) : -1, retenu);
    const TSynthese synthese = CalculerSynthese({&eleve});
    QCOMPARE(synthese[theme].eleves, retenu >= 0 ? 1 : 0);
    QCOMPARE(synthese[theme].moyenne ? int(*synthese[theme].moyenne) : -1, retenu);

    // The CSV marks the last result in a column of its own, added after the others.
    const QList<QByteArray> csv = EcrireCsv({&eleve}).trimmed().split('\n');
    const QList<QByteArray> entete = csv[0].trimmed().split(';');
    const QList<QByteArray> champs = csv[1].trimmed().split(';');
    QCOMPARE(champs.size(), entete.size());
    const qsizetype colonne = entete.indexOf(QByteArray("Marquer 3 dernier état"));
    QVERIFY(colonne > entete.indexOf(QByteArray("Lire relatifs à 76 ou plus")));
    QCOMPARE(champs[colonne], abandonne ? QByteArray("abandonnée") : QByteArray());
    QCOMPARE(champs[entete.indexOf(QByteArray("Marquer 3 dernier"))],
             QByteArray::number(runs.last().score));

    // The table's cell: the last result marked, «max» dated by its own run.
    TModeleClasse modele;
    TChangements changements;
    changements.eleves = {eleve};
    modele.appliquer(changements);
    const QString texte = modele.index(0, TModeleClasse::colonneDuTheme(theme)).data().toString();
    QCOMPARE(texte.contains(QStringLiteral("abandonnée")), abandonne);
    QCOMPARE(texte.contains(QStringLiteral("max")), meilleur >= 0);
    if (meilleur >= 0)
        QVERIFY2(texte.endsWith(QStringLiteral("max %1 · %2")
                                    .arg(meilleur)
                                    .arg(Lundi.addDays(jourMeilleur).toString(u"dd/MM/yy"))),
                 qPrintable(texte));

    // The report shows the last result with its mark.
    TContenuBilan rapport;
    rapport.eleves = {&eleve};
    QCOMPARE(BilanHtml(rapport).contains(QStringLiteral("<i>abandonnée</i>")), abandonne);
}

QTEST_MAIN(TestBilanAbandons)
#include "tst_bilan_abandons.moc"
