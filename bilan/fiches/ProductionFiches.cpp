// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProductionFiches.h"

#include "ImpressionFiches.h"
#include "ImpressionParents.h"

#include <QDir>
#include <QFileInfo>
#include <bilan/model/ExportCsv.h>
#include <bilan/model/LecteurClasse.h>
#include <bilan/model/ModeleClasse.h>
#include <random>
#include <scores/store/CheminAffichable.h>

namespace {

// Turns the options of a print run into a PDF and a result made of a status and messages. Both
// producers follow one path: refuse a target inside the scores folder, read that folder once, pick
// the pupils, write, then report. The first step that fails ends the run through this function,
// with status 1. The pupils travel as pointers into the model, which each producer therefore keeps
// alive until the PDF is written.
TSortieFiches Echec(const QString& raison)
{
    return {1, {}, NomProgrammeBilan + QStringLiteral(" : ") + raison + QLatin1Char('\n')};
}

// The pupils the options name, in name order; a code that is no pupil's is an error.
std::optional<QList<const TEleve*>> ElevesDemandes(const TOptionsFiches& options,
                                                   const TModeleClasse& modele, QString& raison)
{
    QList<const TEleve*> tous;
    for (int ligne = 0; ligne < modele.rowCount(); ++ligne)
        tous << &modele.eleve(ligne);
    tous = TrierParNom(tous);
    // Codes win over the class. The pupils come out in the order the codes were given, and a code
    // given twice yields its pupil twice.
    if (!options.eleves.isEmpty()) {
        QList<const TEleve*> choisis;
        for (const QString& code : options.eleves) {
            // Spaces and case do not matter: « ab12 » is looked up as AB12, while the error quotes
            // the code as it was typed.
            const TEleve* eleve = modele.eleveParCle(code.trimmed().toUpper());
            if (!eleve) {
                raison = QStringLiteral("aucun élève de code « %1 » dans le dossier").arg(code);
                return std::nullopt;
            }
            choisis << eleve;
        }
        return choisis;
    }
    if (options.classe) {
        QList<const TEleve*> classe;
        for (const TEleve* eleve : tous)
            if (eleve->classe.trimmed().compare(options.classe->trimmed(), Qt::CaseInsensitive) ==
                0)
                classe << eleve;
        // A class without pupils is an error, whereas an empty folder without any selection gives
        // an empty list and leaves the choice to the caller.
        if (classe.isEmpty()) {
            raison = QStringLiteral("aucun élève dans la classe « %1 »").arg(*options.classe);
            return std::nullopt;
        }
        return classe;
    }
    return tous;
}

// The folder read once into `modele`, then the pupils the options name; nothing, with `raison`
// said, when the folder cannot be read or the options name no pupil of it.
std::optional<QList<const TEleve*>> ChargerEleves(const TOptionsFiches& options,
                                                  TLecteurClasse& lecteur, TModeleClasse& modele,
                                                  QString& raison,
                                                  const std::optional<QDateTime>& debut)
{
    modele.definirDebutPeriode(debut);
    modele.appliquer(lecteur.actualiser());
    // Checked before the options, so that an unreadable folder is reported as such and not as an
    // unknown code or class.
    if (!lecteur.dossierLisible()) {
        raison = lecteur.raisonDossier();
        return std::nullopt;
    }
    return ElevesDemandes(options, modele, raison);
}
} // namespace

QList<TFiche> ComposerFiches(const QList<const TEleve*>& eleves, const TDemandeFiche& demande,
                             const QDate& date)
{
    QList<TFiche> fiches;
    // Without pupils there is still one sheet, with no name and the run's own seed.
    if (eleves.isEmpty()) {
        fiches << ComposerFiche(demande, nullptr, GenerateurDeFiche(demande.graine), date);
        return fiches;
    }
    for (qsizetype rang = 0; rang < eleves.size(); ++rang) {
        // A copy for each pupil, so that every rank is derived from the run's seed and not from
        // the previous sheet's.
        TDemandeFiche pourLEleve = demande;
        // The seed depends on the rank: printing the same sheets again takes the same seed and the
        // pupils in the same order.
        pourLEleve.graine = GraineDeLaFiche(demande.graine, int(rang));
        fiches << ComposerFiche(pourLEleve, eleves.at(rang), GenerateurDeFiche(pourLEleve.graine),
                                date);
    }
    return fiches;
}

