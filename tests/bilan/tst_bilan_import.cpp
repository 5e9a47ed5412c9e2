// SPDX-License-Identifier: GPL-3.0-or-later
// Importing a class list without a window: reading each kind of list in its real encoding, the
// plan (matching, codes, cut names, unreadable lines) and the creation of the files by the store.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <bilan/model/IdentiteEleve.h>
#include <bilan/model/ImportClasse.h>
#include <bilan/model/ListeClasse.h>
#include <scores/store/CodePage.h>
#include <scores/store/ErreurFichier.h>
#include <scores/store/FichierScores.h>
#include <sys/stat.h>

namespace {
// CARTILO_LISTES is a string literal given by the build, so the sample lists are found whatever
// the working directory.
QString liste(const QString& nom)
{
    return QStringLiteral(CARTILO_LISTES) + QLatin1Char('/') + nom;
}

// Gives an empty array when the file cannot be opened, so comparing with known bytes also proves
// that the file exists.
QByteArray lire(const QString& chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

// Creates the file or empties the one already there. It is closed when `fichier` goes out of
// scope, so the bytes can be read back as soon as the function returns.
void ecrire(const QString& chemin, const QByteArray& octets)
{
    QFile fichier(chemin);
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    QCOMPARE(fichier.write(octets), octets.size());
}

// A pupil as «line: surname / first name / class».
QStringList resume(const TListeClasse& lue)
{
    QStringList lignes;
    // The three texts go in with one call of arg(), which replaces them together: a «%» inside a
    // name is not taken for a placeholder.
    for (const TEleveListe& e : lue.eleves)
        lignes << QStringLiteral("%1: %2 / %3 / %4").arg(e.ligne).arg(e.nom, e.prenom, e.classe);
    for (const TLigneIllisible& l : lue.illisibles)
        lignes << QStringLiteral("%1: illisible").arg(l.ligne);
    return lignes;
}

// Builds the identity as the file stores it: the texts are converted to the DOS code page, so its
// bytes can be compared directly with a file's.
TFicheEleve fiche(const QString& nom, const QString& prenom, const QString& classe)
{
    TFicheEleve f;
    f.Nom = AnsiVersOem(nom);
    f.Prenom = AnsiVersOem(prenom);
    f.Classe = AnsiVersOem(classe);
    return f;
}

// Makes a list without unreadable lines, so that the plan can be tested without reading a file.
TListeClasse listeDe(const QList<TEleveListe>& eleves)
{
    TListeClasse l;
    l.format = TFormatListe::Tableur;
    l.eleves = eleves;
    return l;
}
} // namespace

// The tests follow the import in its own order. Bytes become a TListeClasse, TPlanImport compares
// it with the folder's TContenuDossier and decides line by line, and AppliquerImport() creates the
// files. Several tests change the folder between two of these steps, because the plan is a picture
// of the folder that may be out of date when it is applied. The last tests cover the store's own
// functions and the renaming of a class.
class TestBilanImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the slots in this order and calls each «_data» function first to fill the table
    // of the test of the same name.
    void readsEachKindOfList_data();
    void readsEachKindOfList();
    void detectsTheEncoding_data();
    void detectsTheEncoding();
    void unreadableListsSayWhy_data();
    void unreadableListsSayWhy();
    void keepsTheIneOfTheExports();

    void matchesPupilsAlreadyThere_data();
    void matchesPupilsAlreadyThere();
    void proposesCodesFromTheName_data();
    void proposesCodesFromTheName();
    void editedCodesAreChecked_data();
    void editedCodesAreChecked();
    void showsTheCutAndTheUnreadableLines();

    void createsNothingInADropBox();
    void createsByteExactFilesAndNothingOnReimport();
    void neverReplacesAFileCreatedMeanwhile();
    void storeCreatesOnlyWhereNothingHasTheName_data();
    void storeCreatesOnlyWhereNothingHasTheName();
    void storeRewritesOnlyTheIdentity_data();
    void storeRewritesOnlyTheIdentity();
    void renamesAClassForItsPupilsOnly();
};

