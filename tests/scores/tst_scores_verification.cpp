// SPDX-License-Identifier: GPL-3.0-or-later
// The installation check of `cartilo --verifier`, on the set-ups an administrator meets. As root
// it runs as the unprivileged user "nobody", for whom the folders' modes hold.
#include "SansPrivileges.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <scores/store/VerificationInstallation.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// One value for each set-up that preparer() builds; a new value needs a case there and a row in
// reportsWhatToChange_data().
enum class TInstallation
{
    DossierAbsent,
    DossierHorsDePortee,
    PasUnDossier,
    DossierEnLectureSeule,
    DepotDeClasse,
    DossierOuvertATous,
    IniDuCompteEnLectureSeule,
};
} // namespace
// Lets the enumeration travel through the test table, which stores its cells by meta-type.
Q_DECLARE_METATYPE(TInstallation)

class TestVerification : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() before and cleanup() after each data row, so every set-up starts from a
    // fresh root.
    void init();
    void cleanup();
    void reportsWhatToChange_data();
    void reportsWhatToChange();

private:
    QString chemin(const QString& nom) const { return m_racine->filePath(nom); }
    void ecrire(const QString& nom, const QByteArray& contenu, mode_t mode = 0644) const;
    void creerDossier(const QString& nom, mode_t mode) const;
    void preparer(TInstallation installation) const;
    QStringList empreinte() const;

    // Owns the temporary root. The next init() replaces it, which deletes the previous folder, so
    // cleanup() has to restore the folder rights before that.
    std::unique_ptr<QTemporaryDir> m_racine;
};

void TestVerification::init()
{
    m_racine = std::make_unique<QTemporaryDir>();
    QVERIFY(m_racine->isValid());
    // Reachable by the unprivileged user; each folder's own mode decides the rest.
    QVERIFY(::chmod(QFile::encodeName(m_racine->path()).constData(), 0755) == 0);
    // With 0777 any account can write its own settings here, while the 0755 of "etc" leaves
    // writing to the owner. A set-up that needs it stricter changes the mode later.
    creerDossier(QStringLiteral("compte"), 0777);
    creerDossier(QStringLiteral("etc"), 0755);
    // Both variables point into the temporary root, where preparer() puts the two quorvel.ini
    // files.
    qputenv("QUORVEL_WINDIR", chemin(QStringLiteral("compte")).toUtf8());
    qputenv("QUORVEL_ETC", chemin(QStringLiteral("etc")).toUtf8());
}

