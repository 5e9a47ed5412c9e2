// SPDX-License-Identifier: GPL-3.0-or-later
// The class overview's load of a big folder: 2,000 pupils, each with 40 score lines and a journal
// of 200 runs, read into the class table's model, beside a plain loop reading the same files'
// bytes, both measured in one run; the class error table built from the loaded class, beside
// that load; the PDF of one aimed worksheet per pupil for 30 pupils, beside reading their
// journals' bytes; and the import of a class list of 1,000 pupils into an empty folder (reading
// the list, the preview's plan, the creation of the files) beside reading the list's bytes and
// writing as many 53-byte files in a plain loop. The last lines give the ratios.
#include "Releve.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThreadPool>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <bilan/fiches/ImpressionFiches.h>
#include <bilan/fiches/ProductionFiches.h>
#include <bilan/model/ErreursClasse.h>
#include <bilan/model/ImportClasse.h>
#include <bilan/model/LecteurClasse.h>
#include <bilan/model/ModeleClasse.h>
#include <bilan/model/ModeleErreurs.h>
#include <fcntl.h>
#include <iomanip>
#include <iostream>
#include <random>
#include <scores/store/FichierJournal.h>
#include <unistd.h>

namespace {
constexpr int NombreEleves = 2000;
constexpr int ElevesFiches = 30;
constexpr quint32 GraineFiches = 2026;
constexpr int LignesParEleve = 40;
constexpr int SeancesParEleve = 200;
constexpr size_t TailleBloc = size_t(64) * 1024;
constexpr unsigned Graine = 20261224;
const char* const Erreurs[] = {"inversion", "signe_x", "signe_y", "axe",           "demi",
                               "unite",     "origine", "autre",   "une_coordonnee"};

QString DossierClasse;
std::vector<QByteArray> Chemins;

constexpr int ElevesListe = 1000;
QString CheminListe;
QString DossierImports;

QByteArray fichierScores(int eleve, std::mt19937& aleatoire)
{
    TFicheEleve fiche;
    fiche.Nom = QByteArray("ELEVE") + QByteArray::number(eleve);
    fiche.Prenom = QByteArray("Prenom");
    fiche.Classe = QByteArray("CM") + QByteArray::number(eleve % 2 + 1);
    QByteArray octets = fiche.VersOctets();
    std::uniform_int_distribution<int> note(0, 100);
    for (int k = 0; k < LignesParEleve; ++k) {
        // Cartilo's eight themes, then the family's other programs.
        const bool cartilo = k < NombreThemesCartilo;
        TLigneScore ligne = TLigneScore::Pour(
            cartilo ? QString::fromLatin1(ThemesCartilo()[std::size_t(k)].code)
                    : QStringLiteral("THEME%1").arg(k),
            cartilo ? QString::fromLatin1(ProgrammeJournal) : QStringLiteral("PROG%1").arg(k % 5));
        ligne.NbEssais = quint16(k + 1);
        ligne.Resultat = quint16(note(aleatoire));
        octets += ligne.VersOctets();
    }
    return octets;
}

QByteArray journal(std::mt19937& aleatoire)
{
    QByteArray octets = QByteArray(EnTeteJournal) + '\n';
    std::uniform_int_distribution<int> theme(0, NombreThemesCartilo - 1);
    std::uniform_int_distribution<int> note(0, 100);
    std::uniform_int_distribution<int> essais(1, 4);
    std::uniform_int_distribution<int> coordonnee(-12, 13);
    std::uniform_int_distribution<int> erreur(0, int(std::size(Erreurs)) - 1);
    QDateTime quand(QDate(2026, 9, 1), QTime(9, 0));
    for (int s = 0; s < SeancesParEleve; ++s) {
        TLigneJournal ligne;
        ligne.horodatage = quand.addSecs(qint64(s) * 3600);
        const TThemeCartilo& choisi = ThemesCartilo()[std::size_t(theme(aleatoire))];
        ligne.theme = QString::fromLatin1(choisi.code);
        ligne.lecture = choisi.lecture;
        ligne.niveau = choisi.niveau;
        ligne.score = note(aleatoire);
        for (int q = 0; q < NbQuestionsJournal; ++q) {
            TQuestionJournal question;
            question.cibleX = coordonnee(aleatoire) / 2.0;
            question.cibleY = coordonnee(aleatoire) / 2.0;
            question.essais = essais(aleatoire);
            for (int e = 1; e < question.essais; ++e)
                question.erreurs << QString::fromLatin1(Erreurs[erreur(aleatoire)]);
            ligne.questions << question;
        }
        octets += FormaterLigneJournal(ligne).toUtf8() + '\n';
    }
    return octets;
}

bool ecrire(const QString& chemin, const QByteArray& octets)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size())
        return false;
    Chemins.push_back(QFile::encodeName(chemin));
    return true;
}

