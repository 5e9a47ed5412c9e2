// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClasseFixture.h"
#include "LignesEleve.h"

#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>
#include <bilan/model/BilanImprimable.h>
#include <bilan/model/ExportCsv.h>
#include <bilan/model/FiltreClasse.h>
#include <bilan/model/FormatBilan.h>
#include <bilan/model/JournalEleve.h>
#include <bilan/model/LecteurClasse.h>
#include <bilan/model/LigneCommande.h>
#include <bilan/model/ModeleClasse.h>
#include <bilan/model/SuiviDossier.h>
#include <bilan/model/SyntheseThemes.h>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <scores/store/FichierDisque.h>
#include <scores/store/FichierJournal.h>
#include <scores/store/FichierScores.h>
#include <scores/store/ReglagesClasse.h>
#include <scores/store/VerrouFichier.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
// Builds a text field as the score files hold it: one length byte, then a fixed room filled up
// with zeros. champ("CM1", 10) gives 11 bytes: 3, the three letters and seven zeros. The text must
// fit in capacite, counted in bytes, or the field grows and shifts whatever follows it.
QByteArray champ(const QByteArray& texte, int capacite)
{
    QByteArray octets(1 + capacite, '\0');
    octets[0] = char(texte.size());
    octets.replace(1, texte.size(), texte);
    return octets;
}

// One score line is 22 bytes: two fields of 1 + 8 bytes, then the tries and the result as 16-bit
// little-endian numbers. The order is written out explicitly, so the bytes are the same on any
// machine.
QByteArray ligneBrute(const QByteArray& theme, const QByteArray& programme, quint16 essais,
                      quint16 resultat)
{
    QByteArray mots(4, '\0');
    qToLittleEndian(essais, mots.data());
    qToLittleEndian(resultat, mots.data() + 2);
    return champ(theme, 8) + champ(programme, 8) + mots;
}

// The identity that opens a score file takes 21 + 21 + 11 = 53 bytes. The length bytes of the
// name, the first name and the class are therefore at offsets 0, 21 and 42, which
// scoreFileBytes_data relies on.
QByteArray ficheBrute(const QByteArray& nom, const QByteArray& prenom, const QByteArray& classe)
{
    return champ(nom, 20) + champ(prenom, 20) + champ(classe, 10);
}

// Each theme's best result and last run as the full reading of a journal gives them.
std::array<TCelluleTheme, NombreThemesCartilo> themesDeLaLectureComplete(const QString& chemin)
{
    std::array<TCelluleTheme, NombreThemesCartilo> themes;
    for (const TLigneJournal& ligne : LireJournal(chemin).lignes) {
        const int theme = IndexThemeCartilo(ligne.theme);
        // Lines of other programs and themes without an index have no cell. The index test must
        // come before the array access, since IndexThemeCartilo gives a negative number for an
        // unknown theme.
        if (ligne.programme != QLatin1String(ProgrammeJournal) || theme < 0)
            continue;
        TCelluleTheme& cellule = themes[theme];
        // The best result is a finished run's.
        const bool terminee =
            ligne.questions.size() == NbQuestionsJournal && ligne.questions.back().essais > 0;
        // An unfinished run can't raise the best result, whatever its score, but the code below
        // still counts it as practice for the date of the last session.
        if (terminee)
            cellule.meilleur = std::max(cellule.meilleur, ligne.score);
        // The latest date wins, not the last line, so a journal whose lines are out of order gives
        // the same answer.
        const THorodatage quand = THorodatage::De(ligne.horodatage);
        if (!cellule.derniereSeance.EstValide() || cellule.derniereSeance < quand)
            cellule.derniereSeance = quand;
    }
    return themes;
}

// Reduces the damaged lines to number and reason, pairs that QCOMPARE can compare directly between
// two readings.
QList<std::pair<int, QString>> abimees(const TLectureJournal& lecture)
{
    QList<std::pair<int, QString>> lignes;
    for (const TLigneAbimee& abimee : lecture.abimees)
        lignes.append({int(abimee.numero), abimee.raison});
    return lignes;
}

QStringList noms(const QList<const TEleve*>& eleves)
{
    QStringList resultat;
    for (const TEleve* eleve : eleves)
        resultat << eleve->nom;
    return resultat;
}

// The model has other columns besides the themes, so a theme's index is not its column number.
int colonne(QStringView theme)
{
    return TModeleClasse::colonneDuTheme(IndexThemeCartilo(theme));
}

// The class folder read into a model, as the overview holds it.
struct TClasseLue
{
    // The filter is built on the model, so modele must stay declared before filtre: members are
    // constructed in that order and destroyed in the reverse one. The constructor does the first
    // reading, and tests of a refresh call lecteur.actualiser() again themselves.
    explicit TClasseLue(const QString& dossier) : lecteur(dossier), filtre(modele)
    {
        modele.appliquer(lecteur.actualiser());
    }

    // The key must belong to a pupil of the model: eleveParCle gives null for an unknown one and
    // the result is dereferenced unchecked. Tests that expect a pupil to be absent call
    // eleveParCle directly.
    const TEleve& eleve(const QString& cle) const { return *modele.eleveParCle(cle); }

    TLecteurClasse lecteur;
    TModeleClasse modele;
    TFiltreClasse filtre;
};
} // namespace

class TestBilanModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void readsEveryPupilOfTheFolder();
    void cellsComeFromTheScoreLineAndTheJournal();
    void otherProgramsLinesStayInTheDetailOnly();
    void kindsOfErrorAreCountedMostFrequentFirst();
    void summaryAgreesWithTheFullReading_data();
    void summaryAgreesWithTheFullReading();
    void aJournalOfAnySizeIsReadWithItsRecentHistory();
    void aVeryDamagedJournalIsCountedWhole();
    void unreadableFilesAreListedWithTheirReason_data();
    void unreadableFilesAreListedWithTheirReason();
    void linksFifosAndFoldersAreIgnored();
    void secondSpellingsAndNamesThatAreNoCodeAreNamed();
    void scoreFileBytes_data();
    void scoreFileBytes();
    void unreadableFolderKeepsThePupilsShown();
    void fileVanishingDuringTheListingIsSimplyGone();
    void scoreFileChangedBeforeItIsOpened_data();
    void scoreFileChangedBeforeItIsOpened();
    void scoreFileIsReadUnderTheSharedLock();

    void csvIsTheExpectedFile();
    void reportShowsNamesAsText();
    void csvKeepsTextsAsText_data();
    void csvKeepsTextsAsText();
    void themeRowsGiveTheMeanAndTheNumberBelow76();
    void filtersByClassAndByNameWithoutAccents_data();
    void filtersByClassAndByNameWithoutAccents();
    void sortsByAnyColumnWithUntriedThemesLast();

    void refreshReadsOnlyThePupilsWhoseFilesChanged();
    void refreshKeepsSortFilterAndRows();
    void followerSeesARunRecordedWhileOpen();
    void followerTellsAnIgnoredClassSettingsFile();

private:
    std::unique_ptr<TClasseFixture> m_classe;
};

// Qt Test runs this before each test function and before each of its data rows, so a test may
// delete or rewrite files of the folder without touching the next one.
void TestBilanModel::init()
{
    m_classe = std::make_unique<TClasseFixture>();
    QVERIFY(m_classe->pret());
}

