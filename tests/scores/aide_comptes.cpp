// SPDX-License-Identifier: GPL-3.0-or-later
// The store's operations as one account runs them, for the tests with real accounts. The scores
// folder is found as Cartilo finds it (quorvel.ini of the account, then of the system):
//   aide_comptes inscrire CODE NOM PRENOM CLASSE   registers (exit 1: the file was not created)
//   aide_comptes noter CODE THEME NOTE             records a score and a run in the journal
//                                                  (exit 1: nothing recorded)
//   aide_comptes lire CODE                         prints the surname, or "(absent)"
//   aide_comptes identifier CODE                   types the code in the identification dialog
//                                                  and presses OK: prints each message shown,
//                                                  then "accepte" or "refuse"
//   aide_comptes verifier                          the installation check of cartilo --verifier
#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QTextStream>
#include <cstdio>
#include <scores/dialogs/CodeElev.h>
#include <scores/store/CodePage.h>
#include <scores/store/DossierScores.h>
#include <scores/store/ErreurFichier.h>
#include <scores/store/FichierJournal.h>
#include <scores/store/FichierScores.h>
#include <scores/store/VerificationInstallation.h>

namespace {
constexpr int statutRefus = 1;
constexpr int statutUsage = 2;
const QString programme = QStringLiteral("CARTILO");

void ecrire(const QString& texte)
{
    std::fputs(texte.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

QString dossierScores()
{
    QString dossier;
    ChercherDossierScores(dossier);
    return dossier;
}

int inscrire(const QStringList& arguments)
{
    TFicheEleve fiche;
    fiche.Nom = AnsiVersOem(arguments[1]);
    fiche.Prenom = AnsiVersOem(arguments[2]);
    fiche.Classe = AnsiVersOem(arguments[3]);
    return CreerFiche(dossierScores(), arguments[0], fiche) ? 0 : statutRefus;
}

int noter(const QStringList& arguments)
{
    const QString dossier = dossierScores();
    TLigneScore ligne = TLigneScore::Pour(arguments[1], programme);
    TFicheEleve fiche;
    const int note = arguments[2].toInt();
    TLigneJournal partie;
    partie.horodatage = QDateTime::currentDateTime();
    partie.theme = arguments[1];
    partie.niveau = 1;
    partie.score = note;
    // As Cartilo records a run.
    const TEnregistrementPartie issue =
        EnregistrerNoteEtJournal(dossier, arguments[0], ligne, quint16(note), fiche, partie);
    return issue.scoreEnregistre && issue.journalEcrit ? 0 : statutRefus;
}

int lire(const QStringList& arguments)
{
    TFicheEleve fiche;
    LireFiche(dossierScores(), arguments[0], fiche);
    ecrire(fiche.Nom.EstVide() ? QStringLiteral("(absent)") : OemVersAnsi(fiche.Nom));
    return 0;
}

int identifier(int argc, char* argv[], const QStringList& arguments)
{
    QApplication application(argc, argv);
    TRegistre registre;
    registre.DossierScores = dossierScores();
    const TFonctionMessage message = [](QWidget*, const TMessage& contenu) {
        ecrire(QStringLiteral("message %1 : %2").arg(contenu.titre, contenu.texte));
        return QMessageBox::Cancel;
    };
    TCodeEleveForm dialogue({registre, message, {}});
    dialogue.findChild<QLineEdit*>(QStringLiteral("MaskCodeEleve"))->setText(arguments[0]);
    dialogue.TraiterCode();
    const bool accepte = dialogue.result() == QDialog::Accepted;
    ecrire(accepte ? QStringLiteral("accepte") : QStringLiteral("refuse"));
    return 0;
}

int verifier()
{
    QTextStream sortie(stdout);
    return VerifierInstallation(sortie);
}

struct TCommande
{
    const char* nom;
    int arguments;
};
constexpr TCommande commandes[] = {
    {"inscrire", 4}, {"noter", 3}, {"lire", 1}, {"identifier", 1}, {"verifier", 0}};
} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString commande = arguments.value(0);
    arguments = arguments.mid(1);
    bool connue = false;
    for (const TCommande& c : commandes)
        connue = connue || (commande == QLatin1String(c.nom) && arguments.size() == c.arguments);
    if (!connue) {
        std::fputs("usage: aide_comptes inscrire|noter|lire|identifier|verifier ...\n", stderr);
        return statutUsage;
    }
    try {
        if (commande == QLatin1String("inscrire"))
            return inscrire(arguments);
        if (commande == QLatin1String("noter"))
            return noter(arguments);
        if (commande == QLatin1String("lire"))
            return lire(arguments);
        if (commande == QLatin1String("identifier"))
            return identifier(argc, argv, arguments);
        return verifier();
    } catch (const ErreurFichier& erreur) {
        std::fprintf(stderr, "%s\n", erreur.Message().toUtf8().constData());
        return statutRefus;
    }
}
