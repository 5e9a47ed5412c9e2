// SPDX-License-Identifier: GPL-3.0-or-later
// Startup of the program as a pupil meets it: from the start of the process to the first painted
// frame of the main window (a registered pupil named on the command line, so no dialog waits),
// side by side with an empty full-screen Qt window, and the peak memory of the program. Needs a
// display; under Xvfb:
//   xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" build/bench/bench_app_startup
#include "Enregistrements.h"
#include "FichierScores.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr double OctetsParMio = 1024.0 * 1024.0;

struct TDemarrage
{
    double secondes = 0;
    long picRssKio = 0;
    bool reussi = false;
};

struct TCumul
{
    double secondes = 0;
    int mesures = 0;
    long picRssKio = 0;
};

TCumul g_programme;
TCumul g_qtNu;

// Starts `programme`, waits for the line it prints at its first frame, then for its end.
TDemarrage Demarrer(const std::vector<std::string>& arguments, const std::vector<std::string>& env)
{
    int tube[2];
    if (pipe(tube) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, tube[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, tube[0]);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** variable = environ; *variable; ++variable)
        envp.push_back(*variable);
    for (const std::string& variable : env)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);

    const auto debut = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int erreur = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(tube[1]);
    if (erreur != 0) {
        close(tube[0]);
        return {};
    }
    std::string lu;
    char tampon[256];
    TDemarrage demarrage;
    for (ssize_t n; (n = read(tube[0], tampon, sizeof tampon)) > 0;) {
        lu.append(tampon, std::size_t(n));
        if (lu.find("premiere-image") != std::string::npos) {
            demarrage.secondes =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
            demarrage.reussi = true;
            break;
        }
    }
    close(tube[0]);
    int etat = 0;
    rusage usage{};
    wait4(pid, &etat, 0, &usage);
    demarrage.picRssKio = usage.ru_maxrss;
    demarrage.reussi = demarrage.reussi && WIFEXITED(etat) && WEXITSTATUS(etat) == 0;
    return demarrage;
}

void Mesurer(benchmark::State& state, const std::vector<std::string>& arguments,
             const std::vector<std::string>& env, TCumul& cumul)
{
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run (see the file's header)");
        return;
    }
    for (auto _ : state) {
        const TDemarrage demarrage = Demarrer(arguments, env);
        if (!demarrage.reussi) {
            state.SkipWithError("the program did not show its first frame");
            return;
        }
        state.SetIterationTime(demarrage.secondes);
        cumul.secondes += demarrage.secondes;
        ++cumul.mesures;
        cumul.picRssKio = std::max(cumul.picRssKio, demarrage.picRssKio);
    }
    state.counters["peak_rss_MiB"] = double(cumul.picRssKio) * 1024.0 / OctetsParMio;
}

// A scores folder with a registered pupil, named on the command line.
class TDossierEleve
{
public:
    TDossierEleve()
    {
        TFicheEleve fiche;
        fiche.Nom = QByteArray("DADEZE");
        fiche.Prenom = QByteArray("Zod");
        fiche.Classe = QByteArray("CM2");
        m_pret =
            m_dossier.isValid() && CreerFiche(m_dossier.path(), QStringLiteral("DADEZE"), fiche);
    }
    bool Pret() const { return m_pret; }
    std::string Variable() const { return "QUORVEL_WINDIR=" + m_dossier.path().toStdString(); }

private:
    QTemporaryDir m_dossier;
    bool m_pret = false;
};

void BM_DemarrageCartilo(benchmark::State& state)
{
    static const TDossierEleve eleve;
    if (!eleve.Pret()) {
        state.SkipWithError("cannot register the pupil");
        return;
    }
    Mesurer(state, {CARTILO_EXECUTABLE, "/1", "DADEZE"},
            {eleve.Variable(), "CARTILO_QUITTER_APRES_PREMIERE_IMAGE=1"}, g_programme);
}

void BM_DemarrageQtNu(benchmark::State& state)
{
    Mesurer(state, {CARTILO_BARE_QT_EXECUTABLE}, {}, g_qtNu);
}

// Alternated, so both see the same state of the machine.
BENCHMARK(BM_DemarrageQtNu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DemarrageCartilo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DemarrageQtNu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DemarrageCartilo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_programme.mesures == 0 || g_qtNu.mesures == 0)
        return 1;
    const double moyenneProgramme = g_programme.secondes / g_programme.mesures;
    const double moyenneQtNu = g_qtNu.secondes / g_qtNu.mesures;
    std::printf("startup-ms: %.1f  bare-qt-ms: %.1f\n", moyenneProgramme * 1000,
                moyenneQtNu * 1000);
    std::printf("ratio startup/bare-qt: %.2f\n", moyenneProgramme / moyenneQtNu);
    std::printf("peak-rss-mib: %.1f\n", double(g_programme.picRssKio) / 1024.0);
    return 0;
}