void TestBilanModel::readsEveryPupilOfTheFolder()
{
    const TClasseLue classe(m_classe->dossier());
    QVERIFY(classe.lecteur.dossierLisible());
    QList<const TEleve*> eleves;
    for (int ligne = 0; ligne < classe.modele.rowCount(); ++ligne)
        eleves << &classe.modele.eleve(ligne);
    // The rows are sorted first, so this test asks nothing of the order in which the model holds
    // the pupils.
    QCOMPARE(noms(TrierParNom(eleves)),
             (QStringList{"BERNARD", "DUPONT", "LEFÈVRE", "MARTIN", "NOUVEAU"}));
    // The key is in capitals while the code keeps the spelling found on disk. Having no journal is
    // normal and leaves fichierJournal empty.
    const TEleve& lefevre = classe.eleve("LEFEVRE");
    QCOMPARE(lefevre.code, QStringLiteral("lefevre"));
    QCOMPARE(lefevre.prenom, QStringLiteral("Hélène"));
    QCOMPARE(lefevre.classe, QStringLiteral("CM2 A"));
    QVERIFY(lefevre.fichierJournal.isEmpty());
    QCOMPARE(classe.eleve("MARTIN").prenom, QStringLiteral("Léa"));
    QCOMPARE(classe.eleve("NOUVEAU").lignes.size(), 0);
    QCOMPARE(classe.modele.classes(), (QStringList{"CM2 A", "CM2 B"}));
}

void TestBilanModel::cellsComeFromTheScoreLineAndTheJournal()
{
    const TClasseLue classe(m_classe->dossier());
    const TEleve& dupont = classe.eleve("DUPONT");
    // A cell joins two sources: the tries and the last result come from the score file, the best
    // result and the last session's date from the journal.
    const TCelluleTheme& carti1 = dupont.themes[IndexThemeCartilo(u"CARTI1")];
    QVERIFY(carti1.aLigne);
    QCOMPARE(carti1.nbEssais, 3);
    QCOMPARE(carti1.dernier, 84);
    QCOMPARE(carti1.meilleur, 84);
    QCOMPARE(carti1.derniereSeance.DateHeure(), QDateTime(QDate(2026, 12, 21), QTime(9, 0)));
    const TCelluleTheme& carti2 = dupont.themes[IndexThemeCartilo(u"CARTI2")];
    QCOMPARE(carti2.dernier, 52);
    QCOMPARE(carti2.meilleur, 52);
    QCOMPARE(dupont.seances.size(), 6);
    // An untried theme still has its place in the array, so pratique() has to be asked before its
    // figures mean anything.
    QVERIFY(!dupont.themes[IndexThemeCartilo(u"CARTI4")].pratique());

    int ligne = 0;
    // The loop has no end test of its own: it counts on Dupont being in the model, which
    // classe.eleve() above has already needed.
    while (classe.modele.eleve(ligne).cle != QLatin1String("DUPONT"))
        ++ligne;
    const QModelIndex echec = classe.modele.index(ligne, colonne(u"CARTI2"));
    // 52 is below the bar of 76, hence the cross, the role set to true and the coloured
    // background. The sign tells the failure without the colour.
    QCOMPARE(echec.data().toString(), QStringLiteral("✘ 52 · 2 essais\nmax 52 · 22/12/26"));
    QVERIFY(echec.data(TModeleClasse::RoleSousLaBarre).toBool());
    QCOMPARE(echec.data(Qt::BackgroundRole).value<QColor>(), FondSousLaBarre());
    const QModelIndex reussite = classe.modele.index(ligne, colonne(u"CARTI1"));
    QCOMPARE(reussite.data().toString(), QStringLiteral("✔ 84 · 3 essais\nmax 84 · 21/12/26"));
    // A passed theme gives an invalid variant rather than a white background, so the view keeps
    // its own colours.
    QVERIFY(!reussite.data(Qt::BackgroundRole).isValid());
    QCOMPARE(classe.modele.index(ligne, colonne(u"CARTI4")).data().toString(), QStringLiteral("—"));
    QCOMPARE(classe.modele.index(ligne, TModeleClasse::ColonneMoyenne).data().toString(),
             QStringLiteral("✔ 78,7"));
}

void TestBilanModel::otherProgramsLinesStayInTheDetailOnly()
{
    const TClasseLue classe(m_classe->dossier());
    const TEleve& dupont = classe.eleve("DUPONT");
    QCOMPARE(dupont.lignes.size(), 4);
    // The FRACTIX line stands second among the four, so the detail keeps the order of the file and
    // doesn't push other programs' lines to the end.
    QCOMPARE(dupont.lignes[1].Programme.Octets(), QByteArray("FRACTIX"));
    // aLigne adds 1 for each theme that has a score line: four lines in the file, less the FRACTIX
    // one, leave three cells.
    int pratiques = 0;
    for (const TCelluleTheme& cellule : dupont.themes)
        pratiques += cellule.aLigne;
    QCOMPARE(pratiques, 3);
}

void TestBilanModel::kindsOfErrorAreCountedMostFrequentFirst()
{
    const TClasseLue classe(m_classe->dossier());
    // The comparison takes in the order as well as the counts: 11, 6, 4, 3.
    const QList<std::pair<TGenreErreur, int>> attendu = {
        {TGenreErreur::Autre, 11},
        {TGenreErreur::DemiUnite, 6},
        {TGenreErreur::InversionCoordonnees, 4},
        {TGenreErreur::UneUnite, 3},
    };
    QCOMPARE(classe.eleve("DUPONT").erreurs, attendu);
    // The damaged line of Martin's journal is left out, the others counted.
    const QList<std::pair<TGenreErreur, int>> martin = {
        {TGenreErreur::SigneOrdonnee, 4},
        {TGenreErreur::SigneAbscisse, 3},
        {TGenreErreur::DeuxSignes, 1},
        {TGenreErreur::Ecriture, 1},
    };
    QCOMPARE(classe.eleve("MARTIN").erreurs, martin);
    QCOMPARE(classe.eleve("MARTIN").seances.size(), 3);
}

