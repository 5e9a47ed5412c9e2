// SPDX-License-Identifier: GPL-3.0-or-later
// The class settings file, read by every pupil's Cartilo from the shared scores folder: any
// content reads from disk as its bytes say (too large: ignored), a file that is read gives only
// values in their ranges, and settings written over any content that a writer keeps read back
// exactly as written.
#include "Propriete.h"

#include <QDir>
#include <QTemporaryDir>
#include <scores/store/ReglagesClasse.h>

namespace {
// The three options drawn from one byte: each set or not, coaching, mode, level 1 to 4.
TValeursCartilo valeursDe(quint8 octet)
{
    constexpr int niveaux = 4;
    TValeursCartilo valeurs;
    valeurs.coaching = (octet & 1) != 0;
    valeurs.lecture = (octet & 2) != 0;
    valeurs.niveau = 1 + (octet >> 2) % niveaux;
    return valeurs;
}

bool memeLecture(const TLectureReglagesClasse& a, const TLectureReglagesClasse& b)
{
    return a.etat == b.etat && a.valeurs == b.valeurs && a.raison == b.raison;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    static const QTemporaryDir dossier;
    TEntree entree(donnees, taille);
    const TValeursCartilo voulues = valeursDe(entree.octet());
    const QByteArray contenu = entree.reste();

    const TLectureReglagesClasse analyse = AnalyserReglagesClasse(contenu);
    EXIGER(analyse.etat != TEtatReglagesClasse::Absent);
    if (analyse.etat == TEtatReglagesClasse::Lu) {
        EXIGER(analyse.raison.isEmpty());
        EXIGER(!analyse.valeurs.niveau ||
               (*analyse.valeurs.niveau >= 1 && *analyse.valeurs.niveau <= 4));
    } else {
        EXIGER(!analyse.raison.isEmpty() && analyse.valeurs == TValeursCartilo());
        // A reason never breaks a line of a report or reaches a terminal raw.
        EXIGER(!analyse.raison.contains(QLatin1Char('\n')) &&
               !analyse.raison.contains(QChar(0x1b)));
    }

    ecrire(CheminReglagesClasse(dossier.path()), contenu);
    const TLectureReglagesClasse lue = LireReglagesClasse(dossier.path());
    if (contenu.size() <= TailleMaxReglagesClasse)
        EXIGER(memeLecture(lue, analyse));
    else
        EXIGER(lue.etat == TEtatReglagesClasse::Ignore);

    const QByteArray ecrit = ContenuReglagesClasse(contenu, voulues);
    const TLectureReglagesClasse relue = AnalyserReglagesClasse(ecrit);
    EXIGER(relue.etat == TEtatReglagesClasse::Lu);
    EXIGER(relue.valeurs == voulues);
    // Written again with the same values, nothing changes.
    EXIGER(ContenuReglagesClasse(ecrit, voulues) == ecrit);
    return 0;
}
