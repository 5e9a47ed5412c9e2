// SPDX-License-Identifier: GPL-3.0-or-later
#include "FichierScores.h"
#include "LimiteTaille.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <memory>

namespace {
// Score file bytes built by hand, so that the tests pin the layout shared with the family.
QByteArray champ(const QByteArray& texte, int capacite, char remplissage = '\0')
{
    QByteArray octets(1 + capacite, remplissage);
    octets[0] = static_cast<char>(texte.size());
    octets.replace(1, texte.size(), texte);
    return octets.left(1 + capacite);
}

QByteArray mot(quint16 valeur)
{
    QByteArray octets(2, '\0');
    qToLittleEndian(valeur, octets.data());
    return octets;
}

QByteArray ficheBrute(const QByteArray& nom, const QByteArray& prenom, const QByteArray& classe)
{
    return champ(nom, 20) + champ(prenom, 20) + champ(classe, 10);
}

QByteArray ligneBrute(const QByteArray& theme, const QByteArray& programme, quint16 nbEssais,
                      quint16 resultat)
{
    return champ(theme, 8) + champ(programme, 8) + mot(nbEssais) + mot(resultat);
}

const QByteArray dupont = ficheBrute("DUPONT", "Jean", "CM2");

TFicheEleve fiche(const QByteArray& nom, const QByteArray& prenom, const QByteArray& classe)
{
    TFicheEleve resultat;
    resultat.Nom = nom;
    resultat.Prenom = prenom;
    resultat.Classe = classe;
    return resultat;
}

TLigneScore ligne(const QByteArray& theme, const QByteArray& programme, quint16 nbEssais = 0,
                  quint16 resultat = 0)
{
    TLigneScore l;
    l.Theme = theme;
    l.Programme = programme;
    l.NbEssais = nbEssais;
    l.Resultat = resultat;
    return l;
}

enum class Operation
{
    LireFiche,
    ChercherLigne,
    EcrireLigne,
    LireLignes,
};
} // namespace

Q_DECLARE_METATYPE(Operation)

class TestScoresStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void createdFileHasTheIdentityLayout();
    void recordedLineHasTheLineLayout();
    void readsFieldsAtTheirOffsets();
    void codeIsCutToEightCharacters();
    void fullStopOnlyCutsTheIdentityRead();
    void identityOnlyFile();
    void samePairIsReplacedNewPairAppended();
    void pairMatchesExactly_data();
    void pairMatchesExactly();
    void firstMatchingLineOnly();
    void fileShorterThanIdentityRaises_data();
    void fileShorterThanIdentityRaises();
    void finalFragmentIsIgnoredThenWrittenOver();
    void missingFile();
    void creerFicheStartsAfresh();
    void creerFicheFails_data();
    void creerFicheFails();
    void codeReachesItsFileWhateverTheCase_data();
    void codeReachesItsFileWhateverTheCase();
    void twoSpellingsAlwaysReachTheSameFile();
    void listerCodes();
    void hostileCodeReachesNoFile_data();
    void hostileCodeReachesNoFile();
    void failedSeekRaises();
    void failedLineWriteRaisesAndKeepsWhatWasWritten();
    void failedCreationKeepsTheOldFile();

private:
    QString dossier() const { return m_racine->filePath(QStringLiteral("scores")); }
    QString chemin(const QString& nom) const { return QDir(dossier()).filePath(nom); }
    void ecrire(const QString& nom, const QByteArray& octets) const;
    QByteArray lire(const QString& nom) const;
    QStringList toutesLesEntrees() const;

    std::unique_ptr<QTemporaryDir> m_racine;
};

void TestScoresStore::init()
{
    m_racine = std::make_unique<QTemporaryDir>();
    QVERIFY(m_racine->isValid());
    QVERIFY(QDir(m_racine->path()).mkdir(QStringLiteral("scores")));
}

void TestScoresStore::ecrire(const QString& nom, const QByteArray& octets) const
{
    QFile fichier(chemin(nom));
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    QCOMPARE(fichier.write(octets), octets.size());
}

QByteArray TestScoresStore::lire(const QString& nom) const
{
    QFile fichier(chemin(nom));
    if (!fichier.open(QIODevice::ReadOnly))
        return {};
    return fichier.readAll();
}

