// SPDX-License-Identifier: GPL-3.0-or-later
#include "LimiteTaille.h"
#include "SansPrivileges.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <memory>
#include <scores/store/FichierJournal.h>
#include <scores/store/FichierScores.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

namespace {
// Score file bytes built by hand, so that the tests pin the layout shared with the family.
QByteArray champ(const QByteArray& texte, int capacite, char remplissage = '\0')
{
    // A text field is one length byte followed by a fixed number of character bytes. champ("CM2",
    // 10) gives 11 bytes: 3, then CM2, then seven fill bytes. Passing another fill character
    // imitates a field that still holds remains of an older, longer text.
    QByteArray octets(1 + capacite, remplissage);
    octets[0] = static_cast<char>(texte.size());
    octets.replace(1, texte.size(), texte);
    // A text longer than the capacity makes replace() grow the array, so the result is cut back to
    // the field's fixed width. The length byte then still holds the length of the uncut text.
    return octets.left(1 + capacite);
}

QByteArray mot(quint16 valeur)
{
    // Numbers are stored low byte first whatever the machine running the tests: 0x1234 becomes 34
    // 12.
    QByteArray octets(2, '\0');
    qToLittleEndian(valeur, octets.data());
    return octets;
}

QByteArray ficheBrute(const QByteArray& nom, const QByteArray& prenom, const QByteArray& classe)
{
    // Three fields of 1 + 20, 1 + 20 and 1 + 10 bytes make 53 in all. The length bytes therefore
    // sit at offsets 0, 21 and 42, which the tests below poke directly.
    return champ(nom, 20) + champ(prenom, 20) + champ(classe, 10);
}

QByteArray ligneBrute(const QByteArray& theme, const QByteArray& programme, quint16 nbEssais,
                      quint16 resultat)
{
    // A line is 9 + 9 + 2 + 2 = 22 bytes: theme at 0, program at 9, number of tries at 18 and
    // result at 20. Line n of a file, counted from zero, starts at 53 + 22 * n.
    return champ(theme, 8) + champ(programme, 8) + mot(nbEssais) + mot(resultat);
}

// The smallest complete score file: an identity of 53 bytes and no line. Most tests start from it
// and add lines made with ligneBrute().
const QByteArray dupont = ficheBrute("DUPONT", "Jean", "CM2");

// Builds the record through the store's own type, while ficheBrute() builds the same identity as
// raw bytes. Comparing the two is what checks the conversion, so neither helper should be written
// in terms of the other.
TFicheEleve fiche(const QByteArray& nom, const QByteArray& prenom, const QByteArray& classe)
{
    TFicheEleve resultat;
    resultat.Nom = nom;
    resultat.Prenom = prenom;
    resultat.Classe = classe;
    return resultat;
}

// Serves both as a search key, with the counts left at zero, and as a full line to write. Tests
// that expect a lookup to reset the counts pass values other than zero, such as 7 and 7, so that
// an untouched line is noticed.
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

// An entry of the scores folder that is not a regular file.
enum class Entree
{
    LienVersUnFichierExterieur,
    LienVersUnPeripherique,
    LienCasse,
    Fifo,
    Prise,
    Peripherique,
    Dossier,
};

// The three ways of writing a pupil's file that the test of leftover temporary files compares: two
// that record a line and one that registers the pupil anew.
enum class Ecriture
{
    EcrireLigne,
    EnregistrerNote,
    CreerFiche,
};

// Chooses the store call made on a file that is too short, so that one test body covers the four
// of them.
enum class Operation
{
    LireFiche,
    ChercherLigne,
    EcrireLigne,
    LireLignes,
};
} // namespace

// Test data columns keep their values by meta type, which these declarations supply for the enums.
// The macro specialises a template of Qt, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Entree)
Q_DECLARE_METATYPE(Ecriture)

class TestScoresStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function, and again before each data row, so no test
    // sees the files of another.
    void init();

    void createdFileHasTheIdentityLayout();
    void recordedLineHasTheLineLayout();
    void readsFieldsAtTheirOffsets();
    void codeIsCutToEightCharacters();
    void fullStopOnlyCutsTheIdentityRead();
    void identityOnlyFile();
    void samePairIsReplacedNewPairAppended();
    // A slot whose name ends in _data fills the table for the slot of the same name without the
    // suffix, which then runs once per row. Renaming one of the two means renaming the other.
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
    void failedLineWriteRaisesAndKeepsWhatWasWritten();
    void failedCreationKeepsTheOldFile();

    void folderThatCannotBeListedFindsThePupil_data();
    void folderThatCannotBeListedFindsThePupil();
    void onlyRegularFilesAreScoreFiles_data();
    void onlyRegularFilesAreScoreFiles();
    void readsAtMostTheLinesOfOneMebibyte_data();
    void readsAtMostTheLinesOfOneMebibyte();
    void hugeSparseFileReadsBounded();
    void recordingCountsAndAddsInOneStep();
    void folderRefusingNewFilesReRegistersInPlace_data();
    void folderRefusingNewFilesReRegistersInPlace();
    void replacementKeepsOwnerAndMode();
    void temporaryFilesOfACrashGoAtTheNextReplacement_data();
    void temporaryFilesOfACrashGoAtTheNextReplacement();
    void twoProgramsRecordingAtOnceLoseNothing();
    void newPupilFilesMirrorTheirFolder_data();
    void newPupilFilesMirrorTheirFolder();

private:
    // The scores folder lies one level below the temporary root, which leaves room for files
    // outside it. Tests use that room to show that a code or a link does not lead out of the
    // folder.
    QString dossier() const { return m_racine->filePath(QStringLiteral("scores")); }
    QString chemin(const QString& nom) const { return QDir(dossier()).filePath(nom); }
    void ecrire(const QString& nom, const QByteArray& octets) const;
    QByteArray lire(const QString& nom) const;
    QStringList toutesLesEntrees() const;
    QStringList empreinte() const;
    void ouvrirAuxAutres() const;

    // Owns the temporary root and deletes it with its content when replaced or destroyed. Tests
    // that take rights away from the scores folder give them back at the end, because the deletion
    // has to list the folder and empty it.
    std::unique_ptr<QTemporaryDir> m_racine;
};

namespace {
// The group given to the scores folder by the rows that need one different from the group new
// files get by default.
constexpr gid_t groupeSansDroits = 65534;

// A run the journal accepts.
TLigneJournal partieDuJournal()
{
    // The date is fixed, so the run does not depend on the clock of the machine.
    TLigneJournal partie;
    partie.horodatage = QDateTime(QDate(2026, 12, 24), QTime(16, 40));
    partie.theme = QStringLiteral("CARTI1");
    partie.niveau = 1;
    partie.score = 80;
    return partie;
}

mode_t modeDe(const QString& chemin)
{
    // The mask keeps the permission, sticky and set-ID bits and drops the file type. On failure
    // the result is mode_t(-1), which no masked mode can equal, so a missing file fails the
    // comparison instead of passing for mode 0.
    struct stat etat = {};
    return ::stat(QFile::encodeName(chemin).constData(), &etat) == 0 ? etat.st_mode & 07777
                                                                     : mode_t(-1);
}
} // namespace

void TestScoresStore::init()
{
    // Assigning a new directory destroys the one of the previous test, and its files with it.
    m_racine = std::make_unique<QTemporaryDir>();
    QVERIFY(m_racine->isValid());
    QVERIFY(QDir(m_racine->path()).mkdir(QStringLiteral("scores")));
}

