// SPDX-License-Identifier: GPL-3.0-or-later
#include "FusionEleves.h"

#include "ArchivesEleves.h"
#include "CodePage.h"
#include "CodesEleves.h"
#include "EleveVerrouille.h"
#include "ErreurFichier.h"
#include "FichierJournal.h"
#include "FichierScores.h"

#include <QList>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <limits>

namespace {
constexpr int positionNbEssais = 18;
constexpr int positionResultat = 20;
constexpr char finDeLigne = '\n';

quint16 lire16(const char* octets)
{
    return qFromLittleEndian<quint16>(octets);
}

void ecrire16(char* octets, quint16 valeur)
{
    qToLittleEndian(valeur, octets);
}

QByteArray clePaire(const TLigneScore& ligne)
{
    return ClePaire(ligne.Theme.Vue(), ligne.Programme.Vue());
}

qsizetype lignesEntieres(const QByteArray& fichier)
{
    return std::max<qsizetype>(fichier.size() - TFicheEleve::taille, 0) / TLigneScore::taille;
}

const char* ligneA(const QByteArray& fichier, qsizetype k)
{
    return fichier.constData() + TFicheEleve::taille + k * TLigneScore::taille;
}

// The more recent result of a pair both pupils have: the other pupil's only when both journals
// date the pair and its run is the later one.
bool autreEstPlusRecent(const QByteArray& cle, const QHash<QByteArray, QDateTime>& datesGarde,
                        const QHash<QByteArray, QDateTime>& datesFusionne)
{
    const QDateTime garde = datesGarde.value(cle);
    const QDateTime autre = datesFusionne.value(cle);
    return garde.isValid() && autre.isValid() && autre > garde;
}

// A line of a journal with the instant it sorts at.
struct TLigneDatee
{
    QByteArray texte;
    qint64 instant = 0;
};

// The lines of a journal after its header, each dated by its run or, when damaged, by the run
// before it; empty lines are no line. A line is kept byte for byte, its '\r' too.
QList<TLigneDatee> lignesDatees(const QByteArray& journal)
{
    QList<TLigneDatee> lignes;
    qint64 instant = std::numeric_limits<qint64>::min();
    bool premiere = true;
    for (const QByteArray& brut : journal.split(finDeLigne)) {
        const QByteArray texte = brut.endsWith('\r') ? brut.chopped(1) : brut;
        const bool entete = premiere && texte == QByteArrayView(EnTeteJournal);
        premiere = false;
        if (brut.isEmpty() || entete)
            continue;
        if (const auto seance = AnalyserLigneJournal(QString::fromUtf8(texte)))
            instant = seance->horodatage.toMSecsSinceEpoch();
        lignes.append({brut, instant});
    }
    return lignes;
}

TFicheEleve ficheDe(const QByteArray& fichier)
{
    return fichier.size() >= TFicheEleve::taille ? TFicheEleve::DepuisOctets(fichier)
                                                 : TFicheEleve();
}

QString texteEleve(const QString& code, const TFicheEleve& fiche)
{
    return QStringLiteral("%1 (%2 %3, %4)")
        .arg(code, OemVersAnsi(fiche.Prenom), OemVersAnsi(fiche.Nom), OemVersAnsi(fiche.Classe));
}

QString pluriel(int nombre, const QString& un, const QString& plusieurs)
{
    // French counts 0 and 1 in the singular.
    return (nombre <= 1 ? un : plusieurs).arg(nombre);
}

// Reads both pupils under their locks and merges them in memory; with `ecrire`, the kept
// pupil's files are written and the other's archived before the locks go.
TApercuFusion preparer(const QString& dossier, const QString& garde, const QString& fusionne,
                       bool ecrire)
{
    TApercuFusion apercu;
    const QString codeGarde = CodeCoupe(garde);
    const QString codeFusionne = CodeCoupe(fusionne);
    if (CleEleve(codeGarde) == CleEleve(codeFusionne)) {
        apercu.refus =
            QStringLiteral("Les deux codes désignent le même élève (« %1 »).").arg(codeGarde);
        return apercu;
    }
    const TElevesVerrouilles eleves(dossier, {codeGarde, codeFusionne});
    for (qsizetype i = 0; i < 2; ++i)
        if (!eleves.Eleve(i)) {
            apercu.refus = QStringLiteral("L'élève au code « %1 » n'est pas dans le dossier des "
                                          "scores.")
                               .arg(i == 0 ? codeGarde : codeFusionne);
            return apercu;
        }
    TEleveVerrouille& eleveGarde = *eleves.Eleve(0);
    TEleveVerrouille& eleveFusionne = *eleves.Eleve(1);
    // A file beyond what a reader takes is refused before it is read whole.
    constexpr qint64 maximum = TFicheEleve::taille + qint64(maxLignesLues) * TLigneScore::taille;
    const QByteArray scoresGarde = eleveGarde.Fiche().LireOctets(maximum);
    const QByteArray scoresFusionne = eleveFusionne.Fiche().LireOctets(maximum);
    for (const auto& [code, octets] :
         {std::pair{codeGarde, scoresGarde}, std::pair{codeFusionne, scoresFusionne}})
        if (octets.size() < TFicheEleve::taille) {
            apercu.refus = QStringLiteral("La fiche de l'élève au code « %1 » est trop courte "
                                          "pour une identité : elle n'est pas fusionnée.")
                               .arg(code);
            return apercu;
        }
    apercu.garde = ficheDe(scoresGarde);
    apercu.fusionne = ficheDe(scoresFusionne);
    const QByteArray journalGarde = eleveGarde.LireJournal();
    const QByteArray journalFusionne = eleveFusionne.LireJournal();
    apercu.scores = FusionnerScores(scoresGarde, scoresFusionne, DernieresSeances(journalGarde),
                                    DernieresSeances(journalFusionne));
    if (apercu.scores.lignes > maxLignesLues) {
        apercu.refus = QStringLiteral("La fiche fusionnée aurait %1 lignes de score, plus que les "
                                      "%2 qu'une fiche peut garder : les élèves ne sont pas "
                                      "fusionnés.")
                           .arg(apercu.scores.lignes)
                           .arg(maxLignesLues);
        return apercu;
    }
    apercu.journaux = FusionnerJournaux(journalGarde, journalFusionne);
    if (!ecrire)
        return apercu;
    // The other pupil's files go first: a merge never written twice, even when the archive
    // refuses them (its pupil stays as it was), and nothing lost when a write fails after.
    const TIssueArchive archive = ArchiverEleveVerrouille(dossier, eleveFusionne);
    if (!archive.estFaite()) {
        apercu.refus = QStringLiteral("Les fichiers de l'élève au code « %1 » ne peuvent pas être "
                                      "archivés : rien n'est fusionné. %2")
                           .arg(codeFusionne, archive.refus);
        return apercu;
    }
    try {
        if (apercu.journaux.ajoutees > 0)
            eleveGarde.EcrireJournal(apercu.journaux.contenu);
        if (apercu.scores.contenu != scoresGarde)
            eleveGarde.Fiche().Remplacer(apercu.scores.contenu);
    } catch (const ErreurFichier& echec) {
        throw ErreurFichier(echec.Message() +
                            QStringLiteral(" Les fichiers de l'élève au code « %1 » sont dans les "
                                           "archives : rétablissez-le, puis recommencez la "
                                           "fusion.")
                                .arg(codeFusionne));
    }
    apercu.archive = archive.compteRendu;
    return apercu;
}
} // namespace

