// SPDX-License-Identifier: GPL-3.0-or-later
// The class overview's reading of one large pupil journal: how much memory it takes at its peak
// and how long it takes beside a plain read of the same bytes, for a journal of damaged lines and
// for valid journals below and above 16 MiB. Each journal is written to a temporary folder first.
//
//   bench_journal_memory [damaged-16MiB|valid-15MiB|valid-64MiB]   (all three by default)
//
// Each journal is measured in a process of its own; the peak is the rise of its resident set
// (VmHWM, reset through /proc/self/clear_refs before the reading) over what it was before.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <bilan/model/JournalEleve.h>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <scores/store/FichierJournal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr qint64 Mio = qint64(1024) * 1024;
constexpr qsizetype TailleBlocEcriture = qsizetype(4) * 1024 * 1024;
constexpr int Repetitions = 3;

// Kibibytes of a line of /proc/self/status ("VmHWM:", "VmRSS:").
qint64 LireStatut(const std::string& champ)
{
    std::ifstream statut("/proc/self/status");
    std::string mot;
    while (statut >> mot)
        if (mot == champ) {
            qint64 kio = 0;
            statut >> kio;
            return kio;
        }
    return 0;
}

bool RemettreLePic()
{
    std::ofstream effacer("/proc/self/clear_refs");
    effacer << "5";
    return bool(effacer);
}

// Writes the header then `ligne` (with its end of line) until the file is `taille` bytes at most.
bool Ecrire(const QString& chemin, const QByteArray& ligne, qint64 taille)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly))
        return false;
    const QByteArray entete = QByteArray(EnTeteJournal) + '\n';
    if (fichier.write(entete) != entete.size())
        return false;
    qint64 reste = (taille - entete.size()) / ligne.size();
    const qsizetype parBloc = TailleBlocEcriture / ligne.size();
    const QByteArray bloc = ligne.repeated(parBloc);
    for (; reste >= parBloc; reste -= parBloc)
        if (fichier.write(bloc) != bloc.size())
            return false;
    const QByteArray fin = ligne.repeated(reste);
    return fichier.write(fin) == fin.size();
}

QByteArray LigneValide()
{
    TLigneJournal ligne;
    ligne.horodatage = QDateTime(QDate(2026, 12, 24), QTime(16, 40, 0));
    ligne.theme = QStringLiteral("CARTI4");
    ligne.niveau = 4;
    ligne.score = 80;
    for (int q = 0; q < NbQuestionsJournal; ++q)
        ligne.questions << TQuestionJournal{q * 1.5, -2.5, 2, false, {QStringLiteral("signe_x")}};
    return FormaterLigneJournal(ligne).toUtf8() + '\n';
}

struct TCas
{
    std::string nom;
    QByteArray ligne;
    qint64 taille;
};

double Secondes(const std::function<void()>& faire)
{
    double meilleur = 0;
    for (int i = 0; i < Repetitions; ++i) {
        const auto debut = std::chrono::steady_clock::now();
        faire();
        const double duree =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
        meilleur = i == 0 ? duree : std::min(meilleur, duree);
    }
    return meilleur;
}

void LectureSeule(const QString& chemin)
{
    std::vector<char> tampon(std::size_t(64) * 1024);
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_CLOEXEC);
    ssize_t lus = 0;
    std::size_t total = 0;
    while ((lus = ::read(fd, tampon.data(), tampon.size())) > 0)
        total += std::size_t(lus);
    ::close(fd);
    if (total == 0)
        std::cerr << "nothing read\n";
}

void Mesurer(const TCas& cas, const QString& dossier)
{
    const QString chemin = QDir(dossier).filePath(QStringLiteral("DUPONT.jnl"));
    if (!Ecrire(chemin, cas.ligne, cas.taille)) {
        std::cerr << cas.nom << ": cannot write the journal\n";
        return;
    }
    const bool pic = RemettreLePic();
    const qint64 avant = LireStatut("VmRSS:");
    TEleve eleve;
    const TLectureJournal lecture = LireJournalEleve(chemin, eleve);
    const qint64 rise = LireStatut("VmHWM:") - avant;
    const QStringList raisons = RaisonsJournal(lecture);

    const double reference = Secondes([&] { LectureSeule(chemin); });
    const double temps = Secondes([&] {
        TEleve autre;
        LireJournalEleve(chemin, autre);
    });
    std::cout << std::fixed << std::setprecision(1) << cas.nom << ": "
              << double(QFile(chemin).size()) / double(Mio) << " MiB, peak-rise-mib "
              << (pic ? double(rise) / 1024.0 : -1.0) << ", " << std::setprecision(3) << temps
              << " s, ratio read/read-bytes " << std::setprecision(2)
              << (reference > 0 ? temps / reference : 0.0) << ", runs kept " << eleve.seances.size()
              << "\n    "
              << (raisons.isEmpty() ? std::string("(nothing said)")
                                    : raisons.join(QStringLiteral(" / ")).left(300).toStdString())
              << "\n";
    QFile::remove(chemin);
}

// Runs this program again on one case, so that no case reuses the memory of another.
bool MesurerAPart(const std::string& nom)
{
    std::cout << std::flush;
    const pid_t enfant = ::fork();
    if (enfant == 0) {
        ::execl("/proc/self/exe", "bench_journal_memory", nom.c_str(), nullptr);
        ::_exit(127);
    }
    int statut = 0;
    return enfant > 0 && ::waitpid(enfant, &statut, 0) == enfant && WIFEXITED(statut) &&
           WEXITSTATUS(statut) == 0;
}
} // namespace

int main(int argc, char** argv)
{
    const std::vector<TCas> tous = {
        {"damaged-16MiB", QByteArray("x\n"), 16 * Mio},
        {"valid-15MiB", LigneValide(), 15 * Mio},
        {"valid-64MiB", LigneValide(), 64 * Mio},
    };
    if (argc < 2) {
        bool reussi = true;
        for (const TCas& cas : tous)
            reussi = MesurerAPart(cas.nom) && reussi;
        return reussi ? 0 : 1;
    }
    const QTemporaryDir dossier;
    if (!dossier.isValid())
        return 1;
    for (const TCas& cas : tous)
        if (cas.nom == argv[1]) {
            Mesurer(cas, dossier.path());
            return 0;
        }
    std::cerr << "unknown journal: " << argv[1] << "\n";
    return 2;
}