// Each row names a journal of the fixture, the bytes to add to it and the number of damaged lines
// expected in the whole file, those of the fixture included. That is why the plain Martin row
// expects 1.
void TestBilanModel::summaryAgreesWithTheFullReading_data()
{
    QTest::addColumn<QString>("journal");
    // Lines added at the end of the journal.
    QTest::addColumn<QByteArray>("ajout");
    QTest::addColumn<int>("nbAbimees");
    // A valid line of 26 fields: six for the run, then four for each of five questions. Only the
    // first question is filled in, so the run is valid but unfinished.
    const QByteArray bonne =
        "2026-12-22T10:00:00;CARTILO;CARTI4;marquer;4;97;1 1;1;0;;;;;;;;;;;;;;;;;";
    QTest::newRow("Dupont") << "DUPONT.jnl" << QByteArray() << 0;
    QTest::newRow("Martin, a damaged score") << "MARTIN.jnl" << QByteArray() << 1;
    // The added line is dated 1 December, before the last CARTI1 run already in the journal, on 21
    // December. The date of the last session must therefore come from comparing dates and not from
    // the position in the file.
    QTest::newRow("best after the last")
        << "DUPONT.jnl"
        << QByteArray("2026-12-01T08:00:00;CARTILO;CARTI1;marquer;1;99;1 1;1;0;;;;;;;;;;;;;;;;;\n")
        << 0;
    // The first added line ends with CRLF and the second with the end of the file. Neither may
    // count as damaged, and the carriage return must not end up in the last field.
    QTest::newRow("CRLF and no final end of line") << "DUPONT.jnl" << bonne + "\r\n" + bonne << 0;
    // Each entry breaks one rule of the line format, so that the quick reading has to refuse the
    // same lines as the full one, with the same reason. For instance 101 is just above the highest
    // score, and demi|demi gives two errors for a single try.
    const std::pair<const char*, QByteArray> abimees[] = {
        {"few fields", "2026-12-22T10:00:00;CARTILO;CARTI4;marquer;4;97"},
        {"date", "2026-13-22T10:00:00;CARTILO;CARTI4;marquer;4;97;1 1;1;0;;;;;;;;;;;;;;;;;"},
        {"program", "2026-12-22T10:00:00;CARTI-LO;CARTI4;marquer;4;97;1 1;1;0;;;;;;;;;;;;;;;;;"},
        {"mode", "2026-12-22T10:00:00;CARTILO;CARTI4;cliquer;4;97;1 1;1;0;;;;;;;;;;;;;;;;;"},
        {"level", "2026-12-22T10:00:00;CARTILO;CARTI4;marquer;quatre;97;1 1;1;0;;;;;;;;;;;;;;;;;"},
        {"score above 100",
         "2026-12-22T10:00:00;CARTILO;CARTI4;marquer;4;101;1 1;1;0;;;;;;;;;;;;;;;;;"},
        {"target", "2026-12-22T10:00:00;CARTILO;CARTI4;marquer;4;97;1,5 1;1;0;;;;;;;;;;;;;;;;;"},
        {"skipped", "2026-12-22T10:00:00;CARTILO;CARTI4;marquer;4;97;1 1;1;2;;;;;;;;;;;;;;;;;"},
        {"error code",
         "2026-12-22T10:00:00;CARTILO;CARTI4;marquer;4;97;1 1;2;0;Demi;;;;;;;;;;;;;;;;"},
        {"more errors than tries",
         "2026-12-22T10:00:00;CARTILO;CARTI4;marquer;4;97;1 1;1;0;demi|demi;;;;;;;;;;;;;;;;"},
        {"question after an empty one",
         "2026-12-22T10:00:00;CARTILO;CARTI4;marquer;4;97;;;;;1 1;1;0;;;;;;;;;;;;;"},
    };
    // The good line after the damaged one shows that reading picks up again at the next line.
    // Dupont's own journal has no damaged line, so the total is 1.
    for (const auto& [nom, ligne] : abimees)
        QTest::addRow("damaged %s, then a good line", nom)
            << "DUPONT.jnl" << ligne + "\n" + bonne + "\n"
            << 1;
    // Both lines are well formed, so none counts as damaged, yet neither may change a cell: the
    // first is another program's and the second has a theme without an index.
    QTest::newRow("other program and unknown theme")
        << "DUPONT.jnl"
        << QByteArray("2026-12-22T10:00:00;FRACTIX;CARTI4;marquer;4;99;1 1;1;0;;;;;;;;;;;;;;;;;\n"
                      "2026-12-22T11:00:00;CARTILO;CARTI5;marquer;5;99;1 1;1;0;;;;;;;;;;;;;;;;;\n")
        << 0;
}

// The overview reads journals with LireJournalEleve, which fills the pupil's totals as it goes.
// LireJournal, which returns the lines themselves, serves as the reference: whatever the added
// bytes, both must agree on the state, the damaged lines, the cells and the errors.
void TestBilanModel::summaryAgreesWithTheFullReading()
{
    QFETCH(QString, journal);
    QFETCH(QByteArray, ajout);
    QFETCH(int, nbAbimees);
    m_classe->ajouter(journal, ajout);
    const QString chemin = m_classe->Chemin(journal);
    const TLectureJournal complete = LireJournal(chemin);
    TEleve eleve;
    const TLectureJournal resume = LireJournalEleve(chemin, eleve);
    QCOMPARE(resume.etat, complete.etat);
    QCOMPARE(abimees(resume), abimees(complete));
    QCOMPARE(complete.abimees.size(), nbAbimees);
    // The quick reading hands back no lines; its results are in eleve. Filling this list would
    // bring back the memory cost of a long journal.
    QVERIFY(resume.lignes.isEmpty());
    const auto attendus = themesDeLaLectureComplete(chemin);
    for (int theme = 0; theme < NombreThemesCartilo; ++theme) {
        QCOMPARE(eleve.themes[theme].meilleur, attendus[theme].meilleur);
        // For a theme without a run, both sides are dates that were never set, and these must
        // compare equal too.
        QCOMPARE(eleve.themes[theme].derniereSeance.DateHeure(),
                 attendus[theme].derniereSeance.DateHeure());
    }
    qsizetype erreurs = 0;
    int reponses = 0;
    // There is no filter on the program here, unlike in themesDeLaLectureComplete: the errors and
    // answers of other programs' valid lines count as well.
    for (const TLigneJournal& ligne : complete.lignes)
        for (const TQuestionJournal& question : ligne.questions) {
            erreurs += question.erreurs.size();
            reponses += question.essais;
        }
    qsizetype comptees = 0;
    // Summing over the kinds shows that no error is lost or counted twice when they are grouped.
    for (const auto& [genre, nombre] : eleve.erreurs)
        comptees += nombre;
    QCOMPARE(comptees, erreurs);
    // Every error is one answer: the shares of the error table are of these.
    QCOMPARE(eleve.reponses, reponses);
}