void TestScoresStore::ecrire(const QString& nom, const QByteArray& octets) const
{
    // Opening with WriteOnly empties an existing file first, so the file ends up holding exactly
    // the given bytes. A QVERIFY that fails in this helper marks the test as failed but returns
    // only from the helper; the calling test goes on.
    QFile fichier(chemin(nom));
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    QCOMPARE(fichier.write(octets), octets.size());
}

QByteArray TestScoresStore::lire(const QString& nom) const
{
    // A missing file and an empty one both come back as an empty array. Where the difference
    // matters, the tests look at the folder as well.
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
        // Folders cannot be opened as files and count as empty, so their presence is still
        // recorded by name. This opens whatever it meets and would hang on a FIFO; tests with
        // special entries use empreinte() instead.
        const QByteArray contenu = fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : "";
        entrees << entree + QLatin1Char(' ') + QString::fromLatin1(contenu.toHex());
    }
    // The iterator promises no order, so two snapshots can be compared only once sorted.
    entrees.sort();
    return entrees;
}

void TestScoresStore::createdFileHasTheIdentityLayout()
{
    // The expected size, 53, is written out as a number on purpose: it checks ficheBrute() as well
    // as the store. Offset 21 is the length byte of the first name, 4 for Jean, and the class text
    // starts at 43, after its length byte at 42.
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
    // 0x1234 has two different bytes, so a swapped byte order would show, which a small count
    // could also reveal but less plainly in a failure message.
    EcrireLigne(dossier(), QStringLiteral("DUPONT"), ligne("CARTI2Lu", "CARTILO", 0x1234, 76));
    const QByteArray octets = lire(QStringLiteral("DUPONT.sco"));
    QCOMPARE(octets, dupont + ligneBrute("CARTI2Lu", "CARTILO", 0x1234, 76));
    // The literal is split because C and A are hexadecimal digits: written in one piece, the
    // escape would go on past 07 and swallow them.
    QCOMPARE(octets.mid(53 + 9, 8), QByteArray("\x07"
                                               "CARTILO"));
    // Tries and result follow each other at offset 18 of the line: 0x1234 gives 34 12, and 76,
    // which is 0x4c, gives 4c 00. The explicit length of 4 keeps the final zero, where a plain C
    // string would end.
    QCOMPARE(octets.mid(53 + 18, 4), QByteArray("\x34\x12\x4c\x00", 4));
}

void TestScoresStore::readsFieldsAtTheirOffsets()
{
    // Leftover bytes after each text, and length bytes above the capacity, as old files may hold.
    QByteArray identite =
        champ("MARTINEZ-DELACROIX-B", 20, 'z') + champ("Zoe", 20, 'y') + champ("CE2", 10, 'x');
    // A length of 255 in a field of 20 must be read as 20, giving the whole name. The class
    // announces 11 for a capacity of 10, so its ten bytes come back, fill included: CE2xxxxxxx.
    // The first name has a correct length of 3, so its fill stays hidden.
    identite[0] = '\xff';
    identite[42] = '\x0b';
    // 40000 does not fit a signed 16-bit number, so this count also shows that the field is read
    // as unsigned. The theme's length is then raised to 9 for a capacity of 8, and the pair must
    // still be found.
    QByteArray ligneLongue = ligneBrute("CARTI1Lu", "CARTILO", 40000, 100);
    ligneLongue[0] = '\x09';
    ecrire(QStringLiteral("ZOE.sco"), identite + ligneLongue);

    TFicheEleve lue;
    LireFiche(dossier(), QStringLiteral("ZOE"), lue);
    QCOMPARE(lue.Nom.Octets(), QByteArray("MARTINEZ-DELACROIX-B"));
    QCOMPARE(lue.Prenom.Octets(), QByteArray("Zoe"));
    QCOMPARE(lue.Classe.Octets(), QByteArray("CE2xxxxxxx"));

    TLigneScore trouvee = ligne("CARTI1Lu", "CARTILO");
    TFicheEleve parLaLigne;
    ChercherLigne(dossier(), QStringLiteral("ZOE"), trouvee, parLaLigne);
    QCOMPARE(trouvee.NbEssais, quint16(40000));
    QCOMPARE(trouvee.Resultat, quint16(100));
    QCOMPARE(parLaLigne.Prenom.Octets(), QByteArray("Zoe"));

    // LireLignes returns something that can be empty, so it is tested before being used. The same
    // damaged length byte has to be bounded here too, since this is a separate way of reading
    // lines.
    const auto lignes = LireLignes(dossier(), QStringLiteral("ZOE"));
    QVERIFY(lignes);
    QCOMPARE(lignes->lignes.size(), 1);
    QCOMPARE(lignes->lignes.at(0).Theme.Octets(), QByteArray("CARTI1Lu"));
    QCOMPARE(lignes->lignes.at(0).Programme.Octets(), QByteArray("CARTILO"));
}

void TestScoresStore::codeIsCutToEightCharacters()
{
    // Ten characters are given and eight count: the code ABCDEFGHIJ stands for the file
    // ABCDEFGH.sco. Each call gets the long form, so a single function that did not cut it would
    // miss the file or make a second one.
    const QString longCode = QStringLiteral("ABCDEFGHIJ");
    ecrire(QStringLiteral("ABCDEFGH.sco"), dupont + ligneBrute("CARTI1", "CARTILO", 2, 50));

    TFicheEleve lue;
    LireFiche(dossier(), longCode, lue);
    QCOMPARE(lue.Nom.Octets(), QByteArray("DUPONT"));

    TLigneScore trouvee = ligne("CARTI1", "CARTILO");
    ChercherLigne(dossier(), longCode, trouvee, lue);
    QCOMPARE(trouvee.NbEssais, quint16(2));

    EcrireLigne(dossier(), longCode, ligne("CARTI2", "CARTILO", 1, 90));
    // One line was there and one has been added: 53 + 2 * 22 = 97 bytes. Had the new line gone to
    // another file, the size would still be 75.
    QCOMPARE(lire(QStringLiteral("ABCDEFGH.sco")).size(), 53 + 2 * 22);
    QCOMPARE(LireLignes(dossier(), longCode)->lignes.size(), 2);

    QVERIFY(CreerFiche(dossier(), longCode, fiche("MARTIN", "Paul", "CM1")));
    QCOMPARE(lire(QStringLiteral("ABCDEFGH.sco")), ficheBrute("MARTIN", "Paul", "CM1"));
    QCOMPARE(QDir(dossier()).entryList(QDir::Files), QStringList{"ABCDEFGH.sco"});
}

