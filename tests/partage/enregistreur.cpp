// SPDX-License-Identifier: GPL-3.0-or-later
// Records runs for a pupil through the store, as Cartilo does at the end of each run: the score
// line, then the journal's line, in one visit of the pupil's files.
//   enregistreur_partage FOLDER CODE RUNS [--niveau N] [--depart FILE]
// --niveau gives the journal lines their level (to tell two programs' lines apart); --depart waits
// for FILE to exist before the first run, so that two programs start at the same moment. Every
// run is framed by two look-ups of names that never exist, MarqueDebut and MarqueFin, so that a
// trace of the system calls (strace) can be cut into runs. Prints how long a run took on average,
// the pauses between runs left out.
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cstdio>
#include <scores/store/Enregistrements.h>
#include <scores/store/ErreurFichier.h>
#include <scores/store/FichierJournal.h>
#include <scores/store/FichierScores.h>
#include <unistd.h>

namespace {
constexpr int attenteDepartMs = 60000;
// A pupil's runs are minutes apart: between two of them the other machine gets its turn at the
// pupil's lock folders, as it would, rather than polling while a loop takes them back at once.
constexpr int pauseEntreToursMs = 30;
constexpr double nanosecondesParMs = 1e6;
constexpr char MarqueDebut[] = "/cartilo-enregistrement-debut";
constexpr char MarqueFin[] = "/cartilo-enregistrement-fin";
const QString theme = QStringLiteral("CARTI1");
const QString programme = QStringLiteral("CARTILO");

TLigneJournal ligneDuTour(int niveau, int tour)
{
    TLigneJournal ligne;
    ligne.horodatage = QDateTime::currentDateTime();
    ligne.theme = theme;
    ligne.niveau = niveau;
    // The run's number, so that every line of a program can be found again.
    ligne.score = tour;
    for (int question = 0; question < NbQuestionsJournal; ++question)
        ligne.questions.append({double(question), double(-question), 1, false, {}});
    return ligne;
}

void marquer(const char* marque)
{
    [[maybe_unused]] const int absent = ::access(marque, F_OK);
}

void enregistrer(const QString& dossier, const QString& code, const TLigneJournal& journal)
{
    TLigneScore ligne = TLigneScore::Pour(theme, programme);
    TFicheEleve fiche;
    QString erreurJournal;
    const TEnregistrementPartie issue = EnregistrerNoteEtJournal(
        dossier, code, ligne, quint16(journal.score), fiche, journal, &erreurJournal);
    if (!issue.scoreEnregistre)
        throw ErreurFichier(QStringLiteral("the pupil's file is absent"));
    if (!issue.journalEcrit)
        throw ErreurFichier(QStringLiteral("the journal was not written: ") + erreurJournal);
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments();
    int niveau = 1;
    QString depart;
    for (int i = 4; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QLatin1String("--niveau"))
            niveau = arguments[i + 1].toInt();
        else if (arguments[i] == QLatin1String("--depart"))
            depart = arguments[i + 1];
    }
    if (arguments.size() < 4 || arguments.size() % 2 != 0) {
        std::fputs("usage: enregistreur_partage FOLDER CODE RUNS [--niveau N] [--depart FILE]\n",
                   stderr);
        return 2;
    }
    for (int attente = 0; !depart.isEmpty() && !QFile::exists(depart) && attente < attenteDepartMs;
         ++attente)
        QThread::msleep(1);
    const int tours = arguments[3].toInt();
    qint64 dureeNs = 0;
    try {
        for (int tour = 0; tour < tours; ++tour) {
            if (tour > 0)
                QThread::msleep(pauseEntreToursMs);
            // Made before the mark: reading the clock looks at the time zone's file.
            const TLigneJournal journal = ligneDuTour(niveau, tour);
            QElapsedTimer chrono;
            chrono.start();
            marquer(MarqueDebut);
            enregistrer(arguments[1], arguments[2], journal);
            marquer(MarqueFin);
            dureeNs += chrono.nsecsElapsed();
        }
    } catch (const ErreurFichier& erreur) {
        std::fprintf(stderr, "%s\n", qPrintable(erreur.Message()));
        return 1;
    }
    if (tours > 0)
        std::printf("%d runs, %.1f ms a run\n", tours, double(dureeNs) / nanosecondesParMs / tours);
    return 0;
}