// Years of runs that Cartilo went on appending: every run counts in the cells, the history
// keeps the most recent ones and says what it left out.
void TestBilanModel::aJournalOfAnySizeIsReadWithItsRecentHistory()
{
    // The runs are one minute apart, so the date of run i is debut plus i * 60 seconds and the
    // expected dates below can be computed from the index.
    constexpr int nbRuns = 240000;
    const QDateTime debut(QDate(2020, 1, 6), QTime(8, 0));
    QByteArray contenu = QByteArray(EnTeteJournal) + '\n';
    for (int i = 0; i < nbRuns; ++i) {
        // Only the very first run of CARTI1 is a 100; CARTI2 is last practised at the end.
        const int theme = i == nbRuns - 1 ? 2 : 1;
        // The other scores go from 40 to 89, so a best result of 100 can come from the first line
        // alone, which lies far outside the history kept.
        const int score = i == 0 ? 100 : 40 + i % 50;
        // A complete run of five questions, the first answered at the second try after one
        // inversion. Each line thus adds exactly one error, which makes the total easy to foresee.
        contenu += debut.addSecs(qint64(i) * 60).toString(Qt::ISODate).toLatin1() +
                   QStringLiteral(";CARTILO;CARTI%1;marquer;%1;%2;1 1;2;0;inversion;"
                                  "1 2;1;0;;1 3;1;0;;1 4;1;0;;1 5;1;0;\n")
                       .arg(theme)
                       .arg(score)
                       .toLatin1();
    }
    // At about 102 bytes a line the journal comes to some 24 million bytes. The check keeps a
    // later change of the line or of nbRuns from quietly turning this into a test of a small file.
    QVERIFY(contenu.size() > qsizetype(16) * 1024 * 1024);
    QFile journal(m_classe->Chemin(QStringLiteral("DUPONT.jnl")));
    // WriteOnly empties the file first, so the runs that the fixture gave Dupont are gone and the
    // counts below are those of the generated lines alone.
    QVERIFY(journal.open(QIODevice::WriteOnly));
    QCOMPARE(journal.write(contenu), contenu.size());
    journal.close();

    const TClasseLue classe(m_classe->dossier());
    const TEleve& dupont = classe.eleve("DUPONT");
    QCOMPARE(dupont.fichierJournal, QStringLiteral("DUPONT.jnl"));
    QCOMPARE(dupont.themes[IndexThemeCartilo(u"CARTI1")].meilleur, 100);
    QCOMPARE(dupont.themes[IndexThemeCartilo(u"CARTI2")].derniereSeance.DateHeure(),
             debut.addSecs(qint64(nbRuns - 1) * 60));
    // All 240000 errors are counted, one per run: the limit on the history doesn't apply to the
    // error table.
    QCOMPARE(dupont.erreurs,
             (QList<std::pair<TGenreErreur, int>>{{TGenreErreur::InversionCoordonnees, nbRuns}}));
    QCOMPARE(dupont.seances.size(), SeancesGardees);
    // With 10000 sessions kept, 230000 are left out. The first one kept is the run of index
    // 230000, and the check after this one finds its date from that index.
    QCOMPARE(dupont.seancesOmises, nbRuns - SeancesGardees);
    QCOMPARE(dupont.seances.first().horodatage.DateHeure(),
             debut.addSecs(qint64(nbRuns - SeancesGardees) * 60));
    QCOMPARE(dupont.seances.last().theme, IndexThemeCartilo(u"CARTI2"));
    // The numbers are formatted with the overview's own locale, because the separator between
    // thousands is a special space that would be easy to get wrong in a literal.
    const QLocale francais = LocaleBilan();
    QCOMPARE(RemarqueHistorique(dupont),
             QStringLiteral("Les %1 séances les plus anciennes ne sont pas sur le graphique : il "
                            "montre les %2 dernières.")
                 .arg(francais.toString(230000), francais.toString(10000)));
    // A long journal is no fault: leaving old sessions off the chart must not put the file among
    // the unreadable ones.
    for (const TFichierIllisible& illisible : classe.lecteur.illisibles())
        QVERIFY2(illisible.fichier != QLatin1String("DUPONT.jnl"), qPrintable(illisible.raison));
    // Martin's three sessions all fit on the chart, so there is nothing to remark.
    QVERIFY(RemarqueHistorique(classe.eleve("MARTIN")).isEmpty());
}

void TestBilanModel::aVeryDamagedJournalIsCountedWhole()
{
    constexpr int nbAbimees = 1000000;
    // Each added line is a lone x, so it has one field instead of 26. Dupont's journal already has
    // a header and six runs, which is why the first damaged line is number 8.
    m_classe->ajouter(QStringLiteral("DUPONT.jnl"), QByteArray("x\n").repeated(nbAbimees));
    const TClasseLue classe(m_classe->dossier());
    QStringList raisons;
    for (const TFichierIllisible& illisible : classe.lecteur.illisibles())
        if (illisible.fichier == QLatin1String("DUPONT.jnl"))
            raisons << illisible.raison;
    const QString premiere = QStringLiteral("ligne %1 : 1 champs au lieu de 26");
    const QString nombre = LocaleBilan().toString(nbAbimees);
    // A million bad lines make one entry with the full count and the first three as examples, so
    // the list stays readable. The arguments are passed in a single call to arg, which doesn't
    // look for markers in the texts it has just inserted.
    QCOMPARE(raisons,
             QStringList(QStringLiteral("journal, %1 lignes illisibles ignorées (%2 ; %3 ; "
                                        "%4 ; …)")
                             .arg(nombre, premiere.arg(8), premiere.arg(9), premiere.arg(10))));
    // The six good runs before the damage are kept.
    QCOMPARE(classe.eleve("DUPONT").seances.size(), 6);
}

void TestBilanModel::unreadableFilesAreListedWithTheirReason_data()
{
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QString>("raison");
    // 53 bytes is the size of the identity, the least a score file can hold.
    QTest::newRow("too short") << "ABIME.sco"
                               << "fichier trop court (30 octets) : l'identité d'un élève en "
                                  "occupe 53";
    QTest::newRow("foreign") << "NOTES.sco"
                             << "ce n'est pas une fiche d'élève : le nom, le prénom ou la classe "
                                "ne peut pas être lu";
    QTest::newRow("journal alone") << "ORPHELIN.jnl"
                                   << "journal sans fiche d'élève : il n'y a pas de fichier "
                                      "ORPHELIN.sco";
    QTest::newRow("damaged journal line")
        << "MARTIN.jnl"
        << "journal, ligne 4 illisible (score illisible (de 0 à 100)) : ignorée";
    // A score line takes 22 bytes. The 5 left over are reported, but Bernard is still shown with
    // his whole lines.
    QTest::newRow("line cut short")
        << "BERNARD.sco"
        << "la fin du fichier est une ligne incomplète (5 octets), ignorée";
}

void TestBilanModel::unreadableFilesAreListedWithTheirReason()
{
    QFETCH(QString, fichier);
    QFETCH(QString, raison);
    const TClasseLue classe(m_classe->dossier());
    QList<TFichierIllisible> trouves;
    for (const TFichierIllisible& illisible : classe.lecteur.illisibles())
        if (illisible.fichier == fichier)
            trouves << illisible;
    // Exactly one entry is expected for the file, so the same fault reported twice would fail
    // here.
    QCOMPARE(trouves, (QList<TFichierIllisible>{{fichier, raison}}));
    // One entry for each data row: nothing else in the folder may be listed, whichever row is
    // running.
    QCOMPARE(classe.lecteur.illisibles().size(), 5);
}

void TestBilanModel::linksFifosAndFoldersAreIgnored()
{
    // Would block on the FIFO or show Dupont twice if any of them were opened.
    const TClasseLue classe(m_classe->dossier());
    QCOMPARE(classe.modele.rowCount(), 5);
    QVERIFY(!classe.modele.eleveParCle("LIEN"));
    QVERIFY(!classe.modele.eleveParCle("TUBE"));
    QVERIFY(!classe.modele.eleveParCle("ARCHIVE"));
    // Ignored also means not reported. Comparing the start of the name covers a score file and a
    // journal alike.
    for (const TFichierIllisible& illisible : classe.lecteur.illisibles())
        QVERIFY2(!illisible.fichier.startsWith("LIEN") && !illisible.fichier.startsWith("TUBE") &&
                     !illisible.fichier.startsWith("ARCHIVE"),
                 qPrintable(illisible.fichier));
    QVERIFY(!classe.lecteur.nomsFichiers().contains("LIEN.sco"));
}

