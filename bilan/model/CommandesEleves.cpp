// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandesEleves.h"

#include <functional>
#include <scores/store/ArchivesEleves.h>
#include <scores/store/ErreurFichier.h>
#include <scores/store/FusionEleves.h>

namespace {
// The account on standard output when done, else the reason on standard error and status 1;
// a file that fails is a reason too.
TSortieCsv produire(const std::function<std::pair<QString, QString>()>& faire)
{
    TSortieCsv sortie;
    QString refus;
    QString compteRendu;
    try {
        // Both texts are assigned together once the work returns. If it throws ErreurFichier,
        // neither is, and the message becomes the refusal; other exceptions go through to the
        // caller.
        std::tie(refus, compteRendu) = faire();
    } catch (const ErreurFichier& echec) {
        refus = echec.Message();
    }
    // An empty refusal is the only sign of success, so the work passed in must give a reason
    // whenever it declines.
    if (refus.isEmpty()) {
        sortie.sortie = (compteRendu + QLatin1Char('\n')).toUtf8();
        return sortie;
    }
    sortie.statut = 1;
    sortie.erreurs = NomProgrammeBilan + QStringLiteral(" : ") + refus + QLatin1Char('\n');
    return sortie;
}

std::pair<QString, QString> issue(const TIssueArchive& archive)
{
    return {archive.refus, archive.compteRendu};
}
} // namespace

TSortieCsv ProduireFusion(const QString& dossier, const QString& garde, const QString& fusionne)
{
    return produire([&]() -> std::pair<QString, QString> {
        // The merge runs first, since the account is written from its result. On a refusal the
        // account is built all the same, and `produire` drops it.
        const TApercuFusion fusion = FusionnerEleves(dossier, garde, fusionne);
        return {fusion.refus, TexteFusionFaite(garde, fusionne, fusion)};
    });
}

TSortieCsv ProduireArchivage(const QString& dossier, const QString& code)
{
    // The captures by reference hold because `produire` runs the function before it returns.
    return produire([&] { return issue(ArchiverEleve(dossier, code)); });
}

TSortieCsv ProduireRetablissement(const QString& dossier, const QString& code)
{
    return produire([&] { return issue(RetablirEleve(dossier, code)); });
}

// Does one task at most, looking for a merge, then an archiving, then a return: a line asking for
// two gets the first. Nothing returned means no pupil task was asked for, and the caller can carry
// on.
std::optional<TSortieCsv> ProduireTacheEleves(const TLigneCommande& ligne)
{
    if (!ligne.fusionGarde.isEmpty())
        return ProduireFusion(DossierAOuvrir(ligne), ligne.fusionGarde, ligne.fusionFusionne);
    if (!ligne.archiver.isEmpty())
        return ProduireArchivage(DossierAOuvrir(ligne), ligne.archiver);
    if (!ligne.retablir.isEmpty())
        return ProduireRetablissement(DossierAOuvrir(ligne), ligne.retablir);
    return std::nullopt;
}
