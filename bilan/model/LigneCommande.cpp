// SPDX-License-Identifier: GPL-3.0-or-later
#include "LigneCommande.h"

#include "DossierScores.h"
#include "ExportCsv.h"
#include "LecteurClasse.h"
#include "ModeleClasse.h"

#include <QDir>

namespace {
const QString NomProgramme = QStringLiteral("cartilo-bilan");
} // namespace

TLigneCommande AnalyserLigneCommande(const QStringList& arguments)
{
    TLigneCommande ligne;
    bool finDesOptions = false;
    QStringList dossiers;
    for (const QString& argument : arguments) {
        if (finDesOptions || !argument.startsWith(QLatin1Char('-')) ||
            argument == QLatin1String("-")) {
            dossiers << argument;
        } else if (argument == QLatin1String("--")) {
            finDesOptions = true;
        } else if (argument == QLatin1String("--csv")) {
            ligne.csv = true;
        } else if (argument == QLatin1String("--aide") || argument == QLatin1String("--help") ||
                   argument == QLatin1String("-h")) {
            ligne.aide = true;
        } else {
            ligne.erreur = QStringLiteral("option inconnue « %1 »").arg(argument);
            return ligne;
        }
    }
    if (dossiers.size() > 1) {
        ligne.erreur = QStringLiteral("un seul dossier à la fois (« %1 » et « %2 »)")
                           .arg(dossiers[0], dossiers[1]);
        return ligne;
    }
    if (!dossiers.isEmpty())
        ligne.dossier = dossiers.first();
    return ligne;
}

QString TexteAide()
{
    return QStringLiteral(
        "Usage : cartilo-bilan [DOSSIER]\n"
        "        cartilo-bilan --csv [DOSSIER]\n"
        "\n"
        "Montre le bilan de la classe : les résultats de chaque élève du dossier des scores,\n"
        "leur historique et les erreurs qu'ils font. Ne modifie aucun fichier.\n"
        "\n"
        "  DOSSIER   le dossier des scores à lire ; sans lui, celui que nomme quorvel.ini\n"
        "  --csv     écrit le tableau de la classe en CSV (UTF-8, « ; ») sur la sortie\n"
        "            standard, sans ouvrir de fenêtre\n"
        "  --aide    affiche cette aide\n");
}

QString DossierAOuvrir(const TLigneCommande& ligne)
{
    if (!ligne.dossier.isEmpty())
        return QDir::cleanPath(QDir::current().absoluteFilePath(ligne.dossier));
    return LireDossierScores();
}

TSortieCsv ProduireCsv(const QString& dossier)
{
    TLecteurClasse lecteur(dossier);
    return ProduireCsv(lecteur);
}

TSortieCsv ProduireCsv(TLecteurClasse& lecteur)
{
    TSortieCsv resultat;
    TModeleClasse modele;
    modele.appliquer(lecteur.actualiser());
    if (!lecteur.dossierLisible()) {
        resultat.statut = 1;
        resultat.erreurs =
            NomProgramme + QStringLiteral(" : ") + lecteur.raisonDossier() + QLatin1Char('\n');
        return resultat;
    }
    QList<const TEleve*> eleves;
    eleves.reserve(modele.rowCount());
    for (int ligne = 0; ligne < modele.rowCount(); ++ligne)
        eleves << &modele.eleve(ligne);
    resultat.sortie = EcrireCsv(TrierParNom(eleves));
    for (const TFichierIllisible& illisible : lecteur.illisibles())
        resultat.erreurs += QStringLiteral("%1 : fichier illisible %2 : %3\n")
                                .arg(NomProgramme, illisible.fichier, illisible.raison);
    return resultat;
}