// The expected texts carry the line number of the source file, which is how a teacher finds a
// faulty line again.
void TestBilanImport::readsEachKindOfList_data()
{
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("attendu");
    QTest::newRow("base élèves, Windows-1252, «;», en-tête à espaces")
        << "base-eleves.csv" << int(TFormatListe::BaseEleves)
        << QStringList{"2: MARTIN / Zoé / CM1 A",
                       "3: DE LA ROCHEFOUCAULD-LIANCOURT / Marie-Éléonore / CM1 A",
                       "6: PETIT / Jules / CM1 A", "7: ŒUVRE / Noël / CM1 A", "4: illisible"};
    // The comma separates the fields here, yet «BERNARD, dite Nana» stays one surname because it
    // is quoted.
    QTest::newRow("base élèves «Classe», UTF-8 avec BOM, «,», guillemets")
        << "base-eleves-classe.csv" << int(TFormatListe::BaseEleves)
        << QStringList{"2: MARTIN / Zoé / CM1 A", "3: BERNARD, dite Nana / Léa / CM1 A"};
    QTest::newRow("tableur, ISO-8859-15, tabulations")
        << "tableur.txt" << int(TFormatListe::Tableur)
        << QStringList{"2: LEFÈVRE / Cœline / CM2", "3: ÉTIENNE / Simon / CM2", "4: illisible"};
    // In an XML list the number is also a line of the file, not the rank of the pupil.
    QTest::newRow("ElevesSansAdresses.xml, ISO-8859-15, sortis exclus, nom d'usage")
        << "ElevesSansAdresses.xml" << int(TFormatListe::Siecle)
        << QStringList{"9: BŒUF / Chloé / 6A", "16: MOREAU / Léo / 6B", "27: illisible"};
}

void TestBilanImport::readsEachKindOfList()
{
    QFETCH(QString, fichier);
    QFETCH(int, format);
    QFETCH(QStringList, attendu);
    // LireFichierListe() gets no hint of format or encoding: both have to be found from the file.
    const TListeClasse lue = LireFichierListe(liste(fichier));
    QCOMPARE(int(lue.format), format);
    QCOMPARE(resume(lue), attendu);
}

void TestBilanImport::detectsTheEncoding_data()
{
    // No encoding is announced with the bytes, so each row has a byte that tells one reading from
    // another.
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("texte");
    QTest::newRow("UTF-8") << QByteArray("No\xC3\xABl") << QStringLiteral("Noël");
    // The three bytes of the mark must not end up in the text, where they would spoil the first
    // column's name.
    QTest::newRow("UTF-8 avec BOM")
        << QByteArray("\xEF\xBB\xBFNo\xC3\xABl") << QStringLiteral("Noël");
    // 0xEB followed by a plain «l» is not valid UTF-8, so the text is read with one byte per
    // character.
    QTest::newRow("ISO-8859-1") << QByteArray("No\xEBl") << QStringLiteral("Noël");
    // 0xBD is «½» in ISO-8859-1 and «œ» in ISO-8859-15; the second reading is the one wanted in a
    // French name.
    QTest::newRow("ISO-8859-15 (œ)") << QByteArray("C\xBDur") << QStringLiteral("Cœur");
    // 0x8C and 0x9C are control codes in the ISO-8859 sets but letters in Windows-1252, which
    // decides for the latter.
    QTest::newRow("Windows-1252 (Œ, œ)") << QByteArray("\x8C\x9C \xE9") << QStringLiteral("Œœ é");
}

void TestBilanImport::detectsTheEncoding()
{
    QFETCH(QByteArray, octets);
    QFETCH(QString, texte);
    QCOMPARE(DecoderTexteListe(octets), texte);
}

