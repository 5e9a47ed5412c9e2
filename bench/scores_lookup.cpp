// SPDX-License-Identifier: GPL-3.0-or-later
// A score line looked up in a pupil's file of 100,000 lines, beside a plain loop reading the same
// bytes in blocks, both measured in one run; the last lines give the ratios and the times.
#include "FichierScores.h"
#include "Releve.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <iomanip>
#include <iostream>
#include <map>
#include <unistd.h>

namespace {
constexpr int NombreLignes = 100000;
constexpr int Repetitions = 12;
constexpr size_t TailleBloc = size_t(64) * 1024;
const QString Code = QStringLiteral("DUPONT");
const QString Programme = QStringLiteral("CARTILO");

QString DossierScores;

QString CheminFichier()
{
    return QDir(DossierScores).filePath(Code + QStringLiteral(".sco"));
}

// The pupil's file: lines T0 to T99999, the last one the pair looked up.
bool PreparerFichier()
{
    TFicheEleve fiche;
    fiche.Nom = QByteArray("DUPONT");
    QByteArray contenu = fiche.versOctets();
    contenu.reserve(TFicheEleve::taille + NombreLignes * TLigneScore::taille);
    for (int i = 0; i < NombreLignes; ++i) {
        TLigneScore ligne = TLigneScore::pour(QStringLiteral("T%1").arg(i), Programme);
        ligne.NbEssais = 1;
        contenu += ligne.versOctets();
    }
    QFile fichier(CheminFichier());
    return fichier.open(QIODevice::WriteOnly) && fichier.write(contenu) == contenu.size();
}

// The yardstick: every byte of the file read in blocks, with nothing done to them.
void LectureSeule(benchmark::State& state)
{
    const QByteArray chemin = QFile::encodeName(CheminFichier());
    std::array<char, TailleBloc> tampon{};
    for (auto _ : state) {
        const int fd = ::open(chemin.constData(), O_RDONLY | O_CLOEXEC);
        ssize_t lus = 0;
        size_t total = 0;
        while ((lus = ::read(fd, tampon.data(), tampon.size())) > 0)
            total += size_t(lus);
        ::close(fd);
        benchmark::DoNotOptimize(total);
    }
}

// For comparison, the same bytes read one line (22 bytes) a call, as an unbuffered reader would.
void LectureParLigne(benchmark::State& state)
{
    const QByteArray chemin = QFile::encodeName(CheminFichier());
    std::array<char, TLigneScore::taille> tampon{};
    for (auto _ : state) {
        const int fd = ::open(chemin.constData(), O_RDONLY | O_CLOEXEC);
        ssize_t lus = 0;
        size_t total = 0;
        while ((lus = ::read(fd, tampon.data(), tampon.size())) > 0)
            total += size_t(lus);
        ::close(fd);
        benchmark::DoNotOptimize(total);
    }
}

// The last line of the file: every line is read and compared.
void ChercherDerniere(benchmark::State& state)
{
    const QString theme = QStringLiteral("T%1").arg(NombreLignes - 1);
    for (auto _ : state) {
        TLigneScore ligne = TLigneScore::pour(theme, Programme);
        TFicheEleve fiche;
        ChercherLigne(DossierScores, Code, ligne, fiche);
        benchmark::DoNotOptimize(ligne.NbEssais);
    }
}

// A pair the file does not hold: read to its end.
void ChercherAbsente(benchmark::State& state)
{
    for (auto _ : state) {
        TLigneScore ligne = TLigneScore::pour(QStringLiteral("ABSENTE"), Programme);
        TFicheEleve fiche;
        ChercherLigne(DossierScores, Code, ligne, fiche);
        benchmark::DoNotOptimize(ligne.NbEssais);
    }
}

// Recording over the last line: the locked read, count and write of one score.
void EnregistrerDerniere(benchmark::State& state)
{
    const QString theme = QStringLiteral("T%1").arg(NombreLignes - 1);
    for (auto _ : state) {
        TLigneScore ligne = TLigneScore::pour(theme, Programme);
        TFicheEleve fiche;
        EnregistrerNote(DossierScores, Code, ligne, 1, fiche);
        benchmark::DoNotOptimize(ligne.NbEssais);
    }
}

void Enregistrer()
{
    for (const auto& [nom, fonction] :
         std::vector<std::pair<std::string, void (*)(benchmark::State&)>>{
             {"read-loop", LectureSeule},
             {"read-22-bytes-a-call", LectureParLigne},
             {"ChercherLigne-last", ChercherDerniere},
             {"ChercherLigne-absent", ChercherAbsente},
             {"EnregistrerNote-last", EnregistrerDerniere}}) {
        benchmark::RegisterBenchmark(nom.c_str(), fonction)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(Repetitions)
            ->ComputeStatistics("min", Minimum)
            ->ReportAggregatesOnly(true);
    }
}
} // namespace

int main(int argc, char** argv)
{
    const QTemporaryDir dossier;
    DossierScores = dossier.path();
    if (!dossier.isValid() || !PreparerFichier()) {
        std::cerr << "cannot write the score file\n";
        return 1;
    }
    // The repetitions run in a shuffled order, so the look-ups and their yardstick see the same
    // moments of the machine.
    std::vector<char*> arguments(argv, argv + argc);
    std::string melange = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, melange.data());
    int nombre = int(arguments.size());
    benchmark::Initialize(&nombre, arguments.data());
    Enregistrer();
    TReleve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    benchmark::Shutdown();
    const double reference = releve.Temps("read-loop");
    for (const char* mesure : {"ChercherLigne-last", "ChercherLigne-absent", "EnregistrerNote-last",
                               "read-22-bytes-a-call"}) {
        const double temps = releve.Temps(mesure);
        std::cout << "ratio " << mesure << "/read-loop: " << std::fixed << std::setprecision(2)
                  << (reference > 0 ? temps / reference : 0.0) << "  (" << std::setprecision(3)
                  << temps << " ms for " << NombreLignes << " lines)\n";
    }
    return 0;
}