// Every entry under the temporary root with its content, to prove that nothing changed.
QStringList TestScoresStore::toutesLesEntrees() const
{
    QStringList entrees;
    QDirIterator it(m_racine->path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entree = it.next();
        QFile fichier(entree);
        const QByteArray contenu = fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : "";
        entrees << entree + QLatin1Char(' ') + QString::fromLatin1(contenu.toHex());
    }
    entrees.sort();
    return entrees;
}

void TestScoresStore::createdFileHasTheIdentityLayout()
{
    QVERIFY(CreerFiche(dossier(), QStringLiteral("DUPONT"), fiche("DUPONT", "Jean", "CM2")));
    const QByteArray octets = lire(QStringLiteral("DUPONT.sco"));
    QCOMPARE(octets.size(), 53);
    QCOMPARE(octets, dupont);
    QCOMPARE(octets.at(21), '\x04');
    QCOMPARE(octets.mid(43, 3), QByteArray("CM2"));
}

void TestScoresStore::recordedLineHasTheLineLayout()
{
    ecrire(QStringLiteral("DUPONT.sco"), dupont);
    EcrireLigne(dossier(), QStringLiteral("DUPONT"), ligne("CARTI2Lu", "CARTILO", 0x1234, 76));
    const QByteArray octets = lire(QStringLiteral("DUPONT.sco"));
    QCOMPARE(octets, dupont + ligneBrute("CARTI2Lu", "CARTILO", 0x1234, 76));
    QCOMPARE(octets.mid(53 + 9, 8), QByteArray("\x07"
                                               "CARTILO"));
    QCOMPARE(octets.mid(53 + 18, 4), QByteArray("\x34\x12\x4c\x00", 4));
}

void TestScoresStore::readsFieldsAtTheirOffsets()
{
    // Leftover bytes after each text, and length bytes above the capacity, as old files may hold.
    QByteArray identite =
        champ("MARTINEZ-DELACROIX-B", 20, 'z') + champ("Zoe", 20, 'y') + champ("CE2", 10, 'x');
    identite[0] = '\xff';
    identite[42] = '\x0b';
    QByteArray ligneLongue = ligneBrute("CARTI1Lu", "CARTILO", 40000, 100);
    ligneLongue[0] = '\x09';
    ecrire(QStringLiteral("ZOE.sco"), identite + ligneLongue);

    TFicheEleve lue;
    LireFiche(dossier(), QStringLiteral("ZOE"), lue);
    QCOMPARE(lue.Nom.octets(), QByteArray("MARTINEZ-DELACROIX-B"));
    QCOMPARE(lue.Prenom.octets(), QByteArray("Zoe"));
    QCOMPARE(lue.Classe.octets(), QByteArray("CE2xxxxxxx"));

    TLigneScore trouvee = ligne("CARTI1Lu", "CARTILO");
    TFicheEleve parLaLigne;
    ChercherLigne(dossier(), QStringLiteral("ZOE"), trouvee, parLaLigne);
    QCOMPARE(trouvee.NbEssais, quint16(40000));
    QCOMPARE(trouvee.Resultat, quint16(100));
    QCOMPARE(parLaLigne.Prenom.octets(), QByteArray("Zoe"));

    const auto lignes = LireLignes(dossier(), QStringLiteral("ZOE"));
    QVERIFY(lignes);
    QCOMPARE(lignes->size(), 1);
    QCOMPARE(lignes->at(0).Theme.octets(), QByteArray("CARTI1Lu"));
    QCOMPARE(lignes->at(0).Programme.octets(), QByteArray("CARTILO"));
}