void TestBilanImport::unreadableListsSayWhy_data()
{
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<int>("ligne");
    // An empty input still reports a line, the first, so the message has a place to point to.
    QTest::newRow("vide") << QByteArray() << 1;
    QTest::newRow("en-tête sans classe") << QByteArray("\n\nNom;Prénom\nA;B\n") << 3;
    // The tag that closes nothing is on the fifth line, and that is the line reported, not the
    // start of the open element.
    QTest::newRow("XML abîmé")
        << QByteArray("<?xml version=\"1.0\"?>\n<BEE_ELEVES>\n<DONNEES><ELEVES>\n<ELEVE>\n</X>")
        << 5;
    QTest::newRow("XML sans élève") << QByteArray("<BEE_ELEVES/>") << 1;
}

void TestBilanImport::unreadableListsSayWhy()
{
    QFETCH(QByteArray, octets);
    QFETCH(int, ligne);
    // A bad list is no exception: it comes back without pupils and with one unreadable line that
    // carries the reason.
    const TListeClasse lue = LireListeClasse(octets);
    QVERIFY(lue.eleves.isEmpty());
    QCOMPARE(lue.illisibles.size(), 1);
    QCOMPARE(lue.illisibles[0].ligne, ligne);
    QVERIFY(!lue.illisibles[0].raison.isEmpty());
}

void TestBilanImport::keepsTheIneOfTheExports()
{
    QCOMPARE(LireFichierListe(liste("base-eleves.csv")).eleves[0].ine, "100000001AA");
    QCOMPARE(LireFichierListe(liste("ElevesSansAdresses.xml")).eleves[0].ine, "200000001BB");
}

void TestBilanImport::matchesPupilsAlreadyThere_data()
{
    // Each row is compared with the two pupils set up in matchesPupilsAlreadyThere(). Surname,
    // first name and class must all agree for a pupil to count as already there.
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("classe");
    QTest::addColumn<bool>("dejaLa");
    QTest::newRow("mêmes textes") << "MARTIN"
                                  << "Zoé"
                                  << "CM1" << true;
    // «Martin», «ZOE» and «cm1» match MARTIN, Zoé and CM1 once case and accents are set aside.
    QTest::newRow("casse et accents") << "Martin"
                                      << "ZOE"
                                      << "cm1" << true;
    QTest::newRow("espaces en trop") << " MARTIN "
                                     << "Zoé"
                                     << "CM1 " << true;
    // The same name in another class is a new pupil, since two children may share a name.
    QTest::newRow("autre classe") << "MARTIN"
                                  << "Zoé"
                                  << "CM2" << false;
    // «Zoë» and «Zoé» are both «Zoe» without their accents, so this is still the same pupil.
    QTest::newRow("autre prénom") << "MARTIN"
                                  << "Zoë"
                                  << "CM1" << true;
    QTest::newRow("autre élève") << "MARTIN"
                                 << "Lou"
                                 << "CM1" << false;
    // The file keeps 20 characters: the list's longer name is the same pupil.
    QTest::newRow("nom coupé dans la fiche") << "DE LA ROCHEFOUCAULD-LIANCOURT"
                                             << "Marie"
                                             << "CM1" << true;
}

void TestBilanImport::matchesPupilsAlreadyThere()
{
    QFETCH(QString, nom);
    QFETCH(QString, prenom);
    QFETCH(QString, classe);
    QFETCH(bool, dejaLa);
    TContenuDossier dossier;
    // The second surname is exactly 20 characters long, as a file gives it back after the cut.
    dossier.eleves = {{"ZOE", "MARTIN", "Zoé", "CM1"},
                      {"MARIE", "DE LA ROCHEFOUCAULD-", "Marie", "CM1"}};
    // The codes taken are given apart from the pupils, because a code can be in use without a
    // pupil's identity to go with it.
    dossier.codesPris = {"ZOE", "MARIE"};
    // The empty field is the pupil's `ine`, and 2 is the line in the list.
    const TPlanImport plan(listeDe({{nom, prenom, classe, {}, 2}}), dossier);
    QCOMPARE(plan.lignes().size(), 1);
    QCOMPARE(plan.lignes()[0].action == TActionImport::DejaLa, dejaLa);
    // A pupil already there is shown with the code of the existing file, not with a new proposal.
    if (dejaLa)
        QVERIFY(plan.lignes()[0].code == "ZOE" || plan.lignes()[0].code == "MARIE");
}