void TestBilanModel::secondSpellingsAndNamesThatAreNoCodeAreNamed()
{
    // This needs a file system that tells capitals from small letters. Elsewhere martin.sco is the
    // existing MARTIN.sco, and QFile::copy refuses to overwrite a file.
    QVERIFY(QFile::copy(m_classe->Chemin("MARTIN.sco"), m_classe->Chemin("martin.sco")));
    QVERIFY(QFile::copy(m_classe->Chemin("MARTIN.sco"), m_classe->Chemin("LEA MARTIN.sco")));
    // A name outside ASCII is read from the system's encoding like any other.
    QVERIFY(QFile::copy(m_classe->Chemin("MARTIN.sco"),
                        m_classe->Chemin(QStringLiteral("LÉAMARTIN.sco"))));
    const TClasseLue classe(m_classe->dossier());
    // The spelling the family's programs reach is the pupil; the other is named, not shown twice.
    QCOMPARE(classe.modele.rowCount(), 5);
    QCOMPARE(classe.eleve("MARTIN").fichierScores, QStringLiteral("MARTIN.sco"));
    QStringList raisons;
    // The .sco ending leaves out MARTIN.jnl, whose damaged line is listed as well and has its own
    // test.
    for (const TFichierIllisible& illisible : classe.lecteur.illisibles())
        if (illisible.fichier.contains("artin", Qt::CaseInsensitive) &&
            illisible.fichier.endsWith(".sco"))
            raisons << illisible.fichier + " : " + illisible.raison;
    QCOMPARE(raisons, (QStringList{"LEA MARTIN.sco : ce nom n'est pas un code d'élève (1 à 8 "
                                   "lettres ou chiffres sans accent) : aucun logiciel ne lit ce "
                                   "fichier",
                                   "LÉAMARTIN.sco : ce nom n'est pas un code d'élève (1 à 8 "
                                   "lettres ou chiffres sans accent) : aucun logiciel ne lit ce "
                                   "fichier",
                                   "martin.sco : même élève que MARTIN.sco, que les logiciels "
                                   "lisent à sa place : ignoré"}));
}

void TestBilanModel::scoreFileBytes_data()
{
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<bool>("eleve");
    QTest::addColumn<int>("lignes");
    QTest::addColumn<QString>("remarques");
    const QByteArray fiche = ficheBrute("DURAND", "Ana", "CM1");
    const QByteArray carti3 = ligneBrute("CARTI3", "CARTILO", 1, 88);
    // An identity without any score line is a valid pupil who hasn't played yet. One byte less, in
    // the next row, and the file is refused.
    QTest::newRow("identity only") << fiche << true << 0 << "";
    QTest::newRow("one byte short") << fiche.left(52) << false << 0 << "";
    QTest::newRow("two lines") << fiche + carti3 + carti3 << true << 2 << "";
    QByteArray nomTropLong = fiche;
    // Byte 0 is the length of the name, whose room is 20. A length of 21 would read into the first
    // name's field, so the whole file is refused.
    nomTropLong[0] = 21;
    QTest::newRow("name length above its room") << nomTropLong << false << 0 << "";
    QByteArray classeTropLongue = fiche;
    // Byte 42, after two fields of 21 bytes, is the length of the class, whose room is 10.
    classeTropLongue[42] = 11;
    QTest::newRow("class length above its room") << classeTropLongue << false << 0 << "";
    QByteArray abimee = carti3;
    // Byte 9 of a line, after the 9 bytes of the theme, is the length of the program's name, whose
    // room is 8. A bad length here costs this line and not the pupil.
    abimee[9] = 9;
    QTest::newRow("damaged line") << fiche + carti3 + abimee + carti3 << true << 2
                                  << "ligne de score n° 2 illisible, ignorée";
    // The 21 bytes at the end are one short of a line, the longest fragment possible. Of the three
    // whole lines, only the second is good, and the remarks are given in one fixed order.
    QTest::newRow("two damaged lines and a fragment")
        << fiche + abimee + carti3 + abimee + QByteArray(21, 'x') << true << 1
        << "lignes de score n° 1, 3 illisibles, ignorées|la fin du fichier est une ligne "
           "incomplète (21 octets), ignorée";
}

void TestBilanModel::scoreFileBytes()
{
    QFETCH(QByteArray, octets);
    QFETCH(bool, eleve);
    QFETCH(int, lignes);
    QFETCH(QString, remarques);
    const QString chemin = m_classe->Chemin("DURAND.sco");
    // The fixture has no such pupil, so the added bytes are the whole file.
    m_classe->ajouter("DURAND.sco", octets);
    QString raison;
    QStringList trouvees;
    const std::optional<TEleve> lu = EleveDeLaLecture(LireScores(chemin), raison, trouvees);
    QCOMPARE(lu.has_value(), eleve);
    // A reason is given exactly when no pupil comes out. Faults that leave the pupil readable go
    // to trouvees instead.
    QCOMPARE(raison.isEmpty(), eleve);
    // A refused file has nothing more to compare, and lu must not be dereferenced.
    if (!lu)
        return;
    QCOMPARE(lu->lignes.size(), lignes);
    QCOMPARE(trouvees.join('|'), remarques);
}

void TestBilanModel::unreadableFolderKeepsThePupilsShown()
{
    TLecteurClasse absent(m_classe->Chemin("nulle-part"));
    const TChangements rien = absent.actualiser();
    // A first reading that fails brings no pupils and still gives the reason, which the window can
    // show.
    QVERIFY(rien.eleves.isEmpty());
    QVERIFY(!absent.dossierLisible());
    QCOMPARE(absent.raisonDossier(),
             QStringLiteral("Le dossier « %1 » ne peut pas être lu : il n'existe pas.")
                 .arg(QDir::toNativeSeparators(m_classe->Chemin("nulle-part"))));

    // A folder gone for a moment (a network share) keeps the last rows, then comes back.
    const QString ailleurs = m_classe->dossier() + QStringLiteral("-ailleurs");
    // This first reading must come before the rename, so that there are rows to keep.
    TClasseLue classe(m_classe->dossier());
    QVERIFY(QDir().rename(m_classe->dossier(), ailleurs));
    const TChangements pendant = classe.lecteur.actualiser();
    QVERIFY(pendant.illisiblesChanges);
    // A folder that can't be read says nothing about its files, so no pupil may be reported as
    // removed. illisiblesChanges is still set, to make the display show the fault.
    QVERIFY(pendant.retires.isEmpty());
    classe.modele.appliquer(pendant);
    QCOMPARE(classe.modele.rowCount(), 5);
    QVERIFY(!classe.lecteur.dossierLisible());
    QVERIFY(QDir().rename(ailleurs, m_classe->dossier()));
    const TChangements apres = classe.lecteur.actualiser();
    QVERIFY(classe.lecteur.dossierLisible());
    QVERIFY(apres.illisiblesChanges);
    // Renaming the folder there and back changed none of its files, so no pupil is read again.
    QVERIFY(apres.eleves.isEmpty());
}

// The report is rich text: a folder or file name is shown as it is, never read as markup or
// control characters.
void TestBilanModel::reportShowsNamesAsText()
{
    TContenuBilan contenu;
    contenu.dossier = QStringLiteral("/école/<img src=x>\nCM2");
    contenu.date = QDateTime(QDate(2026, 12, 24), QTime(16, 40));
    // The name holds an escape character, which could act on a terminal, and angle brackets, which
    // rich text would take for a tag.
    contenu.illisibles = {{QStringLiteral("A\x1b[2J<b>.sco"), QStringLiteral("raison")}};
    const QString html = BilanHtml(contenu);
    // The brackets become entities and the line break is written as a backslash and an n, so the
    // folder's name stays on one line.
    QVERIFY2(html.contains(QStringLiteral("Dossier /école/&lt;img src=x&gt;\\nCM2 · ")),
             qPrintable(html));
    // The outer bold tag is the report's own; the one inside the file's name comes out as plain
    // text.
    QVERIFY2(html.contains(QStringLiteral("<b>A\\x1b[2J&lt;b&gt;.sco</b> : raison")),
             qPrintable(html));
    // This holds for the whole report, so BilanHtml must not put line breaks in its own markup
    // either.
    QVERIFY(!html.contains(QLatin1Char('\x1b')) && !html.contains(QLatin1Char('\n')));
}