void TestScoresStore::codeIsCutToEightCharacters()
{
    const QString longCode = QStringLiteral("ABCDEFGHIJ");
    ecrire(QStringLiteral("ABCDEFGH.sco"), dupont + ligneBrute("CARTI1", "CARTILO", 2, 50));

    TFicheEleve lue;
    LireFiche(dossier(), longCode, lue);
    QCOMPARE(lue.Nom.octets(), QByteArray("DUPONT"));

    TLigneScore trouvee = ligne("CARTI1", "CARTILO");
    ChercherLigne(dossier(), longCode, trouvee, lue);
    QCOMPARE(trouvee.NbEssais, quint16(2));

    EcrireLigne(dossier(), longCode, ligne("CARTI2", "CARTILO", 1, 90));
    QCOMPARE(lire(QStringLiteral("ABCDEFGH.sco")).size(), 53 + 2 * 22);
    QCOMPARE(LireLignes(dossier(), longCode)->size(), 2);

    QVERIFY(CreerFiche(dossier(), longCode, fiche("MARTIN", "Paul", "CM1")));
    QCOMPARE(lire(QStringLiteral("ABCDEFGH.sco")), ficheBrute("MARTIN", "Paul", "CM1"));
    QCOMPARE(QDir(dossier()).entryList(QDir::Files), QStringList{"ABCDEFGH.sco"});
}

void TestScoresStore::fullStopOnlyCutsTheIdentityRead()
{
    const QByteArray avant = dupont + ligneBrute("CARTI1", "CARTILO", 2, 50);
    ecrire(QStringLiteral("DUPONT.sco"), avant);
    const QString code = QStringLiteral("DUPONT.X");

    TFicheEleve lue;
    LireFiche(dossier(), code, lue);
    QCOMPARE(lue.Nom.octets(), QByteArray("DUPONT"));

    TFicheEleve intacte = fiche("AUTRE", "Eleve", "CP");
    TLigneScore trouvee = ligne("CARTI1", "CARTILO", 7, 7);
    ChercherLigne(dossier(), code, trouvee, intacte);
    QCOMPARE(trouvee.NbEssais, quint16(0));
    QCOMPARE(trouvee.Resultat, quint16(0));
    QCOMPARE(intacte.Nom.octets(), QByteArray("AUTRE"));

    EcrireLigne(dossier(), code, ligne("CARTI1", "CARTILO", 3, 60));
    QVERIFY(!LireLignes(dossier(), code));
    QVERIFY(!CreerFiche(dossier(), code, fiche("X", "Y", "Z")));
    QCOMPARE(lire(QStringLiteral("DUPONT.sco")), avant);
}

void TestScoresStore::identityOnlyFile()
{
    ecrire(QStringLiteral("DUPONT.sco"), dupont);
    TFicheEleve lue;
    TLigneScore trouvee = ligne("CARTI1", "CARTILO", 9, 9);
    ChercherLigne(dossier(), QStringLiteral("DUPONT"), trouvee, lue);
    QCOMPARE(trouvee.NbEssais, quint16(0));
    QCOMPARE(trouvee.Resultat, quint16(0));
    QCOMPARE(trouvee.Theme.octets(), QByteArray("CARTI1"));
    QCOMPARE(lue.Nom.octets(), QByteArray("DUPONT"));
    QCOMPARE(LireLignes(dossier(), QStringLiteral("DUPONT"))->size(), 0);

    EcrireLigne(dossier(), QStringLiteral("DUPONT"), ligne("CARTI1", "CARTILO", 1, 80));
    QCOMPARE(lire(QStringLiteral("DUPONT.sco")), dupont + ligneBrute("CARTI1", "CARTILO", 1, 80));
}

void TestScoresStore::samePairIsReplacedNewPairAppended()
{
    const QByteArray autre = ligneBrute("REPERAGE", "CARTILO", 3, 60);
    ecrire(QStringLiteral("DUPONT.sco"), dupont + ligneBrute("CARTI1", "CARTILO", 1, 40) + autre);

    EcrireLigne(dossier(), QStringLiteral("DUPONT"), ligne("CARTI1", "CARTILO", 2, 80));
    const QByteArray remplace = dupont + ligneBrute("CARTI1", "CARTILO", 2, 80) + autre;
    QCOMPARE(lire(QStringLiteral("DUPONT.sco")), remplace);

    EcrireLigne(dossier(), QStringLiteral("DUPONT"), ligne("CARTI3Lu", "CARTILO", 1, 100));
    QCOMPARE(lire(QStringLiteral("DUPONT.sco")),
             remplace + ligneBrute("CARTI3Lu", "CARTILO", 1, 100));
}