void TestBilanImport::proposesCodesFromTheName_data()
{
    // `pris` holds the codes already used in the folder; the other columns are the pupil and the
    // code expected.
    QTest::addColumn<QStringList>("pris");
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("code");
    QTest::newRow("prénom") << QStringList{} << "Zoé"
                            << "MARTIN"
                            << "ZOE";
    // Hyphen and space are dropped and the accent removed: «Jean- Noël» gives exactly eight
    // letters, JEANNOEL.
    QTest::newRow("accents, espaces et tiret") << QStringList{} << "Jean- Noël"
                                               << "X"
                                               << "JEANNOEL";
    // The ligature becomes two letters, so «Cœline» has seven in its code.
    QTest::newRow("ligatures") << QStringList{} << "Cœline"
                               << "X"
                               << "COELINE";
    // MAXIMILIEN has ten letters and is cut after the eighth.
    QTest::newRow("huit lettres au plus") << QStringList{} << "Maximilien"
                                          << "X"
                                          << "MAXIMILI";
    // ZOE is taken even though the list writes «zoé», so a 2 is added; there is room for it within
    // eight characters.
    QTest::newRow("pris, quelle que soit la casse") << QStringList{"ZOE"} << "zoé"
                                                    << "X"
                                                    << "ZOE2";
    // MAXIMILI fills the eight places, so the digit takes the last one. MAXIMIL2 is taken as well,
    // which leads to MAXIMIL3.
    QTest::newRow("chiffre à la place de la huitième lettre")
        << QStringList{"MAXIMILI", "MAXIMIL2"} << "Maximilien"
        << "X"
        << "MAXIMIL3";
    // A first name that yields no letter from A to Z gives way to the surname.
    QTest::newRow("prénom sans lettre ASCII") << QStringList{} << "Ωμέγα"
                                              << "Durand"
                                              << "DURAND";
    // When neither name gives a letter, a fixed word is used, so the proposal is not empty.
    QTest::newRow("aucune lettre") << QStringList{} << "Ωμέγα"
                                   << "Ωμέγα"
                                   << "ELEVE";
}

void TestBilanImport::proposesCodesFromTheName()
{
    QFETCH(QStringList, pris);
    QFETCH(QString, prenom);
    QFETCH(QString, nom);
    QFETCH(QString, code);
    TContenuDossier dossier;
    dossier.codesPris = QSet<QString>(pris.begin(), pris.end());
    const TPlanImport plan(listeDe({{nom, prenom, "CM1", {}, 2}}), dossier);
    // The folder has codes but no pupils, so no line can match and the pupil is new in each row.
    QCOMPARE(plan.lignes()[0].action, TActionImport::Nouveau);
    QCOMPARE(plan.lignes()[0].code, code);
}

void TestBilanImport::editedCodesAreChecked_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("accepte");
    // Lower case is accepted and stored in capitals, so the plan holds ZOZO.
    QTest::newRow("libre, en minuscules") << "zozo" << true;
    QTest::newRow("huit caractères") << "ABCD1234" << true;
    QTest::newRow("vide") << "" << false;
    QTest::newRow("neuf caractères") << "ABCDE12345" << false;
    QTest::newRow("accent") << "ZOÉ" << false;
    QTest::newRow("espace") << "ZO E" << false;
    // «dupont» clashes with DUPONT: codes are compared without regard to case.
    QTest::newRow("pris dans le dossier, autre casse") << "dupont" << false;
    QTest::newRow("pris par un journal sans fiche") << "ORPHELIN" << false;
    // LEO is not in the folder: it is refused because the plan itself has given it to the second
    // pupil.
    QTest::newRow("proposé à un autre élève") << "LEO" << false;
    // A pupil's own code must not count as taken, or confirming the proposal unchanged would be
    // refused.
    QTest::newRow("son propre code") << "ZOE" << true;
}