void TestScoresStore::fullStopOnlyCutsTheIdentityRead()
{
    const QByteArray avant = dupont + ligneBrute("CARTI1", "CARTILO", 2, 50);
    ecrire(QStringLiteral("DUPONT.sco"), avant);
    // LireFiche alone drops the full stop and what follows, and reads DUPONT.sco. The other calls
    // treat a code with a full stop as one that has no file.
    const QString code = QStringLiteral("DUPONT.X");

    TFicheEleve lue;
    LireFiche(dossier(), code, lue);
    QCOMPARE(lue.Nom.Octets(), QByteArray("DUPONT"));

    TFicheEleve intacte = fiche("AUTRE", "Eleve", "CP");
    // The counts start at 7 so that their return to zero can be seen. A lookup without a file
    // resets them but leaves the identity it was given untouched, hence the record named AUTRE.
    TLigneScore trouvee = ligne("CARTI1", "CARTILO", 7, 7);
    ChercherLigne(dossier(), code, trouvee, intacte);
    QCOMPARE(trouvee.NbEssais, quint16(0));
    QCOMPARE(trouvee.Resultat, quint16(0));
    QCOMPARE(intacte.Nom.Octets(), QByteArray("AUTRE"));

    // EcrireLigne returns nothing and raises nothing when the code has no file. The comparison of
    // the bytes at the end is what shows that this call had no effect.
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
    // The file exists but has no line for the pair, so the lookup resets the counts, keeps the key
    // and still fills in the identity. With a missing file, the identity would be left alone.
    ChercherLigne(dossier(), QStringLiteral("DUPONT"), trouvee, lue);
    QCOMPARE(trouvee.NbEssais, quint16(0));
    QCOMPARE(trouvee.Resultat, quint16(0));
    QCOMPARE(trouvee.Theme.Octets(), QByteArray("CARTI1"));
    QCOMPARE(lue.Nom.Octets(), QByteArray("DUPONT"));
    // The result holds an empty list, which differs from the empty result given for a missing
    // file: this pupil exists and has not played yet.
    QCOMPARE(LireLignes(dossier(), QStringLiteral("DUPONT"))->lignes.size(), 0);

    EcrireLigne(dossier(), QStringLiteral("DUPONT"), ligne("CARTI1", "CARTILO", 1, 80));
    QCOMPARE(lire(QStringLiteral("DUPONT.sco")), dupont + ligneBrute("CARTI1", "CARTILO", 1, 80));
}

void TestScoresStore::samePairIsReplacedNewPairAppended()
{
    // The second line lies right after the one to be replaced. If the replacement wrote more than
    // its 22 bytes, or wrote in the wrong place, this line would be damaged.
    const QByteArray autre = ligneBrute("REPERAGE", "CARTILO", 3, 60);
    ecrire(QStringLiteral("DUPONT.sco"), dupont + ligneBrute("CARTI1", "CARTILO", 1, 40) + autre);

    EcrireLigne(dossier(), QStringLiteral("DUPONT"), ligne("CARTI1", "CARTILO", 2, 80));
    // Same pair, so the line is rewritten where it stands and the file keeps its size of 97 bytes.
    // The next pair is new and brings it to 119.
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
    // Each row is a near miss of the pair CARTI1 and CARTILO, which the test looks for: different
    // case, another program, or one text that begins the other. Codes of pupils ignore case, but
    // themes do not.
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

    // As the near miss does not match, the write must append a second line and leave the first as
    // it was. Overwriting it would lose the score of another exercise.
    EcrireLigne(dossier(), QStringLiteral("DUPONT"), ligne("CARTI1", "CARTILO", 1, 70));
    QCOMPARE(lire(QStringLiteral("DUPONT.sco")), avant + ligneBrute("CARTI1", "CARTILO", 1, 70));
}

void TestScoresStore::firstMatchingLineOnly()
{
    const QByteArray seconde = ligneBrute("CARTI1", "CARTILO", 5, 50);
    // Two lines with the same pair may stand in a file. Reading and writing both stop at the first
    // one, so a score that has just been recorded is the one read next; the second line stays as
    // it is.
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
        // 52 bytes is one short of the 53 of an identity, the largest size that must be refused.
        // The empty file is the smallest.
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
    // The record holds recognisable values, so the last check can tell that a failed call has left
    // it alone. A missing file is treated differently: LireFiche blanks the record.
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
        // Reached only if the call returned normally. QFAIL returns from the test, so the checks
        // after the try block run just when the exception was raised and caught.
        QFAIL("no ErreurFichier raised");
    } catch (const ErreurFichier& erreur) {
        // The message has to name the file by its full path in the platform's own notation, so
        // that whoever reads it can find the file.
        QVERIFY2(erreur.Message().contains(QDir::toNativeSeparators(chemin("COURT.sco"))),
                 qPrintable(erreur.Message()));
        QVERIFY2(erreur.Message().contains(QStringLiteral("trop court")),
                 qPrintable(erreur.Message()));
    }
    QCOMPARE(lire(QStringLiteral("COURT.sco")), avant);
    QCOMPARE(lue.Nom.Octets(), QByteArray("AVANT"));
}

void TestScoresStore::finalFragmentIsIgnoredThenWrittenOver()
{
    const QByteArray premiere = ligneBrute("CARTI1", "CARTILO", 4, 44);
    // The fragment is five bytes: a length of 6 and only four of the characters it announces. It
    // starts at 53 + 22 = 75, where the second line belongs. The literal is split because C would
    // extend the hexadecimal escape.
    ecrire(QStringLiteral("DUPONT.sco"), dupont + premiere +
                                             QByteArray("\x06"
                                                        "CART",
                                                        5));

    TFicheEleve lue;
    TLigneScore trouvee = ligne("CARTI2", "CARTILO");
    ChercherLigne(dossier(), QStringLiteral("DUPONT"), trouvee, lue);
    QCOMPARE(trouvee.NbEssais, quint16(0));
    QCOMPARE(LireLignes(dossier(), QStringLiteral("DUPONT"))->lignes.size(), 1);

    // The new line lands on the 22-byte grid, where every reader finds it again.
    EcrireLigne(dossier(), QStringLiteral("DUPONT"), ligne("CARTI2", "CARTILO", 1, 64));
    // The new line is written at offset 75, over the fragment, and the file ends at 97 bytes.
    // Appending at the end of the file instead would place it at 80, off the grid, and later reads
    // would cut the lines in the wrong places.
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
    // For a code without a file, LireFiche empties the record, so the identity of a previous pupil
    // cannot be taken for this one. ChercherLigne, below, leaves the record as it is and resets
    // just the counts.
    LireFiche(dossier(), code, lue);
    QVERIFY(lue.Nom.EstVide());
    QVERIFY(lue.Prenom.EstVide());
    QVERIFY(lue.Classe.EstVide());

    TFicheEleve intacte = fiche("DUPONT", "Jean", "CM2");
    TLigneScore trouvee = ligne("CARTI1", "CARTILO", 3, 30);
    ChercherLigne(dossier(), code, trouvee, intacte);
    QCOMPARE(trouvee.NbEssais, quint16(0));
    QCOMPARE(trouvee.Resultat, quint16(0));
    QCOMPARE(intacte.VersOctets(), dupont);

    // Recording a line does not create a pupil. The folder must still be empty afterwards; it
    // takes CreerFiche to make the file.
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
    // Registering a pupil who already has a file drops the old lines: the file goes from 97 bytes
    // back to 53.
    QVERIFY(CreerFiche(dossier(), QStringLiteral("DUPONT"), fiche("DUPONT", "Lea", "CM1")));
    QCOMPARE(lire(QStringLiteral("DUPONT.sco")), ficheBrute("DUPONT", "Lea", "CM1"));
    // Hidden entries are listed too, so a temporary file left by the replacement would be noticed.
    QCOMPARE(QDir(dossier()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"DUPONT.sco"});
}

