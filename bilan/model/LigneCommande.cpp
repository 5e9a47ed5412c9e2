// SPDX-License-Identifier: GPL-3.0-or-later
#include "LigneCommande.h"

#include "CartesEleves.h"
#include "DossierScores.h"
#include "ErreurFichier.h"
#include "ExportCsv.h"
#include "ImportClasse.h"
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
    // The option waiting for its value.
    QString* valeurAttendue = nullptr;
    QString optionAttendue;
    for (const QString& argument : arguments) {
        if (valeurAttendue) {
            *valeurAttendue = argument;
            valeurAttendue = nullptr;
        } else if (!finDesOptions && (argument == QLatin1String("--importer") ||
                                      argument == QLatin1String("--cartes"))) {
            optionAttendue = argument;
            valeurAttendue =
                argument == QLatin1String("--importer") ? &ligne.importer : &ligne.cartes;
        } else if (!finDesOptions && argument == QLatin1String("--appliquer")) {
            ligne.appliquer = true;
        } else if (finDesOptions || !argument.startsWith(QLatin1Char('-')) ||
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
    if (valeurAttendue ||
        (!optionAttendue.isEmpty() && ligne.importer.isEmpty() && ligne.cartes.isEmpty())) {
        ligne.erreur = QStringLiteral("il manque le fichier après « %1 »").arg(optionAttendue);
        return ligne;
    }
    if (!ligne.importer.isEmpty() + !ligne.cartes.isEmpty() + ligne.csv > 1) {
        ligne.erreur = QStringLiteral("--importer, --cartes et --csv ne vont pas ensemble");
        return ligne;
    }
    if (ligne.appliquer && ligne.importer.isEmpty()) {
        ligne.erreur = QStringLiteral("--appliquer ne va qu'avec --importer");
        return ligne;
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
        "        cartilo-bilan --importer LISTE [--appliquer] [DOSSIER]\n"
        "        cartilo-bilan --cartes FICHIER.pdf [DOSSIER]\n"
        "\n"
        "Montre le bilan de la classe : les résultats de chaque élève du dossier des scores,\n"
        "leur historique et les erreurs qu'ils font. Ne modifie aucun fichier.\n"
        "\n"
        "  DOSSIER   le dossier des scores à lire ; sans lui, celui que nomme quorvel.ini\n"
        "  --csv     écrit le tableau de la classe en CSV (UTF-8, « ; ») sur la sortie\n"
        "            standard, sans ouvrir de fenêtre\n"
        "  --aide    affiche cette aide\n"
        "  --importer LISTE\n"
        "            montre ce que l'import de la liste d'élèves ferait (export de la base\n"
        "            élèves, ElevesSansAdresses.xml ou liste de tableur avec nom, prénom et\n"
        "            classe), une ligne par élève, sans rien écrire\n"
        "  --appliquer\n"
        "            avec --importer : crée les fiches des nouveaux élèves ; aucune fiche\n"
        "            existante n'est changée\n"
        "  --cartes FICHIER.pdf\n"
        "            écrit les cartes de code des élèves (dix par page A4) et la liste\n"
        "            des codes de la classe\n");
}

QString DossierAOuvrir(const TLigneCommande& ligne)
{
    if (!ligne.dossier.isEmpty())
        return QDir::cleanPath(QDir::current().absoluteFilePath(ligne.dossier));
    return LireDossierScores();
}

TSortieCsv ProduireCsv(const QString& dossier)
{
    TSortieCsv resultat;
    TLecteurClasse lecteur(dossier);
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

TSortieCsv ProduireImport(const QString& liste, const QString& dossier, bool appliquer)
{
    TSortieCsv resultat;
    const auto echec = [&](const QString& message) {
        resultat.statut = 1;
        resultat.erreurs += NomProgramme + QStringLiteral(" : ") + message + QLatin1Char('\n');
    };
    if (!QDir(dossier).exists()) {
        echec(QStringLiteral("le dossier des scores « %1 » n'existe pas")
                  .arg(QDir::toNativeSeparators(dossier)));
        return resultat;
    }
    try {
        const TListeClasse lue = LireFichierListe(liste);
        TPlanImport plan(lue, LireContenuDossier(dossier));
        resultat.sortie = (LignesApercu(plan).join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
        for (const TLigneImport& ligne : plan.lignes())
            if (ligne.action == TActionImport::Illisible)
                echec(QStringLiteral("ligne %1 illisible : %2").arg(ligne.ligne).arg(ligne.raison));
        if (!appliquer)
            return resultat;
        const TResultatImport fait = AppliquerImport(dossier, plan);
        for (const TLigneImport& ligne : fait.echecs)
            echec(QStringLiteral("ligne %1 : fiche non créée, %2")
                      .arg(ligne.ligne)
                      .arg(ligne.raison));
        resultat.erreurs +=
            QStringLiteral("%1 : %2 fiche(s) créée(s)\n").arg(NomProgramme).arg(fait.creees);
    } catch (const ErreurFichier& erreur) {
        echec(erreur.message());
    }
    return resultat;
}

TSortieCsv ProduireCartes(const QString& pdf, const QString& dossier)
{
    TSortieCsv resultat;
    // The pupils the overview shows: a file that is no pupil's gets no card.
    TLecteurClasse lecteur(dossier);
    TModeleClasse modele;
    modele.appliquer(lecteur.actualiser());
    if (!lecteur.dossierLisible()) {
        resultat.statut = 1;
        resultat.erreurs =
            NomProgramme + QStringLiteral(" : ") + lecteur.raisonDossier() + QLatin1Char('\n');
        return resultat;
    }
    QList<TCarteEleve> cartes;
    for (int ligne = 0; ligne < modele.rowCount(); ++ligne) {
        const TEleve& eleve = modele.eleve(ligne);
        cartes << TCarteEleve{eleve.nom, eleve.prenom, eleve.classe, eleve.code};
    }
    if (!EcrireCartesPdf(pdf, TrierCartes(cartes))) {
        resultat.statut = 1;
        resultat.erreurs = QStringLiteral("%1 : impossible d'écrire « %2 »\n")
                               .arg(NomProgramme, QDir::toNativeSeparators(pdf));
    }
    return resultat;
}