QByteArray ClePaire(QByteArrayView theme, QByteArrayView programme)
{
    return theme.toByteArray() + '\0' + programme.toByteArray();
}

QHash<QByteArray, QDateTime> DernieresSeances(const QByteArray& journal)
{
    QHash<QByteArray, QDateTime> dates;
    for (const TLigneDatee& ligne : lignesDatees(journal)) {
        const auto seance = AnalyserLigneJournal(QString::fromUtf8(ligne.texte));
        if (!seance)
            continue;
        const QByteArray cle = ClePaire(seance->theme.toUtf8(), seance->programme.toUtf8());
        QDateTime& date = dates[cle];
        if (!date.isValid() || seance->horodatage > date)
            date = seance->horodatage;
    }
    return dates;
}

TFusionScores FusionnerScores(const QByteArray& garde, const QByteArray& fusionne,
                              const QHash<QByteArray, QDateTime>& datesGarde,
                              const QHash<QByteArray, QDateTime>& datesFusionne)
{
    TFusionScores fusion;
    const qsizetype lignesGarde = lignesEntieres(garde);
    QByteArray contenu = garde.left(TFicheEleve::taille + lignesGarde * TLigneScore::taille);
    QByteArray ajout;
    // The first line of each pair is the one every program reads; the others are never seen.
    QHash<QByteArray, qsizetype> premieres;
    for (qsizetype g = lignesGarde - 1; g >= 0; --g)
        premieres[clePaire(TLigneScore::DepuisOctets(ligneA(garde, g)))] = g;
    QSet<QByteArray> vues;
    for (qsizetype k = 0; k < lignesEntieres(fusionne); ++k) {
        const char* autre = ligneA(fusionne, k);
        const TLigneScore ligne = TLigneScore::DepuisOctets(autre);
        const QByteArray cle = clePaire(ligne);
        if (vues.contains(cle))
            continue;
        vues.insert(cle);
        const qsizetype trouvee = premieres.value(cle, -1);
        if (trouvee < 0) {
            ajout.append(autre, TLigneScore::taille);
            ++fusion.ajoutees;
            continue;
        }
        char* octets = contenu.data() + TFicheEleve::taille + trouvee * TLigneScore::taille;
        const quint32 somme = quint32(lire16(octets + positionNbEssais)) + ligne.NbEssais;
        ecrire16(octets + positionNbEssais,
                 quint16(std::min<quint32>(somme, std::numeric_limits<quint16>::max())));
        if (autreEstPlusRecent(cle, datesGarde, datesFusionne))
            ecrire16(octets + positionResultat, ligne.Resultat);
        ++fusion.combinees;
    }
    // A final fragment of a line is written over by a new line, as the store appends.
    contenu += ajout.isEmpty() ? garde.mid(contenu.size()) : ajout;
    fusion.contenu = contenu;
    fusion.lignes = lignesGarde + fusion.ajoutees;
    return fusion;
}

