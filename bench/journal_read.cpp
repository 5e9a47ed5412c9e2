// SPDX-License-Identifier: GPL-3.0-or-later
// A pupil's run journal of 200 runs read whole into its lines, and one run appended to it, beside
// a plain loop reading the same bytes, all measured in one run; the last lines give the ratios.
#include "Releve.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <iomanip>
#include <iostream>
#include <scores/store/FichierJournal.h>

namespace {
constexpr int NombreRuns = 200;
constexpr size_t TailleBloc = size_t(64) * 1024;
const QString Code = QStringLiteral("DUPONT");

QString Dossier;

QString Chemin(const QString& nom)
{
    return QDir(Dossier).filePath(nom);
}

// Run i: a school day after the first, five questions, some with kinds of error.
TLigneJournal Run(int i)
{
    TLigneJournal ligne;
    ligne.horodatage = QDateTime(QDate(2026, 9, 1).addDays(i), QTime(8 + i % 9, i % 60, 0));
    ligne.niveau = 1 + i % 4;
    ligne.lecture = i % 2;
    ligne.theme = QStringLiteral("CARTI%1%2").arg(ligne.niveau).arg(ligne.lecture ? "Lu" : "");
    ligne.score = 40 + i % 61;
    for (int q = 0; q < NbQuestionsJournal; ++q) {
        TQuestionJournal question{(q - 2) * 1.5, 6.0 - q, 1 + (i + q) % 3, false, {}};
        for (int e = 1; e < question.essais; ++e)
            question.erreurs << (e % 2 ? QStringLiteral("inversion") : QStringLiteral("demi"));
        ligne.questions << question;
    }
    return ligne;
}

bool Preparer()
{
    QFile scores(Chemin(Code + QStringLiteral(".sco")));
    if (!scores.open(QIODevice::WriteOnly) || scores.write(QByteArray(53, '\0')) != 53)
        return false;
    QByteArray contenu = QByteArray(EnTeteJournal) + '\n';
    for (int i = 0; i < NombreRuns; ++i)
        contenu += FormaterLigneJournal(Run(i)).toUtf8() + '\n';
    QFile journal(Chemin(Code + QLatin1String(ExtensionJournal)));
    return journal.open(QIODevice::WriteOnly) && journal.write(contenu) == contenu.size();
}

// The yardstick: every byte of the journal read in blocks, with nothing done to them.
void LectureSeule(benchmark::State& state)
{
    LectureParBlocs<TailleBloc>(
        state, QFile::encodeName(Chemin(Code + QLatin1String(ExtensionJournal))).toStdString());
}

void Lire(benchmark::State& state)
{
    const QString chemin = Chemin(Code + QLatin1String(ExtensionJournal));
    for (auto _ : state) {
        const TLectureJournal lecture = LireJournal(chemin);
        if (lecture.lignes.size() < NombreRuns)
            state.SkipWithError("the journal did not read back");
        benchmark::DoNotOptimize(lecture.lignes.size());
    }
}

// The class overview's summary of the same journal: every field checked, no run kept.
void Parcourir(benchmark::State& state)
{
    const QString chemin = Chemin(Code + QLatin1String(ExtensionJournal));
    for (auto _ : state) {
        int seances = 0;
        const TLectureJournal lecture =
            ParcourirJournal(chemin, [&seances](const TSeanceJournal&) { ++seances; });
        if (seances < NombreRuns || !lecture.abimees.isEmpty())
            state.SkipWithError("the journal did not read back");
        benchmark::DoNotOptimize(seances);
    }
}

// Each append lands in a journal of its own, so the read above always sees 200 runs.
void Ajouter(benchmark::State& state)
{
    const QTemporaryDir autre;
    QFile scores(QDir(autre.path()).filePath(Code + QStringLiteral(".sco")));
    if (!scores.open(QIODevice::WriteOnly) || scores.write(QByteArray(53, '\0')) != 53)
        state.SkipWithError("cannot write the score file");
    scores.close();
    const TLigneJournal ligne = Run(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(AjouterAuJournal(autre.path(), Code, ligne));
}

void Enregistrer()
{
    EnregistrerAuPlusRapide({{"read-loop", LectureSeule},
                             {"LireJournal", Lire},
                             {"ParcourirJournal", Parcourir},
                             {"AjouterAuJournal", Ajouter}},
                            benchmark::kMicrosecond);
}
} // namespace

int main(int argc, char** argv)
{
    const QTemporaryDir dossier;
    Dossier = dossier.path();
    if (!dossier.isValid() || !Preparer()) {
        std::cerr << "cannot write the journal\n";
        return 1;
    }
    TReleve releve;
    MesurerEnAlternance(argc, argv, Enregistrer, releve);
    const double reference = releve.Temps("read-loop");
    for (const char* mesure : {"LireJournal", "ParcourirJournal", "AjouterAuJournal"}) {
        const double temps = releve.Temps(mesure);
        AfficherRatio(std::string(mesure) + "/read-loop", temps, reference)
            << "  (" << std::setprecision(1) << temps << " us, journal of " << NombreRuns
            << " runs)\n";
    }
    return 0;
}