void TestBilanImport::editedCodesAreChecked()
{
    QFETCH(QString, code);
    QFETCH(bool, accepte);
    TContenuDossier dossier;
    dossier.codesPris = {"DUPONT", "ORPHELIN"};
    TPlanImport plan(listeDe({{"MARTIN", "Zoé", "CM1", {}, 2}, {"DURAND", "Léo", "CM1", {}, 3}}),
                     dossier);
    // refusCode() gives the reason, empty when the code is fine, and changerCode() must come to
    // the same verdict when it applies it.
    QCOMPARE(plan.refusCode(0, code).isEmpty(), accepte);
    QCOMPARE(plan.changerCode(0, code), accepte);
    // A refused code leaves the earlier proposal in place, so the plan keeps a usable code.
    QCOMPARE(plan.lignes()[0].code, accepte ? code.toUpper() : QStringLiteral("ZOE"));
}

void TestBilanImport::showsTheCutAndTheUnreadableLines()
{
    // An empty folder is given, so each readable line is a new pupil.
    const TPlanImport plan(LireFichierListe(liste("base-eleves.csv")), TContenuDossier{});
    const QStringList apercu = LignesApercu(plan);
    // value() gives an empty text past the end, so a preview that is too short fails the
    // comparison without reading out of range.
    QCOMPARE(apercu.value(0), "ligne;action;nom;prenom;classe;code;remarque");
    QCOMPARE(apercu.value(1), "2;nouveau;MARTIN;Zoé;CM1 A;ZOE;");
    // The preview keeps the full name of the list and puts what the file will hold in the remark.
    QCOMPARE(apercu.value(2),
             "3;nouveau;DE LA ROCHEFOUCAULD-LIANCOURT;Marie-Éléonore;CM1 A;MARIEELE;coupé dans "
             "la fiche : DE LA ROCHEFOUCAULD- / Marie-Éléonore / CM1 A");
    QCOMPARE(apercu.value(3),
             "4;illisible;;;;;il manque le nom, le prénom ou la classe de l'élève");
    // One header, four new pupils and one unreadable line make six.
    QCOMPARE(apercu.size(), 6);
    QCOMPARE(plan.nombre(TActionImport::Nouveau), 4);
    QCOMPARE(plan.nombre(TActionImport::Illisible), 1);
}

// In a drop box every pupil's file must be the pupil's own: the teacher's import creates none.
void TestBilanImport::createsNothingInADropBox()
{
    QTemporaryDir dossier;
    // Others may write in the folder and enter it but not list it, which is what makes it a drop
    // box; the owner keeps full rights.
    QVERIFY(QFile::setPermissions(
        dossier.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                            QFileDevice::WriteOther | QFileDevice::ExeOther));
    // The plan is built as usual, with its new pupils: the refusal comes when it is applied.
    const TPlanImport plan(LireFichierListe(liste("base-eleves.csv")),
                           LireContenuDossier(dossier.path()));
    const TResultatImport fait = AppliquerImport(dossier.path(), plan);
    QCOMPARE(fait.creees, 0);
    // Each pupil that was to be created gets its own failure, so none is dropped without a word.
    QCOMPARE(fait.echecs.size(), plan.nombre(TActionImport::Nouveau));
    QVERIFY(fait.echecs.first().raison.contains(QStringLiteral("dossier de dépôt")));
    QVERIFY(QDir(dossier.path()).entryList(QDir::Files).isEmpty());
}