void TestScoresStore::creerFicheFails_data()
{
    QTest::addColumn<QString>("sousDossier");
    QTest::addColumn<bool>("entreeEstUnDossier");
    // In these rows the target cannot hold a score file: the folder does not exist, no folder is
    // named, or the entry of that name is itself a folder. CreerFiche answers false here, and
    // keeps its exception for a write that fails midway.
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
    // An unnamed folder is passed on as it is, not joined to the temporary root, which would turn
    // it into an existing folder.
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
    // The file is made with the spelling of the row and then reached with a code in another case.
    // The calls must find it, not create a second file beside it.
    ecrire(nomDuFichier, dupont);

    TFicheEleve lue;
    LireFiche(dossier(), code, lue);
    QCOMPARE(lue.Nom.Octets(), QByteArray("DUPONT"));
    EcrireLigne(dossier(), code, ligne("CARTI1", "CARTILO", 1, 50));
    QCOMPARE(lire(nomDuFichier).size(), 75);
    // The listed code keeps the spelling of the file name, without its extension, whatever was
    // typed: Dupont.Sco gives Dupont.
    QCOMPARE(ListerCodes(dossier()), QStringList{nomDuFichier.left(6)});

    QVERIFY(CreerFiche(dossier(), code, fiche("DUPONT", "Lea", "CM1")));
    // Registering again must also keep the file's own spelling. If the new file were named after
    // the typed code, a folder that tells cases apart would end up with two files for one pupil.
    QCOMPARE(lire(nomDuFichier), ficheBrute("DUPONT", "Lea", "CM1"));
    QCOMPARE(QDir(dossier()).entryList(QDir::Files), QStringList{nomDuFichier});
}

void TestScoresStore::twoSpellingsAlwaysReachTheSameFile()
{
    // Both files can exist where the folder tells cases apart. Which of them is chosen is left
    // open; what counts is that the three spellings agree, or one pupil's scores would be split
    // over two files.
    ecrire(QStringLiteral("DUPONT.SCO"), ficheBrute("PREMIER", "A", "CM1"));
    ecrire(QStringLiteral("dupont.sco"), ficheBrute("SECOND", "B", "CM2"));
    const QStringList codes = {"DUPONT", "dupont", "Dupont"};
    QSet<QByteArray> noms;
    for (const QString& code : codes) {
        TFicheEleve lue;
        LireFiche(dossier(), code, lue);
        noms.insert(lue.Nom.Octets());
    }
    QCOMPARE(noms.size(), 1);
    // The list shows one code for the two files, in keeping with the single file that can be
    // reached.
    QCOMPARE(ListerCodes(dossier()).size(), 1);
}

void TestScoresStore::listerCodes()
{
    ecrire(QStringLiteral("DUPONT.SCO"), dupont);
    ecrire(QStringLiteral("MARTIN.sco"), dupont);
    ecrire(QStringLiteral("NOTES.TXT"), dupont);
    // Same code as MARTIN.sco apart from the case, so the two give one entry, and the expected
    // list has it in capitals.
    ecrire(QStringLiteral("martin.SCO"), dupont);
    ecrire(QStringLiteral("LEA.sco.bak"), dupont);
    // The names from here to the bare extension give no usable code: one contains a full stop, one
    // is longer than eight characters, one is empty. Listing them would offer pupils whose file
    // the other calls could not reach.
    ecrire(QStringLiteral("x.y.sco"), dupont);
    ecrire(QStringLiteral("ABCDEFGHIJ.sco"), dupont);
    ecrire(QStringLiteral(".sco"), dupont);
    ecrire(QStringLiteral("LECTURE.sco"), dupont);
    // A file that can be read but not written is still a pupil's file and must be listed.
    QVERIFY(QFile::setPermissions(chemin(QStringLiteral("LECTURE.sco")), QFileDevice::ReadOwner));
    QVERIFY(QDir(dossier()).mkdir(QStringLiteral("CLASSE.sco")));

    QStringList codes = ListerCodes(dossier());
    // The order given by ListerCodes is not under test, so the list is sorted before the
    // comparison.
    codes.sort(Qt::CaseInsensitive);
    QCOMPARE(codes, (QStringList{"DUPONT", "LECTURE", "MARTIN"}));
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
    // The file V.sco beside the scores folder is the one that ../V would reach if the code were
    // joined to the path as it stands. The V.sco inside the folder is the one reached if the odd
    // characters were merely dropped.
    QFile victime(m_racine->filePath(QStringLiteral("V.sco")));
    QVERIFY(victime.open(QIODevice::WriteOnly));
    victime.write(dupont);
    victime.close();
    ecrire(QStringLiteral("V.sco"), dupont);
    // The subfolder must exist, otherwise a/V would fail for want of a folder and would say
    // nothing about how the code is handled.
    QVERIFY(QDir(dossier()).mkdir(QStringLiteral("a")));
    // The snapshot starts at the temporary root, not at the scores folder, so a file created or
    // changed one level up is noticed too.
    const QStringList avant = toutesLesEntrees();

    TFicheEleve lue = fiche("AVANT", "Avant", "AV");
    LireFiche(dossier(), code, lue);
    QVERIFY(lue.Nom.EstVide());
    TLigneScore trouvee = ligne("", "");
    ChercherLigne(dossier(), code, trouvee, lue);
    QVERIFY(lue.Nom.EstVide());
    EcrireLigne(dossier(), code, ligne("", "", 1, 1));
    QVERIFY(!LireLignes(dossier(), code));
    QVERIFY(!CreerFiche(dossier(), code, fiche("X", "Y", "Z")));
    QCOMPARE(toutesLesEntrees(), avant);
}

void TestScoresStore::failedLineWriteRaisesAndKeepsWhatWasWritten()
{
    ecrire(QStringLiteral("DUPONT.sco"), dupont);
    {
        // While this object lives, a file cannot grow past 60 bytes, as a full disk would have it.
        // The identity takes 53, so the line of 22 is cut after 7. The inner block ends the limit
        // before the second recording.
        const TLimiteTaille limite(60);
        try {
            EcrireLigne(dossier(), QStringLiteral("DUPONT"), ligne("CARTI1", "CARTILO", 1, 90));
            QFAIL("no ErreurFichier raised");
        } catch (const ErreurFichier& erreur) {
            QVERIFY2(erreur.Message().contains(QStringLiteral("écrire")),
                     qPrintable(erreur.Message()));
            QVERIFY2(erreur.Message().contains(QStringLiteral("DUPONT.sco")),
                     qPrintable(erreur.Message()));
        }
    }
    // The 7 bytes that were written stay at the end of the file. They make an incomplete line,
    // which readers ignore, and the identity before them is intact.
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
        // 40 bytes is less than an identity, so the new content cannot be written whole.
        // CreerFiche must raise before the old file is touched, and it must leave neither a
        // partial MARTIN.sco nor a temporary file.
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

// Every entry under the temporary root by kind, never opening anything but regular files: links
// give their target, FIFOs and devices only their kind.
QStringList TestScoresStore::empreinte() const
{
    QStringList entrees;
    QDirIterator it(m_racine->path(),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entree = it.next();
        struct stat etat = {};
        QString description = QStringLiteral("?");
        // lstat describes the link itself and not its target. With stat, a link to a device would
        // pass for the device, and one to a regular file would be read as if it lay in the folder.
        if (::lstat(QFile::encodeName(entree).constData(), &etat) == 0) {
            if (S_ISLNK(etat.st_mode)) {
                description = QStringLiteral("link ") + QFile::symLinkTarget(entree);
            } else if (S_ISREG(etat.st_mode)) {
                QFile fichier(entree);
                description = fichier.open(QIODevice::ReadOnly)
                                  ? QString::fromLatin1(fichier.readAll().toHex())
                                  : QStringLiteral("unreadable");
            } else {
                // The mode is written in octal with its type bits, so an entry replaced by one of
                // another kind gives a different text even with equal permissions.
                description = QStringLiteral("mode %1").arg(etat.st_mode, 0, 8);
            }
        }
        entrees << entree + QLatin1Char(' ') + description;
    }
    entrees.sort();
    return entrees;
}

// Lets another user reach the test folder; its modes then decide what that user may do.
void TestScoresStore::ouvrirAuxAutres() const
{
    QVERIFY(::chmod(QFile::encodeName(m_racine->path()).constData(), 0755) == 0);
}

void TestScoresStore::folderThatCannotBeListedFindsThePupil_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("nomDuFichier");
    QTest::addColumn<QString>("code");
    // Without the right to list, names cannot be compared with the folder's content, so a file is
    // found only by trying spellings of the code. The rows cover names in capitals, in small
    // letters and as typed, and an extension in capitals. 0733 lets others create files, 0711 only
    // enter.
    QTest::newRow("0733, typed in lower case") << 0733 << "DUPONT.sco"
                                               << "dupont";
    QTest::newRow("0711, typed as named") << 0711 << "DUPONT.sco"
                                          << "DUPONT";
    QTest::newRow("0711, lower-case file") << 0711 << "dupont.sco"
                                           << "Dupont";
    QTest::newRow("0733, upper-case extension") << 0733 << "DUPONT.SCO"
                                                << "dupont";
    QTest::newRow("0711, mixed case as typed") << 0711 << "Dupont.sco"
                                               << "Dupont";
}