void TestScoresStore::pairMatchesExactly_data()
{
    QTest::addColumn<QByteArray>("theme");
    QTest::addColumn<QByteArray>("programme");
    QTest::newRow("theme case") << QByteArray("carti1") << QByteArray("CARTILO");
    QTest::newRow("other program") << QByteArray("CARTI1") << QByteArray("AUTRE");
    QTest::newRow("program prefix") << QByteArray("CARTI1") << QByteArray("CARTIL");
    QTest::newRow("theme prefix") << QByteArray("CARTI") << QByteArray("CARTILO");
}

void TestScoresStore::pairMatchesExactly()
{
    QFETCH(QByteArray, theme);
    QFETCH(QByteArray, programme);
    const QByteArray avant = dupont + ligneBrute(theme, programme, 5, 55);
    ecrire(QStringLiteral("DUPONT.sco"), avant);

    TFicheEleve lue;
    TLigneScore trouvee = ligne("CARTI1", "CARTILO");
    ChercherLigne(dossier(), QStringLiteral("DUPONT"), trouvee, lue);
    QCOMPARE(trouvee.NbEssais, quint16(0));

    EcrireLigne(dossier(), QStringLiteral("DUPONT"), ligne("CARTI1", "CARTILO", 1, 70));
    QCOMPARE(lire(QStringLiteral("DUPONT.sco")), avant + ligneBrute("CARTI1", "CARTILO", 1, 70));
}

void TestScoresStore::firstMatchingLineOnly()
{
    const QByteArray seconde = ligneBrute("CARTI1", "CARTILO", 5, 50);
    ecrire(QStringLiteral("DUPONT.sco"), dupont + ligneBrute("CARTI1", "CARTILO", 1, 10) + seconde);

    TFicheEleve lue;
    TLigneScore trouvee = ligne("CARTI1", "CARTILO");
    ChercherLigne(dossier(), QStringLiteral("DUPONT"), trouvee, lue);
    QCOMPARE(trouvee.NbEssais, quint16(1));
    QCOMPARE(trouvee.Resultat, quint16(10));

    EcrireLigne(dossier(), QStringLiteral("DUPONT"), ligne("CARTI1", "CARTILO", 2, 90));
    QCOMPARE(lire(QStringLiteral("DUPONT.sco")),
             dupont + ligneBrute("CARTI1", "CARTILO", 2, 90) + seconde);
}

void TestScoresStore::fileShorterThanIdentityRaises_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<int>("taille");
    const QList<QPair<const char*, Operation>> operations = {
        {"LireFiche", Operation::LireFiche},
        {"ChercherLigne", Operation::ChercherLigne},
        {"EcrireLigne", Operation::EcrireLigne},
        {"LireLignes", Operation::LireLignes},
    };
    for (const auto& [nom, operation] : operations) {
        QTest::addRow("%s empty", nom) << operation << 0;
        QTest::addRow("%s 52 bytes", nom) << operation << 52;
    }
}

void TestScoresStore::fileShorterThanIdentityRaises()
{
    QFETCH(Operation, operation);
    QFETCH(int, taille);
    const QByteArray avant = dupont.left(taille);
    ecrire(QStringLiteral("COURT.sco"), avant);
    const QString code = QStringLiteral("COURT");
    TFicheEleve lue = fiche("AVANT", "Avant", "AV");
    TLigneScore cle = ligne("CARTI1", "CARTILO");

    try {
        switch (operation) {
        case Operation::LireFiche:
            LireFiche(dossier(), code, lue);
            break;
        case Operation::ChercherLigne:
            ChercherLigne(dossier(), code, cle, lue);
            break;
        case Operation::EcrireLigne:
            EcrireLigne(dossier(), code, cle);
            break;
        case Operation::LireLignes:
            LireLignes(dossier(), code);
            break;
        }
        QFAIL("no ErreurFichier raised");
    } catch (const ErreurFichier& erreur) {
        QVERIFY2(erreur.message().contains(QDir::toNativeSeparators(chemin("COURT.sco"))),
                 qPrintable(erreur.message()));
        QVERIFY2(erreur.message().contains(QStringLiteral("trop court")),
                 qPrintable(erreur.message()));
    }
    QCOMPARE(lire(QStringLiteral("COURT.sco")), avant);
    QCOMPARE(lue.Nom.octets(), QByteArray("AVANT"));
}