void TestVerification::cleanup()
{
    qunsetenv("QUORVEL_WINDIR");
    qunsetenv("QUORVEL_ETC");
    // Folders left without rights for their owner would keep the temporary root from going.
    QDirIterator it(m_racine->path(), QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    // Only folders need their rights back: deleting a file depends on the mode of the folder that
    // holds it, not on its own.
    while (it.hasNext())
        ::chmod(QFile::encodeName(it.next()).constData(), 0700);
}

// Writes the file first and sets its mode last, so that a read-only mode such as 0444 does not get
// in the way and the umask has no say in the result. The parent folder must already exist.
void TestVerification::ecrire(const QString& nom, const QByteArray& contenu, mode_t mode) const
{
    QFile fichier(chemin(nom));
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    QCOMPARE(fichier.write(contenu), contenu.size());
    fichier.close();
    QVERIFY(::chmod(QFile::encodeName(chemin(nom)).constData(), mode) == 0);
}

// Missing parents are created too, but the mode goes to the last folder only. An existing folder
// is accepted, so a second call on it just changes its mode.
void TestVerification::creerDossier(const QString& nom, mode_t mode) const
{
    QVERIFY(QDir(m_racine->path()).mkpath(nom));
    QVERIFY(::chmod(QFile::encodeName(chemin(nom)).constData(), mode) == 0);
}

// Builds one set-up inside the root made by init(). The account's settings go to "compte", the
// system's to "etc", and the score folder is named by whichever of the two files the case writes.
void TestVerification::preparer(TInstallation installation) const
{
    const QByteArray scores = chemin(QStringLiteral("scores")).toUtf8();
    const QByteArray parLeSysteme = "[Installation]\nScores=" + scores + "\n";
    switch (installation) {
    case TInstallation::DossierAbsent:
        // The settings name a "scores" folder that is never created.
        ecrire(QStringLiteral("etc/quorvel.ini"), parLeSysteme);
        break;
    case TInstallation::DossierHorsDePortee:
        ecrire(QStringLiteral("etc/quorvel.ini"),
               "[Installation]\nScores=" + chemin(QStringLiteral("ferme/scores")).toUtf8() + "\n");
        // This call also creates "ferme" as the parent; the next one only sets its mode. With 0700
        // other accounts cannot pass through it, so the generous mode of the inner folder does not
        // help them.
        creerDossier(QStringLiteral("ferme/scores"), 03773);
        creerDossier(QStringLiteral("ferme"), 0700);
        break;
    case TInstallation::PasUnDossier:
        ecrire(QStringLiteral("etc/quorvel.ini"), parLeSysteme);
        ecrire(QStringLiteral("scores"), "pas un dossier");
        break;
    case TInstallation::DossierEnLectureSeule:
        ecrire(QStringLiteral("etc/quorvel.ini"), parLeSysteme);
        creerDossier(QStringLiteral("scores"), 0555);
        break;
    case TInstallation::DepotDeClasse:
        // Both files set Coach, 0 for the system and 1 for the account. The expected report shows
        // 1 with the account's file as its source, which proves that the account's value wins.
        ecrire(QStringLiteral("etc/quorvel.ini"), parLeSysteme + "[Cartilo]\nCoach=0\n");
        ecrire(QStringLiteral("compte/quorvel.ini"), "[Cartilo]\nCoach=1\n");
        // In 3773 the leading 3 sets the setgid and sticky bits, and the last 3 lets other
        // accounts write and enter but not list. The report therefore shows drwxrws-wt.
        creerDossier(QStringLiteral("scores"), 03773);
        break;
    case TInstallation::DossierOuvertATous:
        ecrire(QStringLiteral("compte/quorvel.ini"), parLeSysteme);
        // Without the sticky bit, and with a file others can read, the folder works but earns
        // advice: the report counts one file present, of which one is open to every account.
        creerDossier(QStringLiteral("scores"), 0777);
        ecrire(QStringLiteral("scores/DUPONT.sco"), QByteArray(53, '\0'), 0644);
        break;
    case TInstallation::IniDuCompteEnLectureSeule:
        // "Dossier" names the folder: the lookup has to write "Scores" into the account's file.
        ecrire(QStringLiteral("compte/quorvel.ini"),
               "[Installation]\nDossier=" + chemin(QStringLiteral("ecole")).toUtf8() + "\n", 0444);
        creerDossier(QStringLiteral("ecole/EXER6"), 01777);
        // The folder is closed only after its quorvel.ini has been written, because an owner
        // without root rights could no longer create the file. At 0555 the folder also refuses a
        // new file in place of the read-only one.
        QVERIFY(::chmod(QFile::encodeName(chemin(QStringLiteral("compte"))).constData(), 0555) ==
                0);
        break;
    }
}

// Every entry under the root with its size and mode: the check must leave it as it was.
QStringList TestVerification::empreinte() const
{
    QStringList entrees;
    QDirIterator it(m_racine->path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entree = it.next();
        // Zeroed so that an entry that cannot be examined still gives a defined line. lstat
        // describes a link itself rather than its target.
        struct stat etat = {};
        ::lstat(QFile::encodeName(entree).constData(), &etat);
        // The mode is written in octal with its file type: DUPONT.sco, 53 bytes at 0644, ends in
        // "53 100644". Times are left out, so a trial file created and removed again does not
        // count as a change.
        entrees << QStringLiteral("%1 %2 %3").arg(entree).arg(etat.st_size).arg(etat.st_mode, 0, 8);
    }
    // The iterator promises no order, and the two lists are compared element by element.
    entrees.sort();
    return entrees;
}

// "dits" holds passages the report must contain, "tus" passages it must not. The status is 0 in
// the rows where scores can be saved and 1 in the others. "autreCompteRequis" marks the rows whose
// result depends on the check running as someone other than the folder's owner.
void TestVerification::reportsWhatToChange_data()
{
    QTest::addColumn<TInstallation>("installation");
    QTest::addColumn<bool>("autreCompteRequis");
    QTest::addColumn<int>("statut");
    QTest::addColumn<QStringList>("dits");
    QTest::addColumn<QStringList>("tus");
    QTest::newRow("missing folder")
        << TInstallation::DossierAbsent << false << 1
        << QStringList{"existe : non",
                       "n'existe pas",
                       "install -d -o root -g profs -m 3773 ",
                       "« Scores » du fichier du système",
                       "le quorvel.ini du compte n'est pas modifié",
                       "Résultat : Cartilo ne peut pas enregistrer les scores ici."}
        << QStringList{"on peut y écrire"};
    // Behind a closed folder the check cannot tell whether the target exists, so it must not claim
    // that it is missing.
    QTest::newRow("folder behind a closed one")
        << TInstallation::DossierHorsDePortee << true << 1
        << QStringList{"un dossier qui le contient est fermé", "chmod a+x"}
        << QStringList{"existe : non", "on peut y écrire"};
    QTest::newRow("not a folder") << TInstallation::PasUnDossier << false << 1
                                  << QStringList{"n'est pas un dossier"}
                                  << QStringList{"on peut y entrer"};
    QTest::newRow("folder that cannot be written")
        << TInstallation::DossierEnLectureSeule << false << 1
        << QStringList{"existe : oui", "on peut y entrer : oui", "on peut y écrire : non",
                       "ne peut pas créer de fiche", "chmod 3773 "}
        << QStringList{"verrou sur un fichier d'essai"};
    // The owner has full rights under 3773 and could list the folder; only another account gets
    // the "non" expected here.
    QTest::newRow("classroom drop box")
        << TInstallation::DepotDeClasse << true << 0
        << QStringList{"du système : ",
                       "— lu",
                       "drwxrws-wt (3773)",
                       "on peut y entrer : oui",
                       "on peut le lister : non (dossier de dépôt",
                       "on peut y écrire : oui",
                       "pris et relâché en ",
                       ".lck » : créé et retiré",
                       "nouvelles fiches : -rw-rw---- (0660)",
                       "privées",
                       "[Cartilo] Coach = 1   (fichier du compte)",
                       "[Installation] Dossier = (non réglé)   (valeur par défaut)",
                       "(fichier du système)",
                       "Résultat : Cartilo peut enregistrer les scores ici."}
        << QStringList{"À corriger", "Attention", "lisibles par tous"};
    // Advice alone leaves the status at 0: the report suggests chmod commands, yet scores can be
    // saved.
    QTest::newRow("folder every account may list")
        << TInstallation::DossierOuvertATous << false << 0
        << QStringList{"« Scores » du fichier du compte",
                       "le quorvel.ini du compte le nomme déjà",
                       "on peut le lister : oui",
                       "lisibles par tous les comptes",
                       "chmod 3773",
                       "bit collant",
                       "chmod +t ",
                       "fiches et journaux présents : 1, dont 1 ouverts à tous les comptes",
                       "chmod o-rwx ",
                       "Résultat : Cartilo peut enregistrer les scores ici."}
        << QStringList{"À corriger"};
    // The score folder is writable, yet the status is 1, because the folder was found through
    // "Dossier" and "Scores" cannot be written to the account's file. The sticky bit is already
    // set by 01777, so no advice about it may appear.
    QTest::newRow("account file that cannot be written")
        << TInstallation::IniDuCompteEnLectureSeule << false << 1
        << QStringList{"« Dossier » du fichier du compte, plus EXER6",
                       "Cartilo l'écrira sous « Scores »", "ne peut pas être écrit",
                       "on peut y écrire : oui"}
        << QStringList{"bit collant"};
}

void TestVerification::reportsWhatToChange()
{
    QFETCH(TInstallation, installation);
    QFETCH(bool, autreCompteRequis);
    QFETCH(int, statut);
    QFETCH(QStringList, dits);
    QFETCH(QStringList, tus);
    // Without root there is no second account to switch to, and the owner's rights would give
    // another result.
    if (autreCompteRequis && !SansPrivileges::estRoot())
        QSKIP("the folder's modes apply to its owner's account otherwise: needs root");
    preparer(installation);
    // Taken after preparer(), so that only what the check itself does can make a difference.
    const QStringList avant = empreinte();
    // The lambda returns an empty string for success and a description otherwise. It tests the
    // status first, then the required passages, then the forbidden ones, and stops at the first
    // mismatch.
    VERIFIER_SANS_PRIVILEGES(([&]() -> QString {
                                 QString texte;
                                 QTextStream sortie(&texte);
                                 const int obtenu = VerifierInstallation(sortie);
                                 // Appends the whole report to the message, so that a failure can
                                 // be understood without running the check again.
                                 const auto echec = [&texte](const QString& quoi) {
                                     return quoi + QStringLiteral(" in:\n") + texte;
                                 };
                                 if (obtenu != statut)
                                     return echec(QStringLiteral("status %1").arg(obtenu));
                                 for (const QString& dit : dits)
                                     if (!texte.contains(dit))
                                         return echec(QStringLiteral("missing «%1»").arg(dit));
                                 for (const QString& tu : tus)
                                     if (texte.contains(tu))
                                         return echec(QStringLiteral("unexpected «%1»").arg(tu));
                                 return {};
                             }),
                             m_racine->path());
    // Compared back in the test's own process, with the same rights as the first list.
    QCOMPARE(empreinte(), avant);
}

// The check writes to a text stream, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestVerification)
#include "tst_scores_verification.moc"