TFusionJournaux FusionnerJournaux(const QByteArray& garde, const QByteArray& fusionne)
{
    TFusionJournaux fusion;
    QList<TLigneDatee> lignes = lignesDatees(garde);
    // A line the kept journal already holds, byte for byte, is the same run: a merge done again
    // after one stopped half-way (a full disk) joins nothing twice.
    QSet<QByteArray> dejaLa;
    for (const TLigneDatee& ligne : std::as_const(lignes))
        dejaLa.insert(ligne.texte);
    const qsizetype avant = lignes.size();
    for (const TLigneDatee& autre : lignesDatees(fusionne))
        if (!dejaLa.contains(autre.texte))
            lignes += autre;
    fusion.ajoutees = int(lignes.size() - avant);
    if (lignes.isEmpty())
        return fusion;
    std::stable_sort(lignes.begin(), lignes.end(), [](const TLigneDatee& a, const TLigneDatee& b) {
        return a.instant < b.instant;
    });
    fusion.contenu = QByteArray(EnTeteJournal) + finDeLigne;
    for (const TLigneDatee& ligne : lignes)
        fusion.contenu += ligne.texte + finDeLigne;
    return fusion;
}

TApercuFusion ApercevoirFusion(const QString& dossier, const QString& garde,
                               const QString& fusionne)
{
    return preparer(dossier, garde, fusionne, false);
}

TApercuFusion FusionnerEleves(const QString& dossier, const QString& garde, const QString& fusionne)
{
    return preparer(dossier, garde, fusionne, true);
}

namespace {
// What a merge changes, counted: "0 ligne de score combinée, 1 ligne ajoutée, …".
QString TexteNombresFusion(const TApercuFusion& apercu)
{
    return QStringLiteral("%1, %2, %3")
        .arg(pluriel(apercu.scores.combinees, QStringLiteral("%1 ligne de score combinée"),
                     QStringLiteral("%1 lignes de score combinées")),
             pluriel(apercu.scores.ajoutees, QStringLiteral("%1 ligne ajoutée"),
                     QStringLiteral("%1 lignes ajoutées")),
             pluriel(apercu.journaux.ajoutees, QStringLiteral("%1 ligne de journal ajoutée"),
                     QStringLiteral("%1 lignes de journal ajoutées")));
}
} // namespace

QString TexteConfirmationFusion(const QString& garde, const QString& fusionne,
                                const TApercuFusion& apercu)
{
    return QStringLiteral("Les résultats de l'élève\n« %1 »\niront dans la fiche de\n« %2 » :\n"
                          "%3.\nLes fichiers de %4 seront rangés dans les archives du "
                          "dossier. Fusionner les deux élèves ?")
        .arg(texteEleve(CodeCoupe(fusionne), apercu.fusionne),
             texteEleve(CodeCoupe(garde), apercu.garde), TexteNombresFusion(apercu),
             CodeCoupe(fusionne));
}

QString TexteFusionFaite(const QString& garde, const QString& fusionne, const TApercuFusion& apercu)
{
    return QStringLiteral("L'élève au code « %1 » est fusionné dans « %2 » : %3. %4")
        .arg(CodeCoupe(fusionne), CodeCoupe(garde), TexteNombresFusion(apercu), apercu.archive);
}