void TestScoresStore::finalFragmentIsIgnoredThenWrittenOver()
{
    const QByteArray premiere = ligneBrute("CARTI1", "CARTILO", 4, 44);
    ecrire(QStringLiteral("DUPONT.sco"), dupont + premiere +
                                             QByteArray("\x06"
                                                        "CART",
                                                        5));

    TFicheEleve lue;
    TLigneScore trouvee = ligne("CARTI2", "CARTILO");
    ChercherLigne(dossier(), QStringLiteral("DUPONT"), trouvee, lue);
    QCOMPARE(trouvee.NbEssais, quint16(0));
    QCOMPARE(LireLignes(dossier(), QStringLiteral("DUPONT"))->size(), 1);

    // The new line lands on the 22-byte grid, where every reader finds it again.
    EcrireLigne(dossier(), QStringLiteral("DUPONT"), ligne("CARTI2", "CARTILO", 1, 64));
    QCOMPARE(lire(QStringLiteral("DUPONT.sco")),
             dupont + premiere + ligneBrute("CARTI2", "CARTILO", 1, 64));
    ChercherLigne(dossier(), QStringLiteral("DUPONT"), trouvee, lue);
    QCOMPARE(trouvee.NbEssais, quint16(1));
    QCOMPARE(trouvee.Resultat, quint16(64));
}

void TestScoresStore::missingFile()
{
    const QString code = QStringLiteral("ABSENT");
    TFicheEleve lue = fiche("DUPONT", "Jean", "CM2");
    LireFiche(dossier(), code, lue);
    QVERIFY(lue.Nom.estVide());
    QVERIFY(lue.Prenom.estVide());
    QVERIFY(lue.Classe.estVide());

    TFicheEleve intacte = fiche("DUPONT", "Jean", "CM2");
    TLigneScore trouvee = ligne("CARTI1", "CARTILO", 3, 30);
    ChercherLigne(dossier(), code, trouvee, intacte);
    QCOMPARE(trouvee.NbEssais, quint16(0));
    QCOMPARE(trouvee.Resultat, quint16(0));
    QCOMPARE(intacte.versOctets(), dupont);

    EcrireLigne(dossier(), code, ligne("CARTI1", "CARTILO", 1, 10));
    QVERIFY(!LireLignes(dossier(), code));
    QVERIFY(QDir(dossier()).isEmpty());

    QVERIFY(CreerFiche(dossier(), code, fiche("DUPONT", "Jean", "CM2")));
    QCOMPARE(lire(QStringLiteral("ABSENT.sco")), dupont);
}

void TestScoresStore::creerFicheStartsAfresh()
{
    ecrire(QStringLiteral("DUPONT.sco"), dupont + ligneBrute("CARTI1", "CARTILO", 4, 44) +
                                             ligneBrute("CARTI2", "CARTILO", 1, 12));
    QVERIFY(CreerFiche(dossier(), QStringLiteral("DUPONT"), fiche("DUPONT", "Lea", "CM1")));
    QCOMPARE(lire(QStringLiteral("DUPONT.sco")), ficheBrute("DUPONT", "Lea", "CM1"));
    QCOMPARE(QDir(dossier()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"DUPONT.sco"});
}

void TestScoresStore::creerFicheFails_data()
{
    QTest::addColumn<QString>("sousDossier");
    QTest::addColumn<bool>("entreeEstUnDossier");
    QTest::newRow("missing folder") << QStringLiteral("absent") << false;
    QTest::newRow("no folder named") << QString() << false;
    QTest::newRow("entry is a folder") << QStringLiteral("scores") << true;
}

void TestScoresStore::creerFicheFails()
{
    QFETCH(QString, sousDossier);
    QFETCH(bool, entreeEstUnDossier);
    if (entreeEstUnDossier)
        QVERIFY(QDir(dossier()).mkdir(QStringLiteral("DUPONT.sco")));
    const QStringList avant = toutesLesEntrees();
    const QString cible = sousDossier.isEmpty() ? QString() : m_racine->filePath(sousDossier);
    QVERIFY(!CreerFiche(cible, QStringLiteral("DUPONT"), fiche("DUPONT", "Jean", "CM2")));
    QCOMPARE(toutesLesEntrees(), avant);
}