void TestBilanModel::fileVanishingDuringTheListingIsSimplyGone()
{
    // Dupont's score file goes between the folder's listing and the look at its entry.
    TLecteurClasse lecteur(m_classe->dossier(), [](const QString& dossier) {
        // The reader takes the function that lists the folder as a parameter. ListerDossierClasse
        // calls the inner function with each name before it looks at the entry, which lets the
        // test delete the file at just that moment, without a race between threads.
        return ListerDossierClasse(dossier, [&dossier](const QString& nom) {
            if (nom == QLatin1String("DUPONT.sco"))
                QVERIFY(QFile::remove(dossier + QStringLiteral("/DUPONT.sco")));
        });
    });
    // The CSV is produced through the same path as the command line, so the status and the
    // messages are checked along with the rows.
    const TSortieCsv csv = ProduireCsv(lecteur);
    // The fixture's unreadable files don't change the status, and neither does a file that
    // disappears on the way.
    QCOMPARE(csv.statut, 0);
    QVERIFY2(lecteur.dossierLisible(), qPrintable(lecteur.raisonDossier()));
    const QList<QByteArray> lignes = csv.sortie.trimmed().split('\n');
    // The header and the four other pupils.
    QCOMPARE(lignes.size(), 5);
    QVERIFY(!csv.sortie.contains("DUPONT"));
    QVERIFY(csv.sortie.contains("MARTIN"));
    // Only the score file is looked for: Dupont's journal is still there, and what is said of it
    // is not checked here.
    QVERIFY2(!csv.erreurs.contains("illisible DUPONT.sco"), qPrintable(csv.erreurs));
}

// An empty list of reasons means that the file counts as simply gone, with no message for the
// teacher. Only a regular file that refuses to open deserves a reason.
void TestBilanModel::scoreFileChangedBeforeItIsOpened_data()
{
    QTest::addColumn<QString>("changement");
    QTest::addColumn<QStringList>("raisons");
    QTest::newRow("gone") << "gone" << QStringList();
    QTest::newRow("a link in its place") << "link" << QStringList();
    QTest::newRow("a FIFO in its place") << "fifo" << QStringList();
    // Root can read a file whatever its permissions, so this row would fail when the tests run as
    // root.
    if (::geteuid() != 0)
        QTest::newRow("no longer readable")
            << "unreadable"
            << QStringList{"DUPONT.sco : impossible de l'ouvrir : la lecture n'est pas autorisée"};
}

void TestBilanModel::scoreFileChangedBeforeItIsOpened()
{
    QFETCH(QString, changement);
    QFETCH(QStringList, raisons);
    QList<TEntreeDossier> dupont;
    // The entries are listed before the change below, so LireCode works from a listing that is out
    // of date, as when another program acts between the two steps.
    for (const TEntreeDossier& entree : ListerDossierClasse(m_classe->dossier()).entrees)
        if (CleDuFichier(entree.nom) == QLatin1String("DUPONT"))
            dupont << entree;
    // The score file and the journal share the key. Both must be there before the change, or the
    // test would not show what it is meant to.
    QCOMPARE(dupont.size(), 2);
    const QString chemin = m_classe->Chemin("DUPONT.sco");
    if (changement == QLatin1String("unreadable")) {
        QVERIFY(QFile::setPermissions(chemin, QFileDevice::Permissions()));
    } else {
        QVERIFY(QFile::remove(chemin));
        if (changement == QLatin1String("link"))
            QVERIFY(QFile::link(m_classe->Chemin("MARTIN.sco"), chemin));
        else if (changement == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(chemin).constData(), 0644), 0);
    }
    // The journal is still in place, but without the score file there is no pupil and no complaint
    // about the journal either.
    const TLectureCode lecture = LireCode(m_classe->dossier(), dupont);
    QVERIFY(!lecture.eleve);
    QStringList trouvees;
    for (const TFichierIllisible& illisible : lecture.illisibles)
        trouvees << illisible.fichier + " : " + illisible.raison;
    QCOMPARE(trouvees, raisons);
}

void TestBilanModel::scoreFileIsReadUnderTheSharedLock()
{
    // Another program rewrites Dupont's file under its lock, its identity first: the overview
    // waits for it and reads the whole file.
    using namespace std::chrono_literals;
    const QString chemin = m_classe->Chemin("DUPONT.sco");
    // The bytes must be saved before the file is cut, as the thread writes them back afterwards.
    const QByteArray octets = lire(chemin);
    const TDescripteur fichier(::open(QFile::encodeName(chemin).constData(), O_RDWR | O_CLOEXEC));
    QVERIFY(fichier.EstOuvert());
    // The lock is held through a pointer so that the other thread can release it as soon as it has
    // finished writing, without waiting for the end of this function.
    auto verrou = std::make_unique<TVerrouFichier>(fichier.Fd(), chemin);
    // Cut to its identity, the file still looks like a valid pupil without results. A reading that
    // didn't wait for the lock would thus succeed, with 0 lines instead of 4.
    QCOMPARE(::ftruncate(fichier.Fd(), TFicheEleve::taille), 0);
    std::thread autreProgramme([&] {
        // The pause gives the reading below time to start while the file is still cut.
        std::this_thread::sleep_for(200ms);
        EcrireA(fichier.Fd(), 0, octets, chemin);
        verrou.reset();
    });
    const TClasseLue classe(m_classe->dossier());
    // The join comes before the check because a failed QCOMPARE returns at once, and destroying a
    // thread that is still joinable ends the program. The thread also uses local variables of this
    // function.
    autreProgramme.join();
    QCOMPARE(classe.eleve("DUPONT").lignes.size(), 4);
}

void TestBilanModel::csvIsTheExpectedFile()
{
    const TClasseLue classe(m_classe->dossier());
    QList<const TEleve*> eleves;
    for (int ligne = 0; ligne < classe.modele.rowCount(); ++ligne)
        eleves << &classe.modele.eleve(ligne);
    const QByteArray csv = EcrireCsv(TrierParNom(eleves));
    // The file starts with the UTF-8 byte order mark, which lets a spreadsheet recognise the
    // encoding of the accents. Checking the start separately makes a wrong header easy to tell
    // from a wrong figure.
    QVERIFY(csv.startsWith("\xEF\xBB\xBFNom;Prénom;Classe;Code;Moyenne;Marquer 1 dernier;"));
    // The comparison is byte for byte, so any wanted change of the columns or of the format needs
    // the reference file to be updated too.
    QCOMPARE(csv, lire(QStringLiteral(CARTILO_CSV_ATTENDU)));
}