quint32 GraineAuHasard()
{
    std::random_device source;
    return quint32(source());
}

bool DansLeDossier(const QString& chemin, const QString& dossier)
{
    // The file itself may not exist yet and would then have no canonical path, so its folder is
    // resolved instead; links and relative paths thus compare equal to the real folder.
    const QString dossierFichier = QFileInfo(chemin).absoluteDir().canonicalPath();
    const QString scores = QDir(dossier).canonicalPath();
    // A folder that does not exist resolves to an empty path; without the first test, two missing
    // folders would pass for the same one.
    return !scores.isEmpty() && dossierFichier == scores;
}

TSortieFiches ProduireFiches(const TOptionsFiches& options, const QString& dossier,
                             const QDate& date, TPeriode periode)
{
    if (DansLeDossier(options.fichier, dossier))
        return Echec(QStringLiteral("les fiches ne s'écrivent pas dans le dossier des scores"));
    TLecteurClasse lecteur(dossier);
    TModeleClasse modele;
    QString raison;
    const auto eleves =
        ChargerEleves(options, lecteur, modele, raison, DebutPeriode(periode, date));
    if (!eleves)
        return Echec(raison);
    TDemandeFiche demande;
    demande.niveau = options.niveau;
    demande.lecture = options.lecture;
    demande.questions = options.questions;
    // A seed given as 0 is kept, since only its absence calls for a random one.
    demande.graine = options.graine ? *options.graine : GraineAuHasard();
    const QList<TFiche> fiches = ComposerFiches(*eleves, demande, date);
    if (!EcrireFichesPdf(options.fichier, fiches, options.corrigesALaFin, &raison))
        return Echec(QStringLiteral("impossible d'écrire « %1 » : %2")
                         .arg(CheminAffichable(options.fichier), raison));
    TSortieFiches sortie;
    // Each arg() fills every occurrence of the lowest number left, so one plural mark serves both
    // words: « 3 fiches et 3 corrigés », but « 1 fiche et 1 corrigé ».
    sortie.message = QStringLiteral("%1 fiche%2 et %3 corrigé%2 écrits dans %4 (graine %5)\n")
                         .arg(fiches.size())
                         .arg(fiches.size() > 1 ? QStringLiteral("s") : QString())
                         .arg(fiches.size())
                         .arg(CheminAffichable(options.fichier))
                         .arg(demande.graine);
    // Files that could not be read are reported although the status stays 0, as the sheets have
    // been written from the others.
    sortie.erreurs = LignesIllisibles(lecteur.illisibles());
    return sortie;
}

TSortieFiches ProduirePagesParents(const TOptionsFiches& options, const QString& dossier,
                                   const QDate& date, TPeriode periode)
{
    if (DansLeDossier(options.parents, dossier))
        return Echec(QStringLiteral("les pages ne s'écrivent pas dans le dossier des scores"));
    TLecteurClasse lecteur(dossier);
    TModeleClasse modele;
    QString raison;
    const auto eleves =
        ChargerEleves(options, lecteur, modele, raison, DebutPeriode(periode, date));
    if (!eleves)
        return Echec(raison);
    // Unlike the worksheets, a parents' page means nothing without a pupil.
    if (eleves->isEmpty())
        return Echec(QStringLiteral("aucun élève dans le dossier"));
    if (!EcrirePagesParentsPdf(options.parents, *eleves, date, &raison, periode))
        return Echec(QStringLiteral("impossible d'écrire « %1 » : %2")
                         .arg(CheminAffichable(options.parents), raison));
    TSortieFiches sortie;
    sortie.message = QStringLiteral("%1 page%2 pour les parents écrite%2 dans %3\n")
                         .arg(eleves->size())
                         .arg(eleves->size() > 1 ? QStringLiteral("s") : QString())
                         .arg(CheminAffichable(options.parents));
    return sortie;
}
