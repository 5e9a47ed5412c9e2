// SPDX-License-Identifier: GPL-3.0-or-later
// Whole paints of the exercise's map, each beside a plain memcpy of a buffer of the same size,
// measured in one run; the last lines give the ratios.
#include "CarteExercice.h"
#include "Releve.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <exercise/window/FondCarte.h>
#include <iomanip>
#include <iostream>
#include <memory>
#include <plane/model/PlanModele.h>
#include <plane/widget/Canevas.h>
#include <plane/widget/PlanRendu.h>
#include <plane/widget/QuorPlan.h>
#include <string>
#include <vector>

namespace {

constexpr std::size_t Page = 4096;
// The colours of the exercise's marks.
const QColor Blanc(255, 255, 255);
const QColor Fuchsia(255, 0, 255);

struct TTaille
{
    int largeur;
    int hauteur;
    std::string Nom() const { return std::to_string(largeur) + "x" + std::to_string(hauteur); }
};
// Up to class screens and interactive boards.
const std::vector<TTaille> Tailles = {{640, 480}, {1366, 768}, {1920, 1080}, {3840, 2160}};

// The planet picture of the exercise, as the main window holds it.
QImage Planete()
{
    const QImage image(QStringLiteral(CARTILO_PLANETE));
    if (image.isNull()) {
        std::cerr << "cannot read " << CARTILO_PLANETE << '\n';
        std::exit(1);
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

// The map's backdrop, laid as the main window lays it.
void PoserFond(TQuorPlan* plan, const QImage& image)
{
    plan->PoserImages(image, CopiesFondCarte(plan->size(), image.size()));
}

// A reading-mode target: thick fuchsia ring, thin white ring inside, thick cross.
void DessinerMarques(TQuorPlan* plan)
{
    TCrayon& crayon = *plan->Crayon();
    crayon.setCouleur(Fuchsia);
    crayon.setLargeur(2);
    plan->Cercle(2.5, -1.5, 0.2);
    crayon.setLargeur(1);
    crayon.setCouleur(Blanc);
    plan->Cercle(2.5, -1.5, 0.2);
    crayon.setCouleur(Fuchsia);
    crayon.setLargeur(2);
    plan->DeplacerVers(2.2, -1.5);
    plan->TracerVers(2.85, -1.5);
    plan->DeplacerVers(2.5, -1.8);
    plan->TracerVers(2.5, -1.15);
    crayon.setLargeur(1);
}

struct TLiberer
{
    void operator()(void* p) const { std::free(p); }
};
using TTamponAligne = std::unique_ptr<unsigned char, TLiberer>;

TTamponAligne Aligne(std::size_t octets)
{
    const std::size_t arrondi = (octets + Page - 1) / Page * Page;
    TTamponAligne tampon(static_cast<unsigned char*>(std::aligned_alloc(Page, arrondi)));
    std::memset(tampon.get(), 0x5a, arrondi);
    return tampon;
}

// The exercise's map at the given size, with its two handlers.
class TCarte
{
public:
    explicit TCarte(const TTaille& taille) : FImage(Planete())
    {
        CarteExercice::Configurer(FPlan);
        FPlan.setAttribute(Qt::WA_DontShowOnScreen);
        FPlan.resize(taille.largeur, taille.hauteur);
        FPlan.show();
        QObject::connect(&FPlan, &TQuorPlan::OnPerpareRepere, &FPlan,
                         [this](TQuorPlan* plan) { PoserFond(plan, FImage); });
        QObject::connect(&FPlan, &TQuorPlan::OnPaint, &FPlan, &DessinerMarques);
        // The window's surface: under X a shared-memory image, which starts on a page.
        const int octetsParLigne = taille.largeur * 4;
        FMemoireEcran = Aligne(std::size_t(octetsParLigne) * taille.hauteur);
        FEcran = QImage(FMemoireEcran.get(), taille.largeur, taille.hauteur, octetsParLigne,
                        QImage::Format_ARGB32_Premultiplied);
        FEcran.fill(Qt::black);
    }

    void Composer() { FPlan.ComposerTampon(); }
    // The paint handler's work: the composition, then one plain copy onto a surface like the
    // window's backing store.
    void ComposerEtCopier()
    {
        FPlan.ComposerTampon();
        QPainter ecran(&FEcran);
        ecran.setCompositionMode(QPainter::CompositionMode_Source);
        ecran.drawImage(QPoint(0, 0), FPlan.TamponLu());
    }
    TQuorPlan& Plan() { return FPlan; }

private:
    QImage FImage;
    TQuorPlan FPlan;
    TTamponAligne FMemoireEcran;
    QImage FEcran;
};

void Memcpy(benchmark::State& state, TTaille taille)
{
    const std::size_t octets = std::size_t(taille.largeur) * taille.hauteur * 4;
    TTamponAligne source = Aligne(octets);
    TTamponAligne cible = Aligne(octets);
    for (auto _ : state) {
        std::memcpy(cible.get(), source.get(), octets);
        benchmark::DoNotOptimize(cible.get());
        benchmark::ClobberMemory();
    }
}

void Compose(benchmark::State& state, TTaille taille)
{
    TCarte carte(taille);
    for (auto _ : state) {
        carte.Composer();
        benchmark::ClobberMemory();
    }
}

void ComposeCopy(benchmark::State& state, TTaille taille)
{
    TCarte carte(taille);
    for (auto _ : state) {
        carte.ComposerEtCopier();
        benchmark::ClobberMemory();
    }
}

// Grid, axes, ticks, labels and marks alone, over a buffer that already holds the picture.
void Overlay(benchmark::State& state, TTaille taille)
{
    TCarte carte(taille);
    carte.Composer();
    TQuorPlan& plan = carte.Plan();
    QImage& tampon = plan.Tampon();
    TCanevas canevas(tampon);
    TPlanModele modele = plan.ModeleLu();
    TRenduPlan rendu(modele, canevas);
    const TApparencePlan apparence{plan.Color(),         plan.font(),    Qt::black,
                                   plan.GrilleCouleur(), *plan.Crayon(), *plan.CrayonAxes()};
    for (auto _ : state) {
        canevas.Commencer();
        rendu.DessinerRepere(apparence);
        TCrayon& crayon = *plan.Crayon();
        crayon.setLargeur(2);
        rendu.Cercle(crayon, 2.5, -1.5, 0.2);
        crayon.setLargeur(1);
        crayon.setCouleur(Blanc);
        rendu.Cercle(crayon, 2.5, -1.5, 0.2);
        crayon.setCouleur(Fuchsia);
        crayon.setLargeur(2);
        rendu.DeplacerVers(2.2, -1.5);
        rendu.TracerVers(crayon, 2.85, -1.5);
        rendu.DeplacerVers(2.5, -1.8);
        rendu.TracerVers(crayon, 2.5, -1.15);
        crayon.setLargeur(1);
        canevas.Terminer();
        benchmark::ClobberMemory();
    }
}

void Enregistrer()
{
    for (const TTaille& taille : Tailles) {
        const std::string nom = taille.Nom();
        for (const auto& [prefixe, fonction] :
             std::vector<std::pair<std::string, void (*)(benchmark::State&, TTaille)>>{
                 {"memcpy/", Memcpy},
                 {"compose/", Compose},
                 {"compose+copy/", ComposeCopy},
                 {"overlay/", Overlay}}) {
            AuPlusRapide(benchmark::RegisterBenchmark((prefixe + nom).c_str(), fonction, taille),
                         benchmark::kMicrosecond);
        }
    }
}

void AfficherRapport(const TReleve& releve, const std::string& mesure, const TTaille& taille)
{
    const double reference = releve.Temps("memcpy/" + taille.Nom());
    const double temps = releve.Temps(mesure + "/" + taille.Nom());
    AfficherRatio(mesure + "/memcpy " + taille.Nom(), temps, reference) << '\n';
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TReleve releve;
    MesurerEnAlternance(argc, argv, Enregistrer, releve);
    for (const char* mesure : {"compose", "compose+copy"}) {
        for (const TTaille& taille : Tailles)
            AfficherRapport(releve, mesure, taille);
    }
    for (const TTaille& taille : Tailles)
        AfficherRapport(releve, "overlay", taille);
    return 0;
}