// Two protections are combined: quotes around a text that holds a separator or a quote, with inner
// quotes doubled, and an apostrophe before a text that a spreadsheet would run as a formula. In
// =A;B the apostrophe goes inside the quotes.
void TestBilanModel::csvKeepsTextsAsText_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QByteArray>("champ");
    QTest::newRow("plain") << "DUPONT" << QByteArray("DUPONT");
    QTest::newRow("separator") << "DU;PONT" << QByteArray("\"DU;PONT\"");
    QTest::newRow("quote") << "O\"NEIL" << QByteArray("\"O\"\"NEIL\"");
    QTest::newRow("formula") << "=1+1" << QByteArray("'=1+1");
    QTest::newRow("formula with separator") << "=A;B" << QByteArray("\"'=A;B\"");
    QTest::newRow("minus") << "-X" << QByteArray("'-X");
    QTest::newRow("at sign") << "@SOMME" << QByteArray("'@SOMME");
}

void TestBilanModel::csvKeepsTextsAsText()
{
    QFETCH(QString, nom);
    QFETCH(QByteArray, champ);
    TEleve eleve;
    eleve.nom = nom;
    eleve.code = QStringLiteral("X");
    const QList<QByteArray> lignes = EcrireCsv({&eleve}).split('\n');
    QVERIFY(lignes.size() >= 2);
    QCOMPARE(lignes[1].split(';').first(), champ.split(';').first());
    QVERIFY(lignes[1].startsWith(champ + ';'));
}

void TestBilanModel::themeRowsGiveTheMeanAndTheNumberBelow76()
{
    const TClasseLue classe(m_classe->dossier());
    // The figures are those of the pupils the filter shows. Without a filter, that is the whole
    // folder.
    const TSynthese tous = CalculerSynthese(classe.filtre.elevesAffiches());
    const TSyntheseTheme& carti2 = tous[IndexThemeCartilo(u"CARTI2")];
    QCOMPARE(carti2.eleves, 2);
    // Dupont's 52 and the other pupil's 76 give 128 / 2 = 64. Only one of them is below the bar,
    // since 76 itself passes.
    QCOMPARE(*carti2.moyenne, 64.0);
    QCOMPARE(carti2.sousLaBarre, 1);
    const TSyntheseTheme& carti1 = tous[IndexThemeCartilo(u"CARTI1")];
    QCOMPARE(carti1.eleves, 2);
    // Dupont's 84 and a 40 from the other class give 124 / 2 = 62.
    QCOMPARE(*carti1.moyenne, 62.0);
    QCOMPARE(carti1.sousLaBarre, 1);
    // A theme that nobody tried has no mean at all, rather than a mean of 0 that would look like a
    // failure. The dereferences around this line are valid only because those themes have results.
    QVERIFY(!tous[IndexThemeCartilo(u"CARTI2Lu")].moyenne);

    TModeleSynthese modele;
    modele.definir(tous);
    // The rows of the summary follow the order of the themes, so the index serves directly as a
    // row number.
    const int ligne = IndexThemeCartilo(u"CARTI2");
    QCOMPARE(modele.index(ligne, TModeleSynthese::ColonneTheme).data().toString(),
             QStringLiteral("Marquer 2"));
    QCOMPARE(modele.index(ligne, TModeleSynthese::ColonneMoyenne).data().toString(),
             QStringLiteral("✘ 64,0"));
    QCOMPARE(modele.index(ligne, TModeleSynthese::ColonneSousLaBarre).data().toInt(), 1);

    // Over one class, the class's own figures.
    TClasseLue cm2b(m_classe->dossier());
    cm2b.filtre.definirClasse(QStringLiteral("CM2 B"));
    // Dupont's 84 is left out now, so the mean of CARTI1 falls from 62 to 40. No pupil of this
    // class has tried CARTI2.
    const TSynthese b = CalculerSynthese(cm2b.filtre.elevesAffiches());
    QCOMPARE(b[IndexThemeCartilo(u"CARTI2")].eleves, 0);
    QCOMPARE(*b[IndexThemeCartilo(u"CARTI1")].moyenne, 40.0);
    QCOMPARE(*b[IndexThemeCartilo(u"CARTI3")].moyenne, 92.0);
}

void TestBilanModel::filtersByClassAndByNameWithoutAccents_data()
{
    QTest::addColumn<QString>("classe");
    QTest::addColumn<QString>("recherche");
    QTest::addColumn<QStringList>("attendus");
    QTest::newRow("everyone") << ""
                              << ""
                              << QStringList{"BERNARD", "DUPONT", "LEFÈVRE", "MARTIN", "NOUVEAU"};
    QTest::newRow("one class") << "CM2 A"
                               << "" << QStringList{"DUPONT", "LEFÈVRE"};
    QTest::newRow("name without accent") << ""
                                         << "lefevre" << QStringList{"LEFÈVRE"};
    QTest::newRow("first name with accent") << ""
                                            << "HÉLÈNE" << QStringList{"LEFÈVRE"};
    // The search also works on the first name followed by the surname, and may stop in the middle
    // of a word.
    QTest::newRow("first name then surname") << ""
                                             << "léa mar" << QStringList{"MARTIN"};
    QTest::newRow("code") << ""
                          << "nouv" << QStringList{"NOUVEAU"};
    // Both conditions must hold: Dupont exists, but in CM2 A, so nobody is shown.
    QTest::newRow("class and name") << "CM2 B"
                                    << "dupont" << QStringList{};
}

void TestBilanModel::filtersByClassAndByNameWithoutAccents()
{
    QFETCH(QString, classe);
    QFETCH(QString, recherche);
    QFETCH(QStringList, attendus);
    TClasseLue lue(m_classe->dossier());
    // The expected names are in alphabetical order, so the filter is sorted by name before they
    // are compared.
    lue.filtre.sort(TModeleClasse::ColonneNom);
    lue.filtre.definirClasse(classe);
    lue.filtre.definirRecherche(recherche);
    QCOMPARE(noms(lue.filtre.elevesAffiches()), attendus);
}

void TestBilanModel::sortsByAnyColumnWithUntriedThemesLast()
{
    TClasseLue classe(m_classe->dossier());
    // Two pupils have a result for this theme, 76 and 52. The three others stay at the end in both
    // directions, in name order, so reversing the sort must not simply reverse the rows.
    classe.filtre.sort(colonne(u"CARTI2"), Qt::DescendingOrder);
    QCOMPARE(noms(classe.filtre.elevesAffiches()),
             (QStringList{"LEFÈVRE", "DUPONT", "BERNARD", "MARTIN", "NOUVEAU"}));
    classe.filtre.sort(colonne(u"CARTI2"), Qt::AscendingOrder);
    QCOMPARE(noms(classe.filtre.elevesAffiches()),
             (QStringList{"DUPONT", "LEFÈVRE", "BERNARD", "MARTIN", "NOUVEAU"}));
    // A pupil without any result has no mean and goes last here too.
    classe.filtre.sort(TModeleClasse::ColonneMoyenne, Qt::DescendingOrder);
    QCOMPARE(noms(classe.filtre.elevesAffiches()),
             (QStringList{"MARTIN", "DUPONT", "LEFÈVRE", "BERNARD", "NOUVEAU"}));
    classe.filtre.sort(TModeleClasse::ColonnePrenom, Qt::AscendingOrder);
    QCOMPARE(noms(classe.filtre.elevesAffiches()),
             (QStringList{"LEFÈVRE", "DUPONT", "MARTIN", "BERNARD", "NOUVEAU"}));
}

