// SPDX-License-Identifier: GPL-3.0-or-later
// The overview shows what the rules record: a run's theme lands in the column of its level and
// mode, and a result is below the bar exactly when the rules' final message says "Echec !". Both
// follow the rules' own pass mark and themes, so that the two programs cannot drift apart.
#include "FauxCollaborateurs.h"

#include <QTemporaryDir>
#include <QtTest>
#include <bilan/model/LecteurClasse.h>
#include <bilan/model/ModeleClasse.h>
#include <bilan/model/SyntheseThemes.h>
#include <exercise/rules/Exercice.h>
#include <scores/store/FichierJournal.h>
#include <scores/store/FichierScores.h>

class TestBilanRegles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aRecordedRunShowsInItsThemeWithItsVerdict_data();
    void aRecordedRunShowsInItsThemeWithItsVerdict();
};

void TestBilanRegles::aRecordedRunShowsInItsThemeWithItsVerdict_data()
{
    QTest::addColumn<int>("niveau");
    QTest::addColumn<bool>("lecture");
    QTest::addColumn<int>("note");
    for (int niveau = 1; niveau <= NombreNiveaux; ++niveau)
        for (const bool lecture : {false, true})
            for (const int note : {NoteDeReussite - 1, NoteDeReussite})
                QTest::addRow("level %d, %s, %d", niveau, lecture ? "reading" : "marking", note)
                    << niveau << lecture << note;
}

void TestBilanRegles::aRecordedRunShowsInItsThemeWithItsVerdict()
{
    QFETCH(int, niveau);
    QFETCH(bool, lecture);
    QFETCH(int, note);
    FauxScore score;
    FausseCarte carte;
    FauxAffichage affichage;
    TExercice exercice(score, carte, affichage);
    exercice.Preparer();
    exercice.LireOptions(QString());
    exercice.Commencer(niveau - 1, lecture);
    const bool echec = TexteInfoScore(note).startsWith(QLatin1String("Echec"));

    // The score line of that run, as the score keeper records it.
    const QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    TFicheEleve fiche;
    fiche.Nom = QByteArray("DURAND");
    QVERIFY(CreerFiche(dossier.path(), QStringLiteral("DURAND"), fiche));
    TLigneScore ligne = TLigneScore::Pour(score.theme, QString::fromLatin1(ProgrammeJournal));
    ligne.NbEssais = 1;
    ligne.Resultat = quint16(note);
    EcrireLigne(dossier.path(), QStringLiteral("DURAND"), ligne);

    TLecteurClasse lecteur(dossier.path());
    TModeleClasse modele;
    modele.appliquer(lecteur.actualiser());
    QCOMPARE(modele.rowCount(), 1);
    int colonne = -1;
    for (int c = TModeleClasse::PremiereColonneTheme; c < modele.columnCount(); ++c)
        if (!modele.index(0, c).data(TModeleClasse::RoleTri).isNull())
            colonne = c;
    QVERIFY(colonne >= 0);
    // The column names the level and the mode, and its tooltip the theme the rules recorded.
    const QString entete = modele.headerData(colonne, Qt::Horizontal, Qt::DisplayRole).toString();
    QVERIFY2(entete.contains(QString::number(niveau)), qPrintable(entete));
    QCOMPARE(ThemesCartilo()[TModeleClasse::themeDeLaColonne(colonne)].lecture, lecture);
    QVERIFY(modele.headerData(colonne, Qt::Horizontal, Qt::ToolTipRole)
                .toString()
                .contains(score.theme));

    const QModelIndex cellule = modele.index(0, colonne);
    QVERIFY(cellule.data().toString().contains(QString::number(note)));
    QCOMPARE(cellule.data(TModeleClasse::RoleSousLaBarre).toBool(), echec);
    const TSynthese synthese = CalculerSynthese({&modele.eleve(0)});
    QCOMPARE(synthese[TModeleClasse::themeDeLaColonne(colonne)].sousLaBarre, echec ? 1 : 0);
    const TModeleSynthese lignes;
    QVERIFY(lignes.headerData(TModeleSynthese::ColonneSousLaBarre, Qt::Horizontal, Qt::DisplayRole)
                .toString()
                .contains(QString::number(NoteDeReussite)));
}

QTEST_GUILESS_MAIN(TestBilanRegles)
#include "tst_bilan_regles.moc"