bool preparerDossier()
{
    std::mt19937 aleatoire(Graine);
    const QDir dossier(DossierClasse);
    for (int eleve = 0; eleve < NombreEleves; ++eleve) {
        const QString code = QStringLiteral("E%1").arg(eleve, 5, 10, QLatin1Char('0'));
        if (!ecrire(dossier.filePath(code + ".sco"), fichierScores(eleve, aleatoire)) ||
            !ecrire(dossier.filePath(code + ".jnl"), journal(aleatoire)))
            return false;
    }
    return true;
}

// The yardstick: every byte of every file read in blocks, one file after the other.
void LectureSeule(benchmark::State& state)
{
    std::array<char, TailleBloc> tampon{};
    for (auto _ : state) {
        size_t total = 0;
        for (const QByteArray& chemin : Chemins) {
            const int fd = ::open(chemin.constData(), O_RDONLY | O_CLOEXEC);
            ssize_t lus = 0;
            while ((lus = ::read(fd, tampon.data(), tampon.size())) > 0)
                total += size_t(lus);
            ::close(fd);
        }
        benchmark::DoNotOptimize(total);
    }
}

// The overview's first reading of the folder into the class table's model.
void charger(benchmark::State& state)
{
    TLecteurClasse lecteur(DossierClasse);
    TModeleClasse modele;
    modele.appliquer(lecteur.actualiser());
    if (modele.rowCount() != NombreEleves)
        state.SkipWithError("pupils missing");
    benchmark::DoNotOptimize(modele.rowCount());
}

void ChargementBilan(benchmark::State& state)
{
    for (auto _ : state)
        charger(state);
}

// The same on one thread, as on a machine with a single core: what the threads bring.
void ChargementBilanUnFil(benchmark::State& state)
{
    QThreadPool& reserve = *QThreadPool::globalInstance();
    const int fils = reserve.maxThreadCount();
    reserve.setMaxThreadCount(1);
    for (auto _ : state)
        charger(state);
    reserve.setMaxThreadCount(fils);
}

// The yardstick of the sheets: the 30 pupils' journals read in blocks.
void LectureJournaux(benchmark::State& state)
{
    std::vector<QByteArray> journaux;
    for (const QByteArray& chemin : Chemins)
        if (chemin.endsWith(".jnl") && journaux.size() < size_t(ElevesFiches))
            journaux.push_back(chemin);
    std::array<char, TailleBloc> tampon{};
    for (auto _ : state) {
        size_t total = 0;
        for (const QByteArray& chemin : journaux) {
            const int fd = ::open(chemin.constData(), O_RDONLY | O_CLOEXEC);
            ssize_t lus = 0;
            while ((lus = ::read(fd, tampon.data(), tampon.size())) > 0)
                total += size_t(lus);
            ::close(fd);
        }
        benchmark::DoNotOptimize(total);
    }
}

// A pupil-database export of the class list, in Windows-1252 as the export gives it.
bool preparerListe()
{
    QString texte = QStringLiteral("Nom élève;Nom d'usage;Prénom élève;Date naissance;Sexe;INE;"
                                   "Niveau;Libellé classe\r\n");
    const char* const prenoms[] = {"Zoé", "Léo", "Chloé", "Noé", "Inès", "Maël", "Anaïs", "Jules"};
    for (int eleve = 0; eleve < ElevesListe; ++eleve)
        texte += QStringLiteral("NOM%1;;%2;01/02/2016;F;%3;CM%4;CM%4 A\r\n")
                     .arg(eleve)
                     .arg(QString::fromUtf8(prenoms[eleve % std::size(prenoms)]))
                     .arg(100000000 + eleve)
                     .arg(eleve % 2 + 1);
    const QByteArray octets = texte.toLatin1();
    QFile fichier(CheminListe);
    return fichier.open(QIODevice::WriteOnly) && fichier.write(octets) == octets.size();
}

// A new empty folder for one import, made and removed outside the measure.
class TDossierVide
{
public:
    explicit TDossierVide(benchmark::State& state) : m_state(state)
    {
        m_state.PauseTiming();
        m_dossier = std::make_unique<QTemporaryDir>(DossierImports + "/XXXXXX");
        m_state.ResumeTiming();
    }
    ~TDossierVide()
    {
        m_state.PauseTiming();
        m_dossier.reset();
        m_state.ResumeTiming();
    }
    TDossierVide(const TDossierVide&) = delete;
    TDossierVide& operator=(const TDossierVide&) = delete;
    QString Chemin() const { return m_dossier->path(); }

private:
    benchmark::State& m_state;
    std::unique_ptr<QTemporaryDir> m_dossier;
};