void TestBilanModel::refreshReadsOnlyThePupilsWhoseFilesChanged()
{
    TClasseLue classe(m_classe->dossier());
    // When nothing has changed, a second look must report nothing at all, neither pupils nor a
    // change of the unreadable files.
    QVERIFY(classe.lecteur.actualiser().EstVide());

    // One more line makes the file 22 bytes longer, which the next look must notice.
    m_classe->ajouter("MARTIN.sco", ligneBrute("CARTI2", "CARTILO", 1, 90));
    QVERIFY(QFile::remove(m_classe->Chemin("NOUVEAU.sco")));
    QFile nouveau(m_classe->Chemin("PETIT.sco"));
    QVERIFY(nouveau.open(QIODevice::WriteOnly));
    nouveau.write(ficheBrute("PETIT", "Tom", "CM2 A"));
    nouveau.close();
    // ABIME was no pupil, so its removal changes the list of unreadable files and does not appear
    // in retires.
    QVERIFY(QFile::remove(m_classe->Chemin("ABIME.sco")));

    const TChangements changements = classe.lecteur.actualiser();
    QStringList cles;
    for (const TEleve& eleve : changements.eleves)
        cles << eleve.cle;
    // The order of the pupils within a set of changes is not part of what is tested, so the keys
    // are sorted.
    cles.sort();
    QCOMPARE(cles, (QStringList{"MARTIN", "PETIT"}));
    QCOMPARE(changements.retires, QStringList{"NOUVEAU"});
    QVERIFY(changements.illisiblesChanges);
    // One entry fewer than the five of the first reading: the faults of files that were not read
    // again, such as BERNARD.sco, stay listed.
    QCOMPARE(classe.lecteur.illisibles().size(), 4);
}

void TestBilanModel::refreshKeepsSortFilterAndRows()
{
    TClasseLue classe(m_classe->dossier());
    classe.filtre.definirClasse(QStringLiteral("CM2 B"));
    classe.filtre.sort(colonne(u"CARTI2"), Qt::DescendingOrder);
    // Nobody in CM2 B has tried CARTI2 yet, so the three are in name order despite the descending
    // sort.
    QCOMPARE(noms(classe.filtre.elevesAffiches()), (QStringList{"BERNARD", "MARTIN", "NOUVEAU"}));
    // A persistent index follows its row when others move, as the selection of a view does. A
    // reset of the model would make it invalid.
    const QPersistentModelIndex nouveau = classe.filtre.index(2, 0);

    m_classe->ajouter("MARTIN.sco", ligneBrute("CARTI2", "CARTILO", 1, 90));
    // Both spies are set before the changes are applied, as they record nothing that was emitted
    // earlier.
    QSignalSpy changees(&classe.modele, &QAbstractItemModel::dataChanged);
    QSignalSpy remise(&classe.modele, &QAbstractItemModel::modelReset);
    classe.modele.appliquer(classe.lecteur.actualiser());
    // One pupil changed, so one signal is enough. The absence of a reset is what keeps the
    // selection and the scrolling of a view.
    QCOMPARE(changees.size(), 1);
    QCOMPARE(remise.size(), 0);
    QCOMPARE(classe.filtre.classe(), QStringLiteral("CM2 B"));
    QCOMPARE(classe.filtre.sortColumn(), colonne(u"CARTI2"));
    // Martin now has a result of 90 and moves above the untried pupils: the filter sorts again by
    // itself when the data change.
    QCOMPARE(noms(classe.filtre.elevesAffiches()), (QStringList{"MARTIN", "BERNARD", "NOUVEAU"}));
    QVERIFY(nouveau.isValid());
    QCOMPARE(classe.filtre.eleve(nouveau).nom, QStringLiteral("NOUVEAU"));
}

void TestBilanModel::followerSeesARunRecordedWhileOpen()
{
    TModeleClasse modele;
    TSuiviDossier suivi(modele);
    // The spy must exist before suivre starts the first reading, or the signal could be missed.
    QSignalSpy actualise(&suivi, &TSuiviDossier::actualise);
    suivi.suivre(m_classe->dossier());
    // Read off this thread, handed back through the event loop.
    QVERIFY(actualise.wait(5000));
    QCOMPARE(actualise.size(), 1);
    QCOMPARE(modele.eleveParCle("DUPONT")->themes[IndexThemeCartilo(u"CARTI2")].dernier, 52);

    // What the end of a recorded run writes: the score line in place, then the journal line.
    EcrireLigne(m_classe->dossier(), "DUPONT", ligneScore("CARTI2", 3, 88));
    const QDateTime maintenant(QDate(2026, 12, 24), QTime(16, 40));
    QVERIFY(
        AjouterAuJournal(m_classe->dossier(), "DUPONT", runJournal(maintenant, "CARTI2", 2, 88)));
    // Seen through the folder's watch, as the lock folders come and go, before the next look.
    QVERIFY(actualise.wait(TSuiviDossier::IntervalleReleveMs / 2));
    const TCelluleTheme& carti2 =
        modele.eleveParCle("DUPONT")->themes[IndexThemeCartilo(u"CARTI2")];
    QCOMPARE(carti2.dernier, 88);
    QCOMPARE(carti2.nbEssais, 3);
    // The new result beats the old best of 52, and it has to come from the journal line, since the
    // score line gives the last result alone.
    QCOMPARE(carti2.meilleur, 88);
    QCOMPARE(carti2.derniereSeance.DateHeure(), maintenant);
    // The pupil's row was updated and not added a second time.
    QCOMPARE(modele.rowCount(), 5);
}

// A class settings file Cartilo would ignore is listed with the unreadable files, and goes from
// the list once it is mended.
void TestBilanModel::followerTellsAnIgnoredClassSettingsFile()
{
    m_classe->ajouter("cartilo.ini", "[Autre]\r\nCoach=1\r\n");
    TModeleClasse modele;
    TSuiviDossier suivi(modele);
    QSignalSpy actualise(&suivi, &TSuiviDossier::actualise);
    suivi.suivre(m_classe->dossier());
    QVERIFY(actualise.wait(5000));
    // Gives the reason listed for cartilo.ini, or an empty text when the file isn't listed. It
    // asks the follower afresh at each call, which the repeated check at the end needs.
    const auto reglages = [&suivi]() -> QString {
        for (const TFichierIllisible& illisible : suivi.illisibles())
            if (illisible.fichier == QLatin1String("cartilo.ini"))
                return illisible.raison;
        return {};
    };
    QVERIFY2(reglages().startsWith("réglages de la classe ignorés par Cartilo : "),
             qPrintable(reglages()));

    // The teacher removes the foreign file, then saves the class's settings.
    QVERIFY(QFile::remove(m_classe->Chemin("cartilo.ini")));
    EcrireReglagesClasse(m_classe->dossier(), {true, std::nullopt, std::nullopt});
    // The check is repeated while the event loop runs, so the follower can do its work. Two
    // intervals leave time for a regular look, should the folder's watch not report the change.
    QTRY_VERIFY_WITH_TIMEOUT(reglages().isEmpty(), TSuiviDossier::IntervalleReleveMs * 2);
}

// This main creates an application object without a display. It supplies the event loop that the
// follower's signals and the waits depend on.
QTEST_GUILESS_MAIN(TestBilanModel)
#include "tst_bilan_model.moc"