void TestScoresStore::codeReachesItsFileWhateverTheCase_data()
{
    QTest::addColumn<QString>("nomDuFichier");
    QTest::addColumn<QString>("code");
    QTest::newRow("upper-case file, lower-case code") << "DUPONT.SCO"
                                                      << "dupont";
    QTest::newRow("lower-case file, upper-case code") << "dupont.sco"
                                                      << "DUPONT";
    QTest::newRow("mixed") << "Dupont.Sco"
                           << "dUPONT";
}

void TestScoresStore::codeReachesItsFileWhateverTheCase()
{
    QFETCH(QString, nomDuFichier);
    QFETCH(QString, code);
    ecrire(nomDuFichier, dupont);

    TFicheEleve lue;
    LireFiche(dossier(), code, lue);
    QCOMPARE(lue.Nom.octets(), QByteArray("DUPONT"));
    EcrireLigne(dossier(), code, ligne("CARTI1", "CARTILO", 1, 50));
    QCOMPARE(lire(nomDuFichier).size(), 75);
    QCOMPARE(ListerCodes(dossier()), QStringList{nomDuFichier.left(6)});

    QVERIFY(CreerFiche(dossier(), code, fiche("DUPONT", "Lea", "CM1")));
    QCOMPARE(lire(nomDuFichier), ficheBrute("DUPONT", "Lea", "CM1"));
    QCOMPARE(QDir(dossier()).entryList(QDir::Files), QStringList{nomDuFichier});
}

void TestScoresStore::twoSpellingsAlwaysReachTheSameFile()
{
    ecrire(QStringLiteral("DUPONT.SCO"), ficheBrute("PREMIER", "A", "CM1"));
    ecrire(QStringLiteral("dupont.sco"), ficheBrute("SECOND", "B", "CM2"));
    const QStringList codes = {"DUPONT", "dupont", "Dupont"};
    QSet<QByteArray> noms;
    for (const QString& code : codes) {
        TFicheEleve lue;
        LireFiche(dossier(), code, lue);
        noms.insert(lue.Nom.octets());
    }
    QCOMPARE(noms.size(), 1);
    QCOMPARE(ListerCodes(dossier()).size(), 1);
}

void TestScoresStore::listerCodes()
{
    ecrire(QStringLiteral("DUPONT.SCO"), dupont);
    ecrire(QStringLiteral("MARTIN.sco"), dupont);
    ecrire(QStringLiteral("NOTES.TXT"), dupont);
    ecrire(QStringLiteral("martin.SCO"), dupont);
    ecrire(QStringLiteral("LEA.sco.bak"), dupont);
    ecrire(QStringLiteral("x.y.sco"), dupont);
    ecrire(QStringLiteral("ABCDEFGHIJ.sco"), dupont);
    ecrire(QStringLiteral(".sco"), dupont);
    ecrire(QStringLiteral("LECTURE.sco"), dupont);
    QVERIFY(QFile::setPermissions(chemin(QStringLiteral("LECTURE.sco")), QFileDevice::ReadOwner));
    QVERIFY(QDir(dossier()).mkdir(QStringLiteral("CLASSE.sco")));

    QStringList codes = ListerCodes(dossier());
    codes.sort(Qt::CaseInsensitive);
    QCOMPARE(codes, (QStringList{"CLASSE", "DUPONT", "LECTURE", "MARTIN"}));
    QVERIFY(ListerCodes(m_racine->filePath(QStringLiteral("absent"))).isEmpty());
}

void TestScoresStore::hostileCodeReachesNoFile_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("parent folder") << "../V";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("absolute path") << "/tmp/V";
    QTest::newRow("subfolder") << "a/V";
    QTest::newRow("backslash") << "..\\V";
    QTest::newRow("drive colon") << "C:V";
    QTest::newRow("control character") << "V\tX";
    QTest::newRow("space") << "V X";
    QTest::newRow("wildcard star") << "*";
    QTest::newRow("wildcard question mark") << "?";
    QTest::newRow("accented letter") << "élève";
    QTest::newRow("empty") << "";
}

