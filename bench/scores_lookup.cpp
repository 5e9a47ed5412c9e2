// SPDX-License-Identifier: GPL-3.0-or-later
// A score line looked up in a pupil's file of 100,000 lines, beside a plain loop reading the same
// bytes in blocks, both measured in one run; the last lines give the ratios and the times.
#include "Releve.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <iomanip>
#include <iostream>
#include <scores/store/FichierScores.h>

namespace {
constexpr int NombreLignes = 100000;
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
    QByteArray contenu = fiche.VersOctets();
    contenu.reserve(TFicheEleve::taille + NombreLignes * TLigneScore::taille);
    for (int i = 0; i < NombreLignes; ++i) {
        TLigneScore ligne = TLigneScore::Pour(QStringLiteral("T%1").arg(i), Programme);
        ligne.NbEssais = 1;
        contenu += ligne.VersOctets();
    }
    QFile fichier(CheminFichier());
    return fichier.open(QIODevice::WriteOnly) && fichier.write(contenu) == contenu.size();
}

// The yardstick: every byte of the file read in blocks, with nothing done to them.
void LectureSeule(benchmark::State& state)
{
    LectureParBlocs<TailleBloc>(state, QFile::encodeName(CheminFichier()).toStdString());
}

// For comparison, the same bytes read one line (22 bytes) a call, as an unbuffered reader would.
void LectureParLigne(benchmark::State& state)
{
    LectureParBlocs<TLigneScore::taille>(state, QFile::encodeName(CheminFichier()).toStdString());
}

// The last line of the file: every line is read and compared.
void ChercherDerniere(benchmark::State& state)
{
    const QString theme = QStringLiteral("T%1").arg(NombreLignes - 1);
    for (auto _ : state) {
        TLigneScore ligne = TLigneScore::Pour(theme, Programme);
        TFicheEleve fiche;
        ChercherLigne(DossierScores, Code, ligne, fiche);
        benchmark::DoNotOptimize(ligne.NbEssais);
    }
}

// A pair the file does not hold: read to its end.
void ChercherAbsente(benchmark::State& state)
{
    for (auto _ : state) {
        TLigneScore ligne = TLigneScore::Pour(QStringLiteral("ABSENTE"), Programme);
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
        TLigneScore ligne = TLigneScore::Pour(theme, Programme);
        TFicheEleve fiche;
        EnregistrerNote(DossierScores, Code, ligne, 1, fiche);
        benchmark::DoNotOptimize(ligne.NbEssais);
    }
}

void Enregistrer()
{
    EnregistrerAuPlusRapide({{"read-loop", LectureSeule},
                             {"read-22-bytes-a-call", LectureParLigne},
                             {"ChercherLigne-last", ChercherDerniere},
                             {"ChercherLigne-absent", ChercherAbsente},
                             {"EnregistrerNote-last", EnregistrerDerniere}},
                            benchmark::kMillisecond);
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
    TReleve releve;
    MesurerEnAlternance(argc, argv, Enregistrer, releve);
    const double reference = releve.Temps("read-loop");
    for (const char* mesure : {"ChercherLigne-last", "ChercherLigne-absent", "EnregistrerNote-last",
                               "read-22-bytes-a-call"}) {
        const double temps = releve.Temps(mesure);
        AfficherRatio(std::string(mesure) + "/read-loop", temps, reference)
            << "  (" << std::setprecision(3) << temps << " ms for " << NombreLignes << " lines)\n";
    }
    return 0;
}