// The yardstick: the list's bytes read, then as many 53-byte files written, one after the other.
void LectureEcritureSeules(benchmark::State& state)
{
    std::array<char, TailleBloc> tampon{};
    const QByteArray liste = QFile::encodeName(CheminListe);
    const std::array<char, TFicheEleve::taille> fiche{};
    for (auto _ : state) {
        const TDossierVide dossier(state);
        size_t total = 0;
        const int fd = ::open(liste.constData(), O_RDONLY | O_CLOEXEC);
        ssize_t lus = 0;
        while ((lus = ::read(fd, tampon.data(), tampon.size())) > 0)
            total += size_t(lus);
        ::close(fd);
        const QByteArray racine = QFile::encodeName(dossier.Chemin()) + "/P";
        for (int eleve = 0; eleve < ElevesListe; ++eleve) {
            const QByteArray nom = racine + QByteArray::number(eleve) + ".sco";
            const int nouveau =
                ::open(nom.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            total += size_t(::write(nouveau, fiche.data(), fiche.size()));
            ::close(nouveau);
        }
        benchmark::DoNotOptimize(total);
    }
}

// One aimed sheet and its key per pupil for 30 pupils, into one PDF in memory, from pupils whose
// journals are already read.
void FichesVisees(benchmark::State& state)
{
    TLecteurClasse lecteur(DossierClasse);
    TModeleClasse modele;
    modele.appliquer(lecteur.actualiser());
    QList<const TEleve*> eleves;
    for (int ligne = 0; ligne < ElevesFiches; ++ligne)
        eleves << &modele.eleve(ligne);
    TDemandeFiche demande;
    demande.niveau = 4;
    demande.graine = GraineFiches;
    for (auto _ : state) {
        QByteArray octets;
        QBuffer sortie(&octets);
        sortie.open(QIODevice::WriteOnly);
        if (!EcrireFichesPdf(sortie, ComposerFiches(eleves, demande, QDate(2026, 12, 24)), false))
            state.SkipWithError("no PDF");
        benchmark::DoNotOptimize(octets.size());
    }
}

// The class error table and its groups of need, from a class loaded once, as the window builds
// them each time the rows shown change.
void TableErreurs(benchmark::State& state)
{
    TLecteurClasse lecteur(DossierClasse);
    TModeleClasse modele;
    modele.appliquer(lecteur.actualiser());
    QList<const TEleve*> eleves;
    for (int ligne = 0; ligne < modele.rowCount(); ++ligne)
        eleves << &modele.eleve(ligne);
    TModeleErreurs erreurs;
    for (auto _ : state) {
        const QList<TErreursEleve> lignes = ErreursDesEleves(eleves);
        benchmark::DoNotOptimize(GroupesDeBesoin(lignes).size());
        erreurs.definir(lignes);
    }
    if (erreurs.rowCount() != NombreEleves)
        state.SkipWithError("pupils missing");
}

void ImportListe(benchmark::State& state)
{
    for (auto _ : state) {
        const TDossierVide dossier(state);
        const TPlanImport plan(LireFichierListe(CheminListe), LireContenuDossier(dossier.Chemin()));
        const TResultatImport fait = AppliquerImport(dossier.Chemin(), plan);
        if (fait.creees != ElevesListe)
            state.SkipWithError("pupils missing");
        benchmark::DoNotOptimize(fait.creees);
    }
}

void Enregistrer()
{
    EnregistrerAuPlusRapide({{"read-bytes", LectureSeule},
                             {"bilan-load", ChargementBilan},
                             {"bilan-load-1-thread", ChargementBilanUnFil},
                             {"erreurs", TableErreurs},
                             {"read-journals", LectureJournaux},
                             {"fiches", FichesVisees},
                             {"read-write-bytes", LectureEcritureSeules},
                             {"import", ImportListe}},
                            benchmark::kMillisecond);
}
} // namespace

int main(int argc, char** argv)
{
    // The sheets need fonts, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argcQt = 1;
    QGuiApplication application(argcQt, argv);
    const QTemporaryDir dossier;
    const QTemporaryDir imports;
    DossierClasse = dossier.path();
    DossierImports = imports.path();
    CheminListe = QDir(imports.path()).filePath("liste.csv");
    if (!dossier.isValid() || !imports.isValid() || !preparerDossier() || !preparerListe()) {
        std::cerr << "cannot write the class folder\n";
        return 1;
    }
    TReleve releve;
    MesurerEnAlternance(argc, argv, Enregistrer, releve);
    const double reference = releve.Temps("read-bytes");
    for (const char* mesure : {"bilan-load-1-thread", "bilan-load"}) {
        const double chargement = releve.Temps(mesure);
        AfficherRatio(std::string(mesure) + "/read-bytes", chargement, reference)
            << "  (" << std::setprecision(1) << chargement << " ms and " << reference << " ms for "
            << Chemins.size() << " files)\n";
    }
    AfficherRatio("fiches/read-bytes", releve.Temps("fiches"), releve.Temps("read-journals"))
        << "  (" << ElevesFiches << " pupils, " << std::setprecision(1) << releve.Temps("fiches")
        << " ms)\n";
    AfficherRatio("erreurs/load", releve.Temps("erreurs"), releve.Temps("bilan-load"))
        << "  (" << NombreEleves << " pupils)\n";
    const double importation = releve.Temps("import");
    const double lectureEcriture = releve.Temps("read-write-bytes");
    AfficherRatio("import/read-bytes", importation, lectureEcriture)
        << "  (" << std::setprecision(1) << importation << " ms and " << lectureEcriture
        << " ms for " << ElevesListe << " pupils)\n";
    return 0;
}