void TestScoresStore::folderThatCannotBeListedFindsThePupil()
{
    QFETCH(int, mode);
    QFETCH(QString, nomDuFichier);
    QFETCH(QString, code);
    const QByteArray avant = dupont + ligneBrute("CARTI1", "CARTILO", 3, 60);
    ecrire(nomDuFichier, avant);
    // Others need to read and write the file itself, because a test started as root does its
    // checks as another user.
    QVERIFY(QFile::setPermissions(chemin(nomDuFichier),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ReadOther | QFileDevice::WriteOther));
    ouvrirAuxAutres();
    // As root the pupil is another user; otherwise the owner has the others' rights.
    const int modeApplique = SansPrivileges::estRoot() ? mode : (mode & 07) * 0111;
    QVERIFY(::chmod(QFile::encodeName(dossier()).constData(), mode_t(modeApplique)) == 0);
    const QString repertoire = dossier();
    VERIFIER_SANS_PRIVILEGES(([&]() -> QString {
                                 // Makes sure that the folder really cannot be listed. Otherwise
                                 // the rest would succeed by the ordinary search and prove
                                 // nothing. QVERIFY returns no value and cannot be used in a
                                 // lambda returning QString, hence EXIGER.
                                 EXIGER(QDir(repertoire).entryList(QDir::Files).isEmpty());
                                 TFicheEleve lue;
                                 LireFiche(repertoire, code, lue);
                                 EXIGER(lue.Nom.Octets() == "DUPONT");
                                 TLigneScore trouvee = ligne("CARTI1", "CARTILO");
                                 ChercherLigne(repertoire, code, trouvee, lue);
                                 EXIGER(trouvee.NbEssais == 3);
                                 TLigneScore enregistree = ligne("CARTI1", "CARTILO");
                                 EXIGER(EnregistrerNote(repertoire, code, enregistree, 80, lue));
                                 EXIGER(enregistree.NbEssais == 4);
                                 EnregistrerNote(repertoire, code,
                                                 enregistree = ligne("CARTI2", "CARTILO"), 50, lue);
                                 EXIGER(LireLignes(repertoire, code)->lignes.size() == 2);
                                 return {};
                             }),
                             m_racine->path());
    // Gives the owner back the right to list the folder, which the removal of the temporary root
    // needs.
    QVERIFY(::chmod(QFile::encodeName(dossier()).constData(), 0755) == 0);
    // The three tries of the start have become four, with 80 in place of 60, and the second pair
    // has its first try.
    QCOMPARE(lire(nomDuFichier), dupont + ligneBrute("CARTI1", "CARTILO", 4, 80) +
                                     ligneBrute("CARTI2", "CARTILO", 1, 50));
}

void TestScoresStore::onlyRegularFilesAreScoreFiles_data()
{
    QTest::addColumn<Entree>("entree");
    QTest::newRow("link to a file outside") << Entree::LienVersUnFichierExterieur;
    QTest::newRow("link to a device") << Entree::LienVersUnPeripherique;
    QTest::newRow("dangling link") << Entree::LienCasse;
    QTest::newRow("FIFO") << Entree::Fifo;
    QTest::newRow("socket") << Entree::Prise;
    QTest::newRow("device") << Entree::Peripherique;
    QTest::newRow("folder") << Entree::Dossier;
}