void TestBilanImport::createsByteExactFilesAndNothingOnReimport()
{
    QTemporaryDir dossier;
    // A pupil who is not in the list, there to show that an import leaves the other files alone.
    QVERIFY(QFile::copy(QStringLiteral(CARTILO_CLASSE_FIXTURE "/DUPONT.sco"),
                        dossier.filePath("DUPONT.sco")));
    const QByteArray dupont = lire(dossier.filePath("DUPONT.sco"));
    const TListeClasse lue = LireFichierListe(liste("base-eleves.csv"));
    const TPlanImport plan(lue, LireContenuDossier(dossier.path()));
    const TResultatImport fait = AppliquerImport(dossier.path(), plan);
    QCOMPARE(fait.creees, 4);
    QVERIFY(fait.echecs.isEmpty());

    // Identity in code page 850, zeros after each text, no line.
    QByteArray attendu(TFicheEleve::taille, '\0');
    // Each text is stored as a length byte followed by its characters. The surname has its length
    // at 0 and 20 places from 1 on.
    attendu[0] = 6;
    attendu.replace(1, 6, "MARTIN");
    // 21 is 1 + 20, just after the surname's places: length 3 here, and the text from 22 on.
    attendu[21] = 3;
    // «é» is the single byte 0x82 in code page 850, so «Zoé» takes three bytes.
    attendu.replace(22, 3, QByteArray("Zo\x82"));
    // 42 is 22 + 20: the first name has 20 places too, whatever the length of the text in it.
    attendu[42] = 5;
    attendu.replace(43, 5, "CM1 A");
    QCOMPARE(lire(dossier.filePath("ZOE.sco")), attendu);
    TFicheEleve longue;
    LireFiche(dossier.path(), "MARIEELE", longue);
    // The surname comes back with its first 20 characters, the cut announced by the preview.
    QCOMPARE(OemVersAnsi(longue.Nom), "DE LA ROCHEFOUCAULD-");
    TFicheEleve oeuvre;
    LireFiche(dossier.path(), "NOEL", oeuvre);
    // The ligature must survive the way to the file's encoding and back.
    QCOMPARE(OemVersAnsi(oeuvre.Nom), "ŒUVRE");

    const QStringList avant = QDir(dossier.path()).entryList(QDir::Files, QDir::Name);
    // The folder is read again, so the second plan sees the files just created. The pupil with the
    // cut surname must be recognised as well, or each import would create that file again.
    const TPlanImport encore(lue, LireContenuDossier(dossier.path()));
    QCOMPARE(encore.nombre(TActionImport::Nouveau), 0);
    QCOMPARE(encore.nombre(TActionImport::DejaLa), 4);
    QCOMPARE(AppliquerImport(dossier.path(), encore).creees, 0);
    // The names are compared as well as the count, so a file renamed or added without being
    // counted would show.
    QCOMPARE(QDir(dossier.path()).entryList(QDir::Files, QDir::Name), avant);
    QCOMPARE(lire(dossier.filePath("DUPONT.sco")), dupont);
}

void TestBilanImport::neverReplacesAFileCreatedMeanwhile()
{
    QTemporaryDir dossier;
    // Planned while the folder is still empty, so ZOE is free at this moment.
    const TPlanImport plan(listeDe({{"MARTIN", "Zoé", "CM1", {}, 2}}),
                           LireContenuDossier(dossier.path()));
    // Another machine registers a pupil under that code between the preview and the creation.
    const QByteArray autre = fiche("AUTRE", "Zoé", "CM2").VersOctets() + QByteArray(22, 'x');
    // The name is in lower case, so a check for «ZOE.sco» alone would miss it on a file system
    // that respects case.
    ecrire(dossier.filePath("zoe.sco"), autre);
    const TResultatImport fait = AppliquerImport(dossier.path(), plan);
    // The clash is found when the file is created, not when it is planned, and comes back as a
    // failure that names the code.
    QCOMPARE(fait.creees, 0);
    QCOMPARE(fait.echecs.size(), 1);
    QVERIFY(fait.echecs[0].raison.contains("ZOE"));
    QCOMPARE(lire(dossier.filePath("zoe.sco")), autre);
    // Both names could exist side by side on such a file system, and two files would then share
    // one code.
    QVERIFY(!QFile::exists(dossier.filePath("ZOE.sco")));
}

