// SPDX-License-Identifier: GPL-3.0-or-later
// Startup of the program as a pupil meets it: from the start of the process to the first painted
// frame of the main window (a registered pupil named on the command line, so no dialog waits),
// side by side with three yardsticks: an empty full-screen Qt window; the floor, a full-screen
// window with one text label and a full-screen picture painted through a back buffer; and the
// same floor showing text in each font face the main window shows in its first frame. Peak
// memory is compared with the floor's. The four are started in turn, in a rotating order, so
// all see the same state of the machine; time ratios are those of the medians, memory ratios
// those of the peaks. Needs a display; under Xvfb:
//   xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" build/bench/bench_app_startup
#include <QByteArray>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <scores/store/Enregistrements.h>
#include <scores/store/FichierScores.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr double KioParMio = 1024.0;
// A multiple of the four programs, so each comes first as often as the others.
constexpr int Demarrages = 24;

struct TDemarrage
{
    double secondes = 0;
    long picRssKio = 0;
    bool reussi = false;
};

struct TMesures
{
    std::vector<double> secondes;
    std::vector<long> picsRssKio;
};

TMesures g_programme;
TMesures g_qtNu;
TMesures g_plancher;
TMesures g_plancherFaces;

std::vector<char*> Pointeurs(const std::vector<std::string>& textes)
{
    std::vector<char*> pointeurs;
    pointeurs.reserve(textes.size());
    for (const std::string& texte : textes)
        pointeurs.push_back(const_cast<char*>(texte.c_str()));
    return pointeurs;
}

// Starts `arguments[0]`, waits for the line it prints once its first frame is on the screen,
// then for its end. Its error output is dropped, so only its own work is timed.
TDemarrage Demarrer(const std::vector<std::string>& arguments, const std::vector<std::string>& env)
{
    int tube[2];
    if (pipe(tube) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, tube[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, tube[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv = Pointeurs(arguments);
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** variable = environ; *variable; ++variable)
        envp.push_back(*variable);
    for (char* variable : Pointeurs(env))
        envp.push_back(variable);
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

bool Noter(const TDemarrage& demarrage, TMesures& mesures)
{
    if (!demarrage.reussi)
        return false;
    mesures.secondes.push_back(demarrage.secondes);
    mesures.picsRssKio.push_back(demarrage.picRssKio);
    return true;
}

template <typename T> T Mediane(std::vector<T> valeurs)
{
    std::sort(valeurs.begin(), valeurs.end());
    const std::size_t milieu = valeurs.size() / 2;
    return valeurs.size() % 2 ? valeurs[milieu] : (valeurs[milieu - 1] + valeurs[milieu]) / 2;
}

template <typename T> T Minimum(const std::vector<T>& valeurs)
{
    return *std::min_element(valeurs.begin(), valeurs.end());
}

template <typename T> T Maximum(const std::vector<T>& valeurs)
{
    return *std::max_element(valeurs.begin(), valeurs.end());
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

// Manual time: the program's startup; the bare window's is kept beside it.
void BM_DemarrageCoteACote(benchmark::State& state)
{
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run (see the file's header)");
        return;
    }
    static const TDossierEleve eleve;
    if (!eleve.Pret()) {
        state.SkipWithError("cannot register the pupil");
        return;
    }
    struct TLance
    {
        std::vector<std::string> arguments;
        std::vector<std::string> env;
        TMesures& mesures;
    };
    const std::vector<TLance> lances = {
        {{CARTILO_EXECUTABLE, "/1", "DADEZE"}, {eleve.Variable()}, g_programme},
        {{CARTILO_BARE_QT_EXECUTABLE}, {}, g_qtNu},
        {{CARTILO_FLOOR_EXECUTABLE}, {}, g_plancher},
        {{CARTILO_FLOOR_EXECUTABLE, "--faces"}, {}, g_plancherFaces}};
    std::size_t premier = 0;
    for (auto _ : state) {
        double secondesProgramme = 0;
        for (std::size_t k = 0; k < lances.size(); ++k) {
            const TLance& lance = lances[(premier + k) % lances.size()];
            const TDemarrage demarrage = Demarrer(lance.arguments, lance.env);
            if (!Noter(demarrage, lance.mesures)) {
                state.SkipWithError("a program did not show its first frame");
                return;
            }
            if (&lance.mesures == &g_programme)
                secondesProgramme = demarrage.secondes;
        }
        premier = (premier + 1) % lances.size();
        state.SetIterationTime(secondesProgramme);
    }
    state.counters["bare_qt_median_ms"] = Mediane(g_qtNu.secondes) * 1000;
    state.counters["floor_median_ms"] = Mediane(g_plancher.secondes) * 1000;
    state.counters["floor_faces_median_ms"] = Mediane(g_plancherFaces.secondes) * 1000;
    state.counters["median_ms"] = Mediane(g_programme.secondes) * 1000;
}

BENCHMARK(BM_DemarrageCoteACote)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(Demarrages);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_programme.secondes.empty() || g_qtNu.secondes.empty() || g_plancher.secondes.empty() ||
        g_plancherFaces.secondes.empty())
        return 1;
    const double programme = Mediane(g_programme.secondes);
    const double qtNu = Mediane(g_qtNu.secondes);
    const double plancher = Mediane(g_plancher.secondes);
    const double plancherFaces = Mediane(g_plancherFaces.secondes);
    std::printf("startup-ms: median %.1f min %.1f  bare-qt-ms: median %.1f min %.1f\n",
                programme * 1000, Minimum(g_programme.secondes) * 1000, qtNu * 1000,
                Minimum(g_qtNu.secondes) * 1000);
    std::printf("floor-ms: median %.1f min %.1f\n", plancher * 1000,
                Minimum(g_plancher.secondes) * 1000);
    std::printf("ratio startup/bare-qt: %.2f\n", programme / qtNu);
    std::printf("floor-faces-ms: median %.1f min %.1f\n", plancherFaces * 1000,
                Minimum(g_plancherFaces.secondes) * 1000);
    std::printf("ratio startup/floor: %.2f\n", programme / plancher);
    std::printf("ratio startup/floor-faces: %.2f\n", programme / plancherFaces);
    const long picRssKio = Maximum(g_programme.picsRssKio);
    const long picRssPlancherKio = Maximum(g_plancher.picsRssKio);
    std::printf("peak-rss-mib: %.1f\n", double(picRssKio) / KioParMio);
    std::printf("floor-peak-rss-mib: %.1f\n", double(picRssPlancherKio) / KioParMio);
    std::printf("ratio rss/floor: %.2f\n", double(picRssKio) / double(picRssPlancherKio));
    return 0;
}