void TestScoresStore::onlyRegularFilesAreScoreFiles()
{
    QFETCH(Entree, entree);
    const QString exterieur = m_racine->filePath(QStringLiteral("victime"));
    QFile victime(exterieur);
    QVERIFY(victime.open(QIODevice::WriteOnly));
    // The outside file is a valid score file with the very pair looked up below, at 2 tries. If
    // the link were followed, the lookup would give 2 and the name DUPONT, and not 0 and an
    // untouched record.
    victime.write(dupont + ligneBrute("CARTI1", "CARTILO", 2, 20));
    victime.close();
    // A regular file beside the special entry, to check that ListerCodes leaves out the entry
    // alone and does not give up on the folder.
    ecrire(QStringLiteral("AUTRE.sco"), dupont);
    const QString x = chemin(QStringLiteral("X.sco"));
    const QByteArray nom = QFile::encodeName(x);
    switch (entree) {
    case Entree::LienVersUnFichierExterieur:
        QVERIFY(QFile::link(exterieur, x));
        break;
    case Entree::LienVersUnPeripherique: {
        const QString peripherique = QStringLiteral("/dev/urandom");
        if (!QFile::exists(peripherique))
            QSKIP("no /dev/urandom on this system");
        QVERIFY(QFile::link(peripherique, x));
        break;
    }
    case Entree::LienCasse:
        // Creating a file through this link would make its target appear in the temporary root,
        // which the snapshot covers.
        QVERIFY(QFile::link(m_racine->filePath(QStringLiteral("nulle-part")), x));
        break;
    case Entree::Fifo:
        // Opening a FIFO for reading normally waits until someone writes to it. A store that
        // opened the entry before checking its kind could therefore hang here instead of failing.
        QVERIFY(::mkfifo(nom.constData(), 0666) == 0);
        break;
    case Entree::Prise: {
        sockaddr_un adresse = {};
        adresse.sun_family = AF_UNIX;
        // The address holds the path in a fixed array, and one byte must remain for the final
        // zero, hence >= and not >. A long temporary path skips the row, since it says nothing
        // about the store.
        if (size_t(nom.size()) >= sizeof adresse.sun_path)
            QSKIP("the test folder's path is too long for a socket");
        std::copy(nom.begin(), nom.end(), adresse.sun_path);
        const int prise = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(prise >= 0);
        // bind() is what creates the entry in the folder, and the entry stays after the socket is
        // closed.
        QVERIFY(::bind(prise, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0);
        ::close(prise);
        break;
    }
    case Entree::Peripherique:
        // The null device: reading it gives nothing, writing it loses everything.
        if (::mknod(nom.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("device nodes cannot be made here (needs root)");
        break;
    case Entree::Dossier:
        QVERIFY(QDir(dossier()).mkdir(QStringLiteral("X.sco")));
        break;
    }
    // empreinte() is used because toutesLesEntrees() would open the FIFO or read the endless
    // device.
    const QStringList avant = empreinte();
    const QString code = QStringLiteral("X");

    TFicheEleve lue = fiche("AVANT", "Avant", "AV");
    // From here on, the calls must answer as they do for a missing file: record emptied, counts at
    // zero, false or an empty result, and no exception.
    LireFiche(dossier(), code, lue);
    QVERIFY(lue.Nom.EstVide());
    TFicheEleve intacte = fiche("AVANT", "Avant", "AV");
    TLigneScore trouvee = ligne("CARTI1", "CARTILO");
    ChercherLigne(dossier(), code, trouvee, intacte);
    QCOMPARE(trouvee.NbEssais, quint16(0));
    QCOMPARE(intacte.Nom.Octets(), QByteArray("AVANT"));
    EcrireLigne(dossier(), code, ligne("CARTI1", "CARTILO", 1, 10));
    TLigneScore enregistree = ligne("CARTI1", "CARTILO");
    QVERIFY(!EnregistrerNote(dossier(), code, enregistree, 10, intacte));
    QVERIFY(!LireLignes(dossier(), code));
    QVERIFY(!CreerFiche(dossier(), code, fiche("X", "Y", "Z")));
    QCOMPARE(ListerCodes(dossier()), QStringList{"AUTRE"});
    QCOMPARE(empreinte(), avant);
}

void TestScoresStore::readsAtMostTheLinesOfOneMebibyte_data()
{
    QTest::addColumn<int>("lignes");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("lues");
    QTest::addColumn<bool>("coupees");
    QTest::newRow("fewer lines") << 3 << 5 << 3 << false;
    QTest::newRow("as many lines") << 5 << 5 << 5 << false;
    // The columns are the lines in the file, the maximum asked for, the lines expected back, and
    // whether the result must say that it was cut. Five lines for a maximum of five is not a cut;
    // a sixth is.
    QTest::newRow("one line more") << 6 << 5 << 5 << true;
    QTest::newRow("more than a block") << 5000 << 4500 << 4500 << true;
}

void TestScoresStore::readsAtMostTheLinesOfOneMebibyte()
{
    QFETCH(int, lignes);
    QFETCH(int, maximum);
    QFETCH(int, lues);
    QFETCH(bool, coupees);
    QByteArray contenu = dupont;
    for (int i = 0; i < lignes; ++i)
        contenu += ligneBrute("T" + QByteArray::number(i), "CARTILO", 1, quint16(i % 101));
    // Four bytes of an incomplete line follow the last one. In the row with exactly as many lines
    // as the maximum, they must not be taken for a further line and set the cut mark.
    ecrire(QStringLiteral("DUPONT.sco"), contenu + "frag");
    const auto lu = LireLignes(dossier(), QStringLiteral("DUPONT"), maximum);
    QVERIFY(lu);
    QCOMPARE(lu->lignes.size(), lues);
    QCOMPARE(lu->coupees, coupees);
    // The themes are numbered from zero, so the last of 4500 lines is T4499. This shows that the
    // lines come from the start of the file, in order, with none lost or repeated on the way.
    QCOMPARE(lu->lignes.last().Theme.Octets(), "T" + QByteArray::number(lues - 1));
    // A mebibyte less the identity, divided by 22, is 1048523 / 22, rounded down to 47660 lines.
    QCOMPARE(maxLignesLues, qsizetype((1024 * 1024 - 53) / 22));
}

void TestScoresStore::hugeSparseFileReadsBounded()
{
    // A gibibyte of zeros: every line is the empty pair.
    ecrire(QStringLiteral("ENORME.sco"), dupont);
    // Growing the file fills it with zeros, which most Linux file systems do not store. It would
    // hold some 48.8 million lines, yet the default maximum must stop the reading at 47660 and say
    // so.
    QVERIFY(QFile::resize(chemin(QStringLiteral("ENORME.sco")), qint64(1) << 30));
    const auto lu = LireLignes(dossier(), QStringLiteral("ENORME"));
    QVERIFY(lu);
    QCOMPARE(lu->lignes.size(), maxLignesLues);
    QVERIFY(lu->coupees);
}

void TestScoresStore::recordingCountsAndAddsInOneStep()
{
    const QByteArray autre = ligneBrute("REPERAGE", "CARTILO", 3, 60);
    ecrire(QStringLiteral("DUPONT.sco"), dupont + autre + ligneBrute("CARTI1", "CARTILO", 1, 40));
    TFicheEleve lue;
    // The counts passed in, 9 and 9, must be ignored. The number of tries comes from the file, 1 +
    // 1 = 2, and the caller finds it in the line afterwards, with the new result.
    TLigneScore enregistree = ligne("CARTI1", "CARTILO", 9, 9);
    QVERIFY(EnregistrerNote(dossier(), QStringLiteral("dupont"), enregistree, 70, lue));
    QCOMPARE(enregistree.NbEssais, quint16(2));
    QCOMPARE(enregistree.Resultat, quint16(70));
    QCOMPARE(lue.Nom.Octets(), QByteArray("DUPONT"));
    enregistree = ligne("CARTI2", "CARTILO");
    QVERIFY(EnregistrerNote(dossier(), QStringLiteral("DUPONT"), enregistree, 100, lue));
    QCOMPARE(lire(QStringLiteral("DUPONT.sco")), dupont + autre +
                                                     ligneBrute("CARTI1", "CARTILO", 2, 70) +
                                                     ligneBrute("CARTI2", "CARTILO", 1, 100));
    // The count stops at its largest value.
    ecrire(QStringLiteral("PLEIN.sco"), dupont + ligneBrute("CARTI1", "CARTILO", 65535, 1));
    // 65535 is the most that 16 bits can hold, and one more would wrap to 0 and wipe out the
    // count. The result is still replaced, 1 becoming 5.
    enregistree = ligne("CARTI1", "CARTILO");
    QVERIFY(EnregistrerNote(dossier(), QStringLiteral("PLEIN"), enregistree, 5, lue));
    QCOMPARE(lire(QStringLiteral("PLEIN.sco")), dupont + ligneBrute("CARTI1", "CARTILO", 65535, 5));
    // An absent pupil: counted in memory, nothing written.
    TFicheEleve intacte = fiche("AVANT", "Avant", "AV");
    enregistree = ligne("CARTI1", "CARTILO");
    // Here the count becomes 0 + 1, so the caller can still show a first try, while false tells it
    // that nothing was kept. The identity stays that of the caller.
    QVERIFY(!EnregistrerNote(dossier(), QStringLiteral("ABSENT"), enregistree, 30, intacte));
    QCOMPARE(enregistree.NbEssais, quint16(1));
    QCOMPARE(intacte.Nom.Octets(), QByteArray("AVANT"));
    QVERIFY(!QFile::exists(chemin(QStringLiteral("ABSENT.sco"))));
}

void TestScoresStore::folderRefusingNewFilesReRegistersInPlace_data()
{
    QTest::addColumn<int>("modeDossier");
    QTest::addColumn<bool>("autreProprietaire");
    // A folder of mode 0555 takes no new file, though the existing one can be written. In a sticky
    // folder, a user may create files but cannot rename one over a file owned by somebody else.
    // Either way, the usual replacement by a new file is refused.
    QTest::newRow("read-only folder") << 0555 << false;
    QTest::newRow("sticky folder of another user") << 01777 << true;
}

void TestScoresStore::folderRefusingNewFilesReRegistersInPlace()
{
    QFETCH(int, modeDossier);
    QFETCH(bool, autreProprietaire);
    if (autreProprietaire && !SansPrivileges::estRoot())
        QSKIP("a file of another user needs root to be made");
    ecrire(QStringLiteral("DUPONT.sco"), dupont + ligneBrute("CARTI1", "CARTILO", 4, 44));
    // Others must be able to write the file, because rewriting it in place is the only way left.
    QVERIFY(QFile::setPermissions(chemin(QStringLiteral("DUPONT.sco")),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ReadOther | QFileDevice::WriteOther));
    ouvrirAuxAutres();
    QVERIFY(::chmod(QFile::encodeName(dossier()).constData(), mode_t(modeDossier)) == 0);
    struct stat avant = {};
    QVERIFY(::stat(QFile::encodeName(chemin(QStringLiteral("DUPONT.sco"))).constData(), &avant) ==
            0);
    const QString repertoire = dossier();
    VERIFIER_SANS_PRIVILEGES(
        ([&]() -> QString {
            EXIGER(CreerFiche(repertoire, QStringLiteral("DUPONT"), fiche("DUPONT", "Lea", "CM1")));
            return {};
        }),
        m_racine->path());
    QVERIFY(::chmod(QFile::encodeName(dossier()).constData(), 0755) == 0);
    QCOMPARE(lire(QStringLiteral("DUPONT.sco")), ficheBrute("DUPONT", "Lea", "CM1"));
    struct stat apres = {};
    QVERIFY(::stat(QFile::encodeName(chemin(QStringLiteral("DUPONT.sco"))).constData(), &apres) ==
            0);
    // A file put in its place by another user would have that user as owner. An unchanged owner
    // and mode therefore go with the existing file having been rewritten.
    QCOMPARE(apres.st_uid, avant.st_uid);
    QCOMPARE(apres.st_mode, avant.st_mode);
    // In the sticky folder a temporary file can be created before the renaming is refused, so it
    // must be removed again.
    QCOMPARE(QDir(dossier()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"DUPONT.sco"});
}

void TestScoresStore::replacementKeepsOwnerAndMode()
{
    ecrire(QStringLiteral("DUPONT.sco"), dupont + ligneBrute("CARTI1", "CARTILO", 4, 44));
    const QByteArray nom = QFile::encodeName(chemin(QStringLiteral("DUPONT.sco")));
    struct stat avant = {};
    // Prepares the file and stores in avant the state that the replacement must reproduce. A new
    // file would normally take the account and umask of the program, so keeping these values needs
    // steps of its own.
    QVERIFY(SansPrivileges::DonnerModeEtProprietaire(nom, avant));
    QVERIFY(CreerFiche(dossier(), QStringLiteral("DUPONT"), fiche("DUPONT", "Lea", "CM1")));
    struct stat apres = {};
    QVERIFY(::stat(nom.constData(), &apres) == 0);
    QCOMPARE(lire(QStringLiteral("DUPONT.sco")), ficheBrute("DUPONT", "Lea", "CM1"));
    QCOMPARE(apres.st_uid, avant.st_uid);
    QCOMPARE(apres.st_gid, avant.st_gid);
    QCOMPARE(apres.st_mode, avant.st_mode);
}

void TestScoresStore::temporaryFilesOfACrashGoAtTheNextReplacement_data()
{
    QTest::addColumn<Ecriture>("ecriture");
    // Only a replacement leaves temporary files, and only it looks for them: a recording never
    // lists the folder, which a far share makes slow.
    QTest::addColumn<bool>("retires");
    QTest::newRow("EcrireLigne") << Ecriture::EcrireLigne << false;
    QTest::newRow("EnregistrerNote") << Ecriture::EnregistrerNote << false;
    QTest::newRow("CreerFiche") << Ecriture::CreerFiche << true;
}

void TestScoresStore::temporaryFilesOfACrashGoAtTheNextReplacement()
{
    QFETCH(Ecriture, ecriture);
    QFETCH(bool, retires);
    ecrire(QStringLiteral("DUPONT.sco"), dupont);
    // A leftover is recognised by the name of the score file, a full stop and six letters or
    // digits. These two names fit and are made an hour old.
    const QStringList abandonnes = {"DUPONT.sco.Ab12Cd", "DUPONT.sco.zzzzzz"};
    // Each name misses one condition: a suffix of three characters, one of seven, one with a
    // hyphen, another pupil's file, and one that fits but has just been written. A recent file may
    // belong to a replacement still in progress.
    const QStringList gardes = {"DUPONT.sco.bak", "DUPONT.sco.Ab12Cd7", "DUPONT.sco.Ab-2Cd",
                                "MARTIN.sco.Ab12Cd", "DUPONT.sco.Recent"};
    const QDateTime ancien = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString& nom : abandonnes + gardes) {
        ecrire(nom, "partiel");
        if (nom != QStringLiteral("DUPONT.sco.Recent")) {
            // The date is set after the content, since writing would bring it back to the present.
            QFile fichier(chemin(nom));
            QVERIFY(fichier.open(QIODevice::ReadWrite));
            QVERIFY(fichier.setFileTime(ancien, QFileDevice::FileModificationTime));
        }
    }
    // Neither a link nor a folder is ever removed, whatever its name.
    QVERIFY(QFile::link(m_racine->filePath(QStringLiteral("cible")),
                        chemin(QStringLiteral("DUPONT.sco.Lien00"))));
    QVERIFY(QDir(dossier()).mkdir(QStringLiteral("DUPONT.sco.Doss00")));
    // The link and the folder get names that fit and an old date, so their kind is the only thing
    // that protects them. AT_SYMLINK_NOFOLLOW dates the link itself; its target does not exist, so
    // following it would fail.
    const timespec temps[2] = {{ancien.toSecsSinceEpoch(), 0}, {ancien.toSecsSinceEpoch(), 0}};
    for (const char* nom : {"DUPONT.sco.Lien00", "DUPONT.sco.Doss00"})
        QVERIFY(::utimensat(AT_FDCWD,
                            QFile::encodeName(chemin(QString::fromLatin1(nom))).constData(), temps,
                            AT_SYMLINK_NOFOLLOW) == 0);

    TFicheEleve lue;
    TLigneScore enregistree = ligne("CARTI1", "CARTILO");
    switch (ecriture) {
    case Ecriture::EcrireLigne:
        EcrireLigne(dossier(), QStringLiteral("DUPONT"), ligne("CARTI1", "CARTILO", 1, 1));
        break;
    case Ecriture::EnregistrerNote:
        QVERIFY(EnregistrerNote(dossier(), QStringLiteral("DUPONT"), enregistree, 1, lue));
        break;
    case Ecriture::CreerFiche:
        QVERIFY(CreerFiche(dossier(), QStringLiteral("DUPONT"), fiche("DUPONT", "Lea", "CM1")));
        break;
    }
    // DUPONT.sco must remain in the three cases, with the entries that do not qualify. The two
    // leftovers are added where the call does not clean up.
    QStringList attendus =
        gardes + QStringList{"DUPONT.sco", "DUPONT.sco.Lien00", "DUPONT.sco.Doss00"};
    if (!retires)
        attendus += abandonnes;
    attendus.sort();
    QCOMPARE(QDir(dossier()).entryList(
                 QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             attendus);
}

void TestScoresStore::twoProgramsRecordingAtOnceLoseNothing()
{
    constexpr int tours = 150;
    ecrire(QStringLiteral("DUPONT.sco"), dupont);
    const QString depart = m_racine->filePath(QStringLiteral("depart"));
    // QProcess cannot be copied, which the list requires of its elements, hence the shared
    // pointers.
    QList<std::shared_ptr<QProcess>> programmes;
    for (const QString& prefixe : {QStringLiteral("A"), QStringLiteral("B")}) {
        auto programme = std::make_shared<QProcess>();
        programme->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        programme->start(
            QStringLiteral(CARTILO_AIDE_ENREGISTREMENT),
            {dossier(), QStringLiteral("DUPONT"), prefixe, QString::number(tours), depart});
        // Both programs must be running before the start file is made. Otherwise the first could
        // finish its rounds before the second begins, and their writes would not overlap.
        QVERIFY(programme->waitForStarted());
        programmes << programme;
    }
    // Both start recording at the same moment.
    QFile signal(depart);
    QVERIFY(signal.open(QIODevice::WriteOnly));
    signal.close();
    for (const auto& programme : programmes) {
        // Two minutes is a limit for a program that is stuck, for instance waiting for a lock, and
        // not an expected duration.
        QVERIFY(programme->waitForFinished(120000));
        QCOMPARE(programme->exitStatus(), QProcess::NormalExit);
        QCOMPARE(programme->exitCode(), 0);
    }
    const auto lues = LireLignes(dossier(), QStringLiteral("DUPONT"));
    QVERIFY(lues);
    // Each program adds 150 lines of its own and both share one: 301 lines, so 53 + 301 * 22 =
    // 6675 bytes. Two programs appending at the same offset would leave the file shorter.
    QCOMPARE(lire(QStringLiteral("DUPONT.sco")).size(), 53 + (2 * tours + 1) * 22);
    QSet<QByteArray> themes;
    for (const TLigneScore& lue : lues->lignes) {
        if (lue.Theme.Octets() == "PARTAGE") {
            // Both programs add to this line, so it must reach 300. If one read the count before
            // the other had written its own, a try would be lost and the total would be lower.
            QCOMPARE(lue.NbEssais, quint16(2 * tours));
        } else {
            QCOMPARE(lue.NbEssais, quint16(1));
            themes.insert(lue.Theme.Octets());
        }
    }
    QCOMPARE(themes.size(), 2 * tours);
}

void TestScoresStore::newPupilFilesMirrorTheirFolder_data()
{
    QTest::addColumn<int>("modeDossier");
    // The folder belongs to a group that new files only get through its set-group-ID bit.
    QTest::addColumn<bool>("autreGroupe");
    QTest::addColumn<int>("modeAttendu");
    // The owner may read and write. The group may read if it can list the folder, and also write
    // if it can create files there. Others get reading at most, if they can list. So 03773 gives
    // 0660, 03753 gives 0640 and 0777 gives 0664.
    QTest::newRow("drop box") << 03773 << true << 0660;
    QTest::newRow("drop box the teachers only read") << 03753 << true << 0640;
    QTest::newRow("others may enter and create") << 0733 << false << 0600;
    QTest::newRow("others may only enter") << 0711 << false << 0600;
    QTest::newRow("private folder") << 0700 << false << 0600;
    QTest::newRow("folder all may list") << 0755 << false << 0644;
    QTest::newRow("folder all may write") << 0777 << false << 0664;
    QTest::newRow("sticky folder all may write") << 01777 << false << 0664;
    // Without the set-group-ID bit, a new file takes the group of its creator. Rights meant for
    // the folder's group would then go to another one, so the group gets none.
    QTest::newRow("group of the folder without set-group-ID") << 0770 << true << 0600;
}

// Whatever the umask: the folder, not the account's habits, says who may read a pupil's file.
void TestScoresStore::newPupilFilesMirrorTheirFolder()
{
    QFETCH(int, modeDossier);
    QFETCH(bool, autreGroupe);
    QFETCH(int, modeAttendu);
    const QByteArray repertoire = QFile::encodeName(dossier());
    if (autreGroupe) {
        if (!SansPrivileges::estRoot())
            QSKIP("giving the folder another group needs root");
        // An owner of -1 leaves the owner unchanged and sets the group alone.
        QVERIFY(::chown(repertoire.constData(), uid_t(-1), groupeSansDroits) == 0);
    }
    QVERIFY(::chmod(repertoire.constData(), mode_t(modeDossier)) == 0);
    // umask() cannot be read without being set, so this call sets it to 0 to learn the value to
    // restore.
    const mode_t umaskAvant = ::umask(0);
    for (const mode_t masque : {mode_t(0), mode_t(022), mode_t(077)}) {
        ::umask(masque);
        const QString code = QStringLiteral("E%1").arg(masque, 3, 8, QLatin1Char('0'));
        // The results are kept in variables and checked after the umask is restored. A QVERIFY
        // failing in between would return at once and leave the changed umask to the tests that
        // follow.
        const bool cree = CreerFiche(dossier(), code, fiche("DUPONT", "Jean", "CM2"));
        const bool journal = cree && AjouterAuJournal(dossier(), code, partieDuJournal());
        // A run recorded as Cartilo records it: the journal is made beside the locked file.
        const QString joue = code + QStringLiteral("R");
        // This pupil has a code of its own, such as E022R, because AjouterAuJournal has already
        // made the journal of E022. Here the journal must be created by EnregistrerNoteEtJournal
        // for its mode to mean anything.
        TLigneScore ligne = TLigneScore::Pour(QStringLiteral("CARTI1"), QStringLiteral("CARTILO"));
        TFicheEleve lue;
        const bool partie =
            CreerFiche(dossier(), joue, fiche("DURAND", "Paul", "CM2")) &&
            EnregistrerNoteEtJournal(dossier(), joue, ligne, 50, lue, partieDuJournal())
                .journalEcrit;
        // A class list's import creates its pupils' files by the exclusive route.
        const QString importe = code + QStringLiteral("I");
        const TCreationFiche neuve =
            CreerFicheNeuve(dossier(), importe, fiche("MARTIN", "Zoe", "CM2"));
        ::umask(umaskAvant);
        QVERIFY(cree && journal && partie);
        QCOMPARE(neuve, TCreationFiche::Creee);
        for (const QString& nom :
             {chemin(code + QStringLiteral(".sco")), chemin(code + QStringLiteral(".jnl")),
              chemin(importe + QStringLiteral(".sco")), chemin(joue + QStringLiteral(".jnl"))}) {
            QVERIFY2(modeDe(nom) == mode_t(modeAttendu),
                     qPrintable(QStringLiteral("%1 under umask %2: mode %3")
                                    .arg(nom)
                                    .arg(masque, 3, 8, QLatin1Char('0'))
                                    .arg(modeDe(nom), 4, 8, QLatin1Char('0'))));
        }
        // A new registration of the same pupil replaces the file and keeps its mode.
        QVERIFY(CreerFiche(dossier(), code, fiche("DUPONT", "Lea", "CM2")));
        QCOMPARE(modeDe(chemin(code + QStringLiteral(".sco"))), mode_t(modeAttendu));
    }
    QVERIFY(::chmod(repertoire.constData(), 0700) == 0);
}

QTEST_GUILESS_MAIN(TestScoresStore)
#include "tst_scores_store.moc"