void TestScoresStore::hostileCodeReachesNoFile()
{
    QFETCH(QString, code);
    QFile victime(m_racine->filePath(QStringLiteral("V.sco")));
    QVERIFY(victime.open(QIODevice::WriteOnly));
    victime.write(dupont);
    victime.close();
    ecrire(QStringLiteral("V.sco"), dupont);
    QVERIFY(QDir(dossier()).mkdir(QStringLiteral("a")));
    const QStringList avant = toutesLesEntrees();

    TFicheEleve lue = fiche("AVANT", "Avant", "AV");
    LireFiche(dossier(), code, lue);
    QVERIFY(lue.Nom.estVide());
    TLigneScore trouvee = ligne("", "");
    ChercherLigne(dossier(), code, trouvee, lue);
    QVERIFY(lue.Nom.estVide());
    EcrireLigne(dossier(), code, ligne("", "", 1, 1));
    QVERIFY(!LireLignes(dossier(), code));
    QVERIFY(!CreerFiche(dossier(), code, fiche("X", "Y", "Z")));
    QCOMPARE(toutesLesEntrees(), avant);
}

void TestScoresStore::failedSeekRaises()
{
    // A device that reads as zeros, whose empty pair matches and cannot be sought back to.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full on this system");
    QVERIFY(QFile::link(QStringLiteral("/dev/full"), chemin(QStringLiteral("PLEIN.sco"))));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("seek"));
    try {
        EcrireLigne(dossier(), QStringLiteral("PLEIN"), ligne("", "", 1, 1));
        QFAIL("no ErreurFichier raised");
    } catch (const ErreurFichier& erreur) {
        QVERIFY2(erreur.message().contains(QStringLiteral("positionner")),
                 qPrintable(erreur.message()));
        QVERIFY2(erreur.message().contains(QStringLiteral("PLEIN.sco")),
                 qPrintable(erreur.message()));
    }
}

void TestScoresStore::failedLineWriteRaisesAndKeepsWhatWasWritten()
{
    ecrire(QStringLiteral("DUPONT.sco"), dupont);
    {
        const TLimiteTaille limite(60);
        try {
            EcrireLigne(dossier(), QStringLiteral("DUPONT"), ligne("CARTI1", "CARTILO", 1, 90));
            QFAIL("no ErreurFichier raised");
        } catch (const ErreurFichier& erreur) {
            QVERIFY2(erreur.message().contains(QStringLiteral("écrire")),
                     qPrintable(erreur.message()));
            QVERIFY2(erreur.message().contains(QStringLiteral("DUPONT.sco")),
                     qPrintable(erreur.message()));
        }
    }
    QCOMPARE(lire(QStringLiteral("DUPONT.sco")).size(), 60);
    // The next recording mends the cut line.
    EcrireLigne(dossier(), QStringLiteral("DUPONT"), ligne("CARTI1", "CARTILO", 1, 90));
    QCOMPARE(lire(QStringLiteral("DUPONT.sco")), dupont + ligneBrute("CARTI1", "CARTILO", 1, 90));
}

void TestScoresStore::failedCreationKeepsTheOldFile()
{
    const QByteArray avant = dupont + ligneBrute("CARTI1", "CARTILO", 4, 44);
    ecrire(QStringLiteral("DUPONT.sco"), avant);
    {
        const TLimiteTaille limite(40);
        QVERIFY_THROWS_EXCEPTION(ErreurFichier, CreerFiche(dossier(), QStringLiteral("DUPONT"),
                                                           fiche("DUPONT", "Lea", "CM1")));
        QVERIFY_THROWS_EXCEPTION(ErreurFichier, CreerFiche(dossier(), QStringLiteral("MARTIN"),
                                                           fiche("MARTIN", "Paul", "CM1")));
    }
    QCOMPARE(lire(QStringLiteral("DUPONT.sco")), avant);
    QCOMPARE(QDir(dossier()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"DUPONT.sco"});
}

QTEST_GUILESS_MAIN(TestScoresStore)
#include "tst_scores_store.moc"
