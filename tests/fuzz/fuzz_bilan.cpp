// SPDX-License-Identifier: GPL-3.0-or-later
// The class overview's reading of a pupil's files, whatever their bytes: it never throws; a score
// file gives a pupil exactly when it holds a readable identity, and is named with a reason
// otherwise; every whole, readable line is kept and each Cartilo theme shows its first line; the
// journal's best results stay within 0..100; the pupil's CSV row has as many fields as the header.
#include "Propriete.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <bilan/model/ExportCsv.h>
#include <bilan/model/LecteurClasse.h>

namespace {
constexpr int TailleMaxEntree = 4096;
constexpr int CapaciteTheme = 8;
constexpr int PositionProgramme = 9;
const int LongueursIdentite[][2] = {{0, 20}, {21, 20}, {42, 10}};

bool identiteLisible(const QByteArray& octets)
{
    if (octets.size() < TFicheEleve::taille)
        return false;
    for (const auto& [position, capacite] : LongueursIdentite)
        if (quint8(octets[position]) > capacite)
            return false;
    return true;
}

qsizetype lignesLisibles(const QByteArray& octets)
{
    qsizetype lisibles = 0;
    for (qsizetype debut = TFicheEleve::taille; debut + TLigneScore::taille <= octets.size();
         debut += TLigneScore::taille)
        lisibles += quint8(octets[debut]) <= CapaciteTheme &&
                    quint8(octets[debut + PositionProgramme]) <= CapaciteTheme;
    return lisibles;
}

// The fields of each record of a CSV text: «;» and CRLF outside double quotes.
QList<int> champsParEnregistrement(const QString& texte)
{
    QList<int> champs;
    int courant = 1;
    bool entreGuillemets = false;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        if (c == QLatin1Char('"'))
            entreGuillemets = !entreGuillemets;
        else if (!entreGuillemets && c == QLatin1Char(';'))
            ++courant;
        else if (!entreGuillemets && c == QLatin1Char('\r') && texte.mid(i, 2) == "\r\n") {
            champs << courant;
            courant = 1;
            ++i;
        }
    }
    EXIGER(!entreGuillemets);
    return champs;
}

void verifierEleve(const TEleve& eleve, const QByteArray& scores)
{
    EXIGER(eleve.lignes.size() == lignesLisibles(scores));
    for (int theme = 0; theme < NombreThemesCartilo; ++theme) {
        const TCelluleTheme& cellule = eleve.themes[theme];
        EXIGER(cellule.meilleur <= 100);
        if (!cellule.aLigne)
            continue;
        const auto premiere =
            std::find_if(eleve.lignes.begin(), eleve.lignes.end(), [theme](const TLigneScore& l) {
                return IndexThemeCartilo(l.Theme.Octets(), l.Programme.Octets()) == theme;
            });
        EXIGER(premiere != eleve.lignes.end());
        EXIGER(premiere->Resultat == cellule.dernier && premiere->NbEssais == cellule.nbEssais);
    }
    const QByteArray csv = EcrireCsv({&eleve});
    const QList<int> champs = champsParEnregistrement(QString::fromUtf8(csv));
    EXIGER(champs.size() == 2 && champs[0] == champs[1]);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    static QTemporaryDir dossier;
    EXIGER(dossier.isValid());
    TEntree entree(donnees, taille);
    const QByteArray scores = entree.morceau(TailleMaxEntree);
    const QByteArray journal = entree.reste();
    ecrire(dossier.filePath(QStringLiteral("DUPONT.sco")), scores);
    ecrire(dossier.filePath(QStringLiteral("DUPONT.jnl")), journal);

    TLecteurClasse lecteur(dossier.path());
    const TChangements changements = lecteur.actualiser();
    EXIGER(lecteur.dossierLisible());
    EXIGER(changements.eleves.size() == (identiteLisible(scores) ? 1 : 0));
    bool scoresNommes = false;
    for (const TFichierIllisible& illisible : lecteur.illisibles()) {
        EXIGER(!illisible.raison.isEmpty());
        scoresNommes |= illisible.fichier == QLatin1String("DUPONT.sco");
    }
    if (changements.eleves.isEmpty()) {
        EXIGER(scoresNommes);
        return 0;
    }
    verifierEleve(changements.eleves.first(), scores);
    return 0;
}
