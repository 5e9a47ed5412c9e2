// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QDate>
#include <QGuiApplication>
#include <QScreen>
#include <app/front/OptionsFront.h>
#include <bilan/fiches/ProductionFiches.h>
#include <bilan/model/CommandesEleves.h>
#include <bilan/model/LigneCommande.h>
#include <bilan/model/SortieReglages.h>
#include <bilan/model/SuiviDossier.h>
#include <bilan/window/FenetreBilan.h>
#include <commun/Apparence.h>
#include <commun/RapportErreur.h>
#include <cstdio>
#include <exercise/rules/NombresLocaux.h>
#include <memory>

namespace {
// Reads the command line once, then either does one task in the terminal or opens the class
// window. An error, help, version and the tasks are tested in a fixed order and the first match
// gives the exit code; the window comes last, when none of them applies. Each path that needs Qt's
// event system or fonts builds its own application object, so none may exist before the choice is
// made. Results go to standard output, errors to standard error.
constexpr int StatutUsage = 2;

// Built from argv because QCoreApplication::arguments() is not available yet. Index 0, the
// program's name, is left out.
QStringList argumentsDe(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Writes by length, so a zero byte inside the data does not cut it short.
void ecrire(std::FILE* flux, const QByteArray& octets)
{
    std::fwrite(octets.constData(), 1, size_t(octets.size()), flux);
}

int executerCsv(int argc, char* argv[], const TLigneCommande& ligne)
{
    // No display is needed, nor opened.
    QCoreApplication application(argc, argv);
    const TSortieCsv sortie =
        ProduireCsv(DossierAOuvrir(ligne), DebutPeriode(ligne.periode, QDate::currentDate()));
    ecrire(stdout, sortie.sortie);
    ecrire(stderr, sortie.erreurs.toLocal8Bit());
    // Buffered output may fail only when flushed, for instance on a full disk. The exit code is
    // then 1, even if the task itself returned 0.
    return std::fflush(stdout) == 0 ? sortie.statut : 1;
}

int executerFiches(int argc, char* argv[], const TLigneCommande& ligne)
{
    // Fonts are needed, a display is not: without a platform asked for, none is opened.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform while this object is built, so QT_QPA_PLATFORM has to be set before
    // this line.
    QGuiApplication application(argc, argv);
    // The sheets write their numbers as the exercise shows them: «2,5».
    ChoisirLocaleDesNombres();
    const QDate aujourdhui = QDate::currentDate();
    // A non-empty parents selects the parents' pages, even when fichier is given too.
    const TSortieFiches sortie =
        ligne.fiches.parents.isEmpty()
            ? ProduireFiches(ligne.fiches, DossierAOuvrir(ligne), aujourdhui, ligne.periode)
            : ProduirePagesParents(ligne.fiches, DossierAOuvrir(ligne), aujourdhui, ligne.periode);
    ecrire(stdout, sortie.message.toLocal8Bit());
    ecrire(stderr, sortie.erreurs.toLocal8Bit());
    return std::fflush(stdout) == 0 ? sortie.statut : 1;
}

int executerImport(int argc, char* argv[], const TLigneCommande& ligne)
{
    QCoreApplication application(argc, argv);
    const TSortieCsv sortie =
        ProduireImport(ligne.importer, DossierAOuvrir(ligne), ligne.appliquer);
    ecrire(stdout, sortie.sortie);
    ecrire(stderr, sortie.erreurs.toLocal8Bit());
    return std::fflush(stdout) == 0 ? sortie.statut : 1;
}

// Merging, archiving or bringing back a pupil: no display is needed.
int executerTacheEleves(int argc, char* argv[], const TLigneCommande& ligne)
{
    QCoreApplication application(argc, argv);
    // The optional is read without a test, so this function relies on main calling it only when
    // fusionGarde, archiver or retablir is filled.
    const std::optional<TSortieCsv> sortie = ProduireTacheEleves(ligne);
    ecrire(stdout, sortie->sortie);
    ecrire(stderr, sortie->erreurs.toLocal8Bit());
    return std::fflush(stdout) == 0 ? sortie->statut : 1;
}

int executerCartes(int argc, char* argv[], const TLigneCommande& ligne)
{
    // Fonts are needed, a display is not.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const TSortieCsv sortie = ProduireCartes(ligne.cartes, DossierAOuvrir(ligne));
    ecrire(stderr, sortie.erreurs.toLocal8Bit());
    // Nothing is written to standard output here, so there is no flush to check and the task's
    // status is returned as it is.
    return sortie.statut;
}
int executerReglages(int argc, char* argv[], const TLigneCommande& ligne)
{
    QCoreApplication application(argc, argv);
    const TSortieCsv sortie = ProduireReglages(DossierAOuvrir(ligne), ligne.reglagesVoulus);
    ecrire(stdout, sortie.sortie);
    ecrire(stderr, sortie.erreurs.toLocal8Bit());
    return std::fflush(stdout) == 0 ? sortie.statut : 1;
}
} // namespace

int main(int argc, char* argv[])
{
    // Without TZ the C library looks at /etc/localtime again for every date of every journal;
    // naming it once is the same zone, looked at once.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    // Parsed before any Qt application object exists, so Qt has not yet removed its own options
    // from argv.
    const TLigneCommande ligne = AnalyserLigneCommande(argumentsDe(argc, argv));
    // Tested first, so an error wins over a help or version request on the same line.
    if (!ligne.erreur.isEmpty()) {
        ecrire(stderr, QStringLiteral("cartilo-bilan : %1\nEssayez « cartilo-bilan --aide ».\n")
                           .arg(ligne.erreur)
                           .toLocal8Bit());
        return StatutUsage;
    }
    if (ligne.aide) {
        ecrire(stdout, TexteAide().toLocal8Bit());
        return 0;
    }
    if (ligne.version) {
        ecrire(stdout, TexteVersion(QStringLiteral("cartilo-bilan")).toLocal8Bit());
        return 0;
    }
    // From here the order settles mixed requests: with both csv and reglages set, only the CSV is
    // produced.
    if (ligne.csv)
        return executerCsv(argc, argv, ligne);
    if (!ligne.fiches.fichier.isEmpty() || !ligne.fiches.parents.isEmpty())
        return executerFiches(argc, argv, ligne);
    if (!ligne.importer.isEmpty())
        return executerImport(argc, argv, ligne);
    if (!ligne.cartes.isEmpty())
        return executerCartes(argc, argv, ligne);
    if (!ligne.fusionGarde.isEmpty() || !ligne.archiver.isEmpty() || !ligne.retablir.isEmpty())
        return executerTacheEleves(argc, argv, ligne);
    if (ligne.reglages)
        return executerReglages(argc, argv, ligne);

    TApplicationQuorvel application(argc, argv);
    application.setApplicationName(QStringLiteral("cartilo-bilan"));
    application.setApplicationDisplayName(QStringLiteral("Cartilo — bilan de la classe"));
    application.setDesktopFileName(QStringLiteral("org.quorvel.Cartilo.Bilan"));
    PreparerApparence(application);
    ChoisirLocaleDesNombres();

    // Declared after application, so it is destroyed first: a widget must not outlive its
    // QApplication.
    std::unique_ptr<TFenetreBilan> fenetre;
    // The event loop is not running yet, so notify() cannot catch what the constructor throws.
    // This call reports it and returns false, fenetre stays null and the program ends with 1.
    const bool cree = application.executerEnSurete(
        [&] { fenetre = std::make_unique<TFenetreBilan>(DossierAOuvrir(ligne)); });
    if (!cree)
        return 1;
    // Without a screen the window keeps its own size.
    if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
        const QRect disponible = ecran->availableGeometry();
        // Sized once now so that it opens at a sensible size. The later connection fires a single
        // time, so another reading does not undo a size chosen by the user, and it is dropped if
        // the window is destroyed.
        fenetre->dimensionnerPour(disponible);
        // The class is read off the window's thread: sized again to its columns once read.
        QObject::connect(
            &fenetre->suivi(), &TSuiviDossier::dossierLu, fenetre.get(),
            EnSurete([&fenetre, disponible] { fenetre->dimensionnerPour(disponible); }),
            Qt::SingleShotConnection);
    }
    fenetre->show();
    return application.exec();
}