void TestBilanImport::storeCreatesOnlyWhereNothingHasTheName_data()
{
    // Written as «kind:name»: the test puts an entry of that kind in the folder before it calls
    // CreerFicheNeuve().
    QTest::addColumn<QString>("entree");
    QTest::addColumn<int>("resultat");
    QTest::newRow("rien") << "" << int(TCreationFiche::Creee);
    QTest::newRow("fichier, autre casse") << "fichier:dupont.SCO" << int(TCreationFiche::Existe);
    QTest::newRow("dossier") << "dossier:DUPONT.sco" << int(TCreationFiche::Existe);
    // A plain open of a FIFO waits for the other end, so this row also shows that the name is
    // refused without such a wait.
    QTest::newRow("FIFO") << "fifo:DUPONT.sco" << int(TCreationFiche::Existe);
    // QFile::exists() follows the link and answers false here, yet the name is taken.
    QTest::newRow("lien vers rien") << "lien:DUPONT.sco" << int(TCreationFiche::Existe);
}

void TestBilanImport::storeCreatesOnlyWhereNothingHasTheName()
{
    QFETCH(QString, entree);
    QFETCH(int, resultat);
    QTemporaryDir dossier;
    // «fifo:DUPONT.sco» gives «fifo» here and «DUPONT.sco» below. An empty entry gives an empty
    // kind, and nothing is created.
    const QString genre = entree.section(':', 0, 0);
    const QString chemin = dossier.filePath(entree.section(':', 1));
    if (genre == "fichier")
        ecrire(chemin, "x");
    else if (genre == "dossier")
        QVERIFY(QDir(dossier.path()).mkdir(entree.section(':', 1)));
    else if (genre == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(chemin).constData(), 0600), 0);
    else if (genre == "lien")
        QVERIFY(QFile::link(dossier.filePath("nulle-part"), chemin));
    const TFicheEleve f = fiche("DUPONT", "Léa", "CM1");
    QCOMPARE(int(CreerFicheNeuve(dossier.path(), "DUPONT", f)), resultat);
    if (resultat == int(TCreationFiche::Creee)) {
        QCOMPARE(lire(dossier.filePath("DUPONT.sco")), f.VersOctets());
        // No temporary file is left behind.
        QCOMPARE(QDir(dossier.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
    } else if (genre == "fichier") {
        // The file that was in the way keeps its content.
        QCOMPARE(lire(chemin), QByteArray("x"));
    }
    // The slash would make the code a path into another folder, so it is refused whatever the
    // folder contains.
    QCOMPARE(int(CreerFicheNeuve(dossier.path(), "DU/PONT", f)), int(TCreationFiche::Refusee));
}

void TestBilanImport::storeRewritesOnlyTheIdentity_data()
{
    // `apresIdentite` is what follows the identity in the file, and `ecrit` tells whether there is
    // a file at all.
    QTest::addColumn<QByteArray>("apresIdentite");
    QTest::addColumn<bool>("ecrit");
    QTest::newRow("fiche seule") << QByteArray() << true;
    // Three full lines and five bytes of a fourth: even an incomplete end must be kept as it is.
    QTest::newRow("lignes et fragment")
        << QByteArray(qsizetype(TLigneScore::taille) * 3 + 5, 'L') << true;
    QTest::newRow("pas de fichier") << QByteArray("absent") << false;
}

void TestBilanImport::storeRewritesOnlyTheIdentity()
{
    QFETCH(QByteArray, apresIdentite);
    QFETCH(bool, ecrit);
    QTemporaryDir dossier;
    // In lower case, while the functions are called with DUPONT: the file has to be found without
    // regard to case.
    const QString chemin = dossier.filePath("dupont.sco");
    if (ecrit)
        ecrire(chemin, fiche("DUPONT", "Jean", "cm1").VersOctets() + apresIdentite);
    // `vue` is the identity the teacher had on screen and `correcte` the one wanted. The
    // correction is written only if the file still holds the first.
    const TIdentiteEleve vue{"DUPONT", "Jean", "cm1"};
    const TIdentiteEleve correcte{"DUPONT", "Jean", "CM1"};
    QCOMPARE(CorrigerEleve(dossier.path(), "DUPONT", vue, correcte),
             ecrit ? TCorrection::Faite : TCorrection::Absente);
    if (!ecrit) {
        // Correcting an absent pupil must not create a file.
        QVERIFY(QDir(dossier.path()).isEmpty());
        return;
    }
    QCOMPARE(lire(chemin), FicheDe(correcte).VersOctets() + apresIdentite);
    // Corrected meanwhile on another machine: left as it is.
    QCOMPARE(CorrigerEleve(dossier.path(), "DUPONT", vue, {"X", "Y", "Z"}),
             TCorrection::ChangeeEntreTemps);
    // The file now says CM1 while `vue` still says cm1. That difference of case is enough for the
    // identity to count as changed, and nothing is written.
    QCOMPARE(lire(chemin), FicheDe(correcte).VersOctets() + apresIdentite);
    // A file too short for an identity is no pupil's: it is left as it is.
    ecrire(chemin, "court");
    // Five bytes cannot hold an identity. This case is an exception and not a TCorrection value,
    // and the bytes stay in place.
    QVERIFY_THROWS_EXCEPTION(ErreurFichier, CorrigerEleve(dossier.path(), "DUPONT", vue, correcte));
    QCOMPARE(lire(chemin), QByteArray("court"));
}

void TestBilanImport::renamesAClassForItsPupilsOnly()
{
    QTemporaryDir dossier;
    const QByteArray lignes(qsizetype(TLigneScore::taille) * 2, 'L');
    // Two pupils are in «cm1» and one in «CM1»; this one also has two lines after the identity,
    // which the renaming must keep.
    ecrire(dossier.filePath("ZOE.sco"), fiche("MARTIN", "Zoé", "cm1").VersOctets() + lignes);
    ecrire(dossier.filePath("LEO.sco"), fiche("DURAND", "Léo", "CM1").VersOctets());
    ecrire(dossier.filePath("LEA.sco"), fiche("PETIT", "Léa", "cm1").VersOctets());
    // Pairs each code with the identity as read now: RenommerClasse() later compares it with the
    // file.
    QList<TEleveIdentifie> eleves;
    for (const TEleveDossier& e : LireContenuDossier(dossier.path()).eleves)
        eleves << TEleveIdentifie{e.code, {e.nom, e.prenom, e.classe}};
    // The class is compared exactly here, so Léo in «CM1» is not among the pupils to rename.
    const QList<TEleveIdentifie> dans = ElevesDeLaClasse(eleves, "cm1");
    QCOMPARE(dans.size(), 2);
    QVERIFY(TexteConfirmationClasse("cm1", "CM1", dans).contains("pour 2 élève(s)"));
    // Léa changed class on another machine since the table was read.
    ecrire(dossier.filePath("LEA.sco"), fiche("PETIT", "Léa", "CM2").VersOctets());
    // Returns the pupils it left alone. Zoé's file still matches and is renamed; Léa's now says
    // CM2 and is skipped.
    const QList<TEleveIdentifie> laisses = RenommerClasse(dossier.path(), dans, "cm1", "CM1");
    QCOMPARE(laisses.size(), 1);
    QCOMPARE(laisses[0].code, "LEA");
    // Only the class within the identity has changed, and the two lines follow it untouched.
    QCOMPARE(lire(dossier.filePath("ZOE.sco")),
             fiche("MARTIN", "Zoé", "CM1").VersOctets() + lignes);
    QCOMPARE(lire(dossier.filePath("LEA.sco")), fiche("PETIT", "Léa", "CM2").VersOctets());
    QCOMPARE(lire(dossier.filePath("LEO.sco")), fiche("DURAND", "Léo", "CM1").VersOctets());
}

// Starts without a graphical application, so these tests need no display.
QTEST_GUILESS_MAIN(TestBilanImport)
#include "tst_bilan_import.moc"
