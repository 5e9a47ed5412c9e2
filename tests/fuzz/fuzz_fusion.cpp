// SPDX-License-Identifier: GPL-3.0-or-later
// Merging two pupils' files, whatever their bytes: it never throws; the kept pupil's identity and
// the pairs of its lines stay where they were, the result stays on the 22-byte grid (or keeps the
// kept file's final fragment when nothing is added), each pair of the other file is combined or
// added once; the joined journal holds every line of both journals, once each, after one header.
#include "Propriete.h"

#include <QHash>
#include <QSet>
#include <scores/store/Enregistrements.h>
#include <scores/store/FichierJournal.h>
#include <scores/store/FusionEleves.h>

namespace {
constexpr int tailleMaxMorceau = 4096;

qsizetype lignesEntieres(const QByteArray& fichier)
{
    return std::max<qsizetype>(fichier.size() - TFicheEleve::taille, 0) / TLigneScore::taille;
}

// The lines of a journal as the merge counts them: without the header and empty lines.
QHash<QByteArray, int> lignesDe(const QByteArray& journal)
{
    QHash<QByteArray, int> lignes;
    bool premiere = true;
    for (const QByteArray& ligne : journal.split('\n')) {
        const bool entete =
            premiere && (ligne.endsWith('\r') ? ligne.chopped(1) : ligne) == EnTeteJournal;
        premiere = false;
        if (!ligne.isEmpty() && !entete)
            ++lignes[ligne];
    }
    return lignes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    TEntree entree(donnees, taille);
    const QByteArray garde =
        QByteArray(TFicheEleve::taille, 'G') + entree.morceau(tailleMaxMorceau);
    const QByteArray fusionne =
        QByteArray(TFicheEleve::taille, 'F') + entree.morceau(tailleMaxMorceau);
    const QByteArray journalGarde = entree.morceau(tailleMaxMorceau);
    const QByteArray journalFusionne = entree.reste();

    const TFusionScores scores = FusionnerScores(garde, fusionne, DernieresSeances(journalGarde),
                                                 DernieresSeances(journalFusionne));
    const qsizetype lignesGarde = lignesEntieres(garde);
    EXIGER(scores.contenu.left(TFicheEleve::taille) == garde.left(TFicheEleve::taille));
    EXIGER(scores.lignes == lignesGarde + scores.ajoutees);
    if (scores.ajoutees == 0)
        EXIGER(scores.contenu.size() == garde.size());
    else
        EXIGER(scores.contenu.size() == TFicheEleve::taille + scores.lignes * TLigneScore::taille);
    QSet<QByteArray> paires;
    for (qsizetype k = 0; k < lignesEntieres(fusionne); ++k) {
        const TLigneScore ligne = TLigneScore::DepuisOctets(
            fusionne.constData() + TFicheEleve::taille + k * TLigneScore::taille);
        paires.insert(ClePaire(ligne.Theme.Vue(), ligne.Programme.Vue()));
    }
    EXIGER(scores.combinees + scores.ajoutees == paires.size());
    for (qsizetype k = 0; k < lignesGarde; ++k) {
        const qsizetype position = TFicheEleve::taille + k * TLigneScore::taille;
        // The pair's bytes; only the counts may change.
        EXIGER(scores.contenu.mid(position, 18) == garde.mid(position, 18));
    }

    const TFusionJournaux journaux = FusionnerJournaux(journalGarde, journalFusionne);
    QHash<QByteArray, int> attendues = lignesDe(journalGarde);
    const QHash<QByteArray, int> autres = lignesDe(journalFusionne);
    // A line the kept journal already holds is not joined again.
    for (auto i = autres.cbegin(); i != autres.cend(); ++i)
        if (!attendues.contains(i.key()))
            attendues[i.key()] = i.value();
    EXIGER(lignesDe(journaux.contenu) == attendues);
    if (!journaux.contenu.isEmpty())
        EXIGER(journaux.contenu.startsWith(QByteArray(EnTeteJournal) + '\n') &&
               journaux.contenu.endsWith('\n'));
    return 0;
}
