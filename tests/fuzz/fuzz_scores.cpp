// SPDX-License-Identifier: GPL-3.0-or-later
// The score files: the whole-file reader gives every whole line, names exactly the lines and the
// identity whose length bytes are above their room and the final fragment, and agrees with the
// scores view's reading. Over any existing content, a line written lands on the 22-byte grid and
// is found again with its counts; no other byte changes and the file never shrinks. A damaged file
// (shorter than an identity) is reported and left as it was. A new file holds the identity given
// and reads it back.
#include "Propriete.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <limits>
#include <scores/store/Enregistrements.h>
#include <scores/store/ErreurFichier.h>
#include <scores/store/FichierScores.h>

namespace {
// Names the file that takes the fuzzed bytes as its content; nouveauCode names the one that is
// built from nothing for each input.
const QString code = QStringLiteral("FUZZ");
const QString nouveauCode = QStringLiteral("NEUF");

// Where the first line of the pair lies in the content, or -1.
qsizetype positionDeLaPaire(const QByteArray& contenu, const TLigneScore& ligne)
{
    // The bound asks for a whole line, so a final fragment is never compared: with 50 bytes after
    // the identity, the lines at 0 and 22 are looked at and the last 6 bytes are not.
    for (qsizetype position = TFicheEleve::taille; position + TLigneScore::taille <= contenu.size();
         position += TLigneScore::taille)
        if (TLigneScore::DepuisOctets(contenu.mid(position, TLigneScore::taille)).MemePaire(ligne))
            return position;
    return -1;
}

// A record whose length bytes are within their capacities is read and written byte for byte.
template <typename Enregistrement>
void verifierAllerRetour(const QByteArray& octets,
                         std::initializer_list<std::pair<int, int>> champs)
{
    for (const auto& [position, capacite] : champs)
        if (quint8(octets[position]) > capacite)
            return;
    EXIGER(Enregistrement::DepuisOctets(octets).VersOctets() == octets);
}

// Each pair is the offset of a length byte and the largest value it may hold: {9, 8} accepts 0 to
// 8 at offset 9.
bool longueursDansLeurPlace(const QByteArray& octets,
                            std::initializer_list<std::pair<int, int>> champs)
{
    for (const auto& [position, capacite] : champs)
        if (quint8(octets[position]) > capacite)
            return false;
    return true;
}

// Works out from the raw bytes what LireScores should report, then compares. It has to run before
// anything is written, while the file still holds the fuzzed content.
void lireEnEntier(const QString& dossier, const QString& chemin)
{
    const QByteArray contenu = lire(chemin);
    const TLectureScores lecture = LireScores(chemin);
    if (contenu.size() < TFicheEleve::taille) {
        EXIGER(lecture.etat == TLectureScores::TEtat::Illisible && !lecture.raison.isEmpty());
        EXIGER(lecture.lignes.isEmpty());
        return;
    }
    EXIGER(lecture.etat == TLectureScores::TEtat::Lue && !lecture.coupees);
    // Each text takes its length byte plus its capacity, which places the next one: 0 + 1 + 20 =
    // 21, then 21 + 1 + 20 = 42.
    EXIGER(lecture.identiteAbimee ==
           !longueursDansLeurPlace(contenu, {{0, 20}, {21, 20}, {42, 10}}));
    // Both sides are written out again rather than compared with the raw bytes, because an
    // identity with a length above its room need not give the same bytes back.
    EXIGER(lecture.fiche.VersOctets() == TFicheEleve::DepuisOctets(contenu).VersOctets());
    // 50 bytes after the identity make 2 lines and a fragment of 6.
    const qsizetype lignes = (contenu.size() - TFicheEleve::taille) / TLigneScore::taille;
    EXIGER(lecture.lignes.size() == lignes);
    EXIGER(lecture.fragment == (contenu.size() - TFicheEleve::taille) % TLigneScore::taille);
    QList<qsizetype> abimees;
    for (qsizetype k = 0; k < lignes; ++k) {
        const QByteArray octets =
            contenu.mid(TFicheEleve::taille + k * TLigneScore::taille, TLigneScore::taille);
        if (!longueursDansLeurPlace(octets, {{0, 8}, {9, 8}}))
            abimees << k;
        EXIGER(lecture.lignes[k].VersOctets() == TLigneScore::DepuisOctets(octets).VersOctets());
    }
    // The indices were gathered in file order, so the reader has to name the damaged lines in that
    // order too.
    EXIGER(lecture.abimees == abimees);
    // One remark covers all the damaged lines together and another the fragment: three damaged
    // lines and a fragment make 2.
    EXIGER(lecture.Remarques().size() == int(!abimees.isEmpty()) + int(lecture.fragment != 0));
    const std::optional<TLignesLues> lues = LireLignes(dossier, code);
    EXIGER(lues && lues->lignes.size() == lignes);
}

// Predicts from the old content where the line must land, writes it, then checks the bytes and
// both ways of reading them back.
void ecrireUneLigne(const QString& dossier, const QString& chemin, const TLigneScore& ligne)
{
    const QByteArray avant = lire(chemin);
    if (avant.size() < TFicheEleve::taille) {
        bool signale = false;
        try {
            EcrireLigne(dossier, code, ligne);
        } catch (const ErreurFichier&) {
            // Only ErreurFichier counts as the report; another exception leaves the function and
            // stops the run.
            signale = true;
        }
        EXIGER(signale);
        EXIGER(lire(chemin) == avant);
        return;
    }
    const qsizetype paire = positionDeLaPaire(avant, ligne);
    const qsizetype lignesEntieres = (avant.size() - TFicheEleve::taille) / TLigneScore::taille;
    // A known pair is replaced where it stands. A new one goes after the last whole line, over the
    // fragment if there is one: with 50 bytes after the identity it lands at 44, and the file
    // grows by 16 bytes to hold 66.
    const qsizetype attendue =
        paire >= 0 ? paire : TFicheEleve::taille + lignesEntieres * TLigneScore::taille;

    EcrireLigne(dossier, code, ligne);
    const QByteArray apres = lire(chemin);
    EXIGER(apres.size() >= avant.size());
    EXIGER(apres.size() == qMax(avant.size(), attendue + TLigneScore::taille));
    EXIGER((attendue - TFicheEleve::taille) % TLigneScore::taille == 0);
    EXIGER(apres.mid(attendue, TLigneScore::taille) == ligne.VersOctets());
    EXIGER(apres.left(attendue) == avant.left(attendue));
    // When the line ends the file, both sides are empty, since mid() past the end gives an empty
    // array.
    EXIGER(apres.mid(attendue + TLigneScore::taille) == avant.mid(attendue + TLigneScore::taille));

    TLigneScore trouvee = ligne;
    // Cleared so that the counts checked below have to come from the file, not from the copy.
    trouvee.NbEssais = 0;
    trouvee.Resultat = 0;
    TFicheEleve fiche;
    ChercherLigne(dossier, code, trouvee, fiche);
    EXIGER(trouvee.NbEssais == ligne.NbEssais && trouvee.Resultat == ligne.Resultat);
    EXIGER(fiche.VersOctets() == TFicheEleve::DepuisOctets(apres).VersOctets());

    const std::optional<TLignesLues> lues = LireLignes(dossier, code);
    EXIGER(lues && !lues->coupees);
    const QList<TLigneScore>* lignes = &lues->lignes;
    EXIGER(lignes->size() == (apres.size() - TFicheEleve::taille) / TLigneScore::taille);
    const TLigneScore& lue = lignes->at((attendue - TFicheEleve::taille) / TLigneScore::taille);
    EXIGER(lue.MemePaire(ligne) && lue.NbEssais == ligne.NbEssais);
    // Goes over the lines that came from the fuzzed content as well as the one just written.
    for (qsizetype i = 0; i < lignes->size(); ++i)
        verifierAllerRetour<TLigneScore>(
            apres.mid(TFicheEleve::taille + i * TLigneScore::taille, TLigneScore::taille),
            {{0, 8}, {9, 8}});
    verifierAllerRetour<TFicheEleve>(apres.left(TFicheEleve::taille),
                                     {{0, 20}, {21, 20}, {42, 10}});
}

// One more recording of the pair: the count goes up by one (and stops at its largest value),
// the note replaces the result, and only that line changes.
void enregistrerUneNote(const QString& dossier, const QString& chemin, const TLigneScore& ligne,
                        quint16 note)
{
    // The pair must already be in the file with the counts of ligne, as ecrireUneLigne leaves it:
    // the expected count and the unchanged size both rest on that.
    const QByteArray avant = lire(chemin);
    // A copy, because EnregistrerNote updates the line it is given and ligne is still needed for
    // the old count.
    TLigneScore enregistree = ligne;
    TFicheEleve fiche;
    EXIGER(EnregistrerNote(dossier, code, enregistree, note, fiche));
    // 7 becomes 8, but 65535 stays: adding one and narrowing to 16 bits would give 0.
    const quint16 attendus = ligne.NbEssais == std::numeric_limits<quint16>::max()
                                 ? ligne.NbEssais
                                 : quint16(ligne.NbEssais + 1);
    EXIGER(enregistree.NbEssais == attendus && enregistree.Resultat == note);
    const QByteArray apres = lire(chemin);
    EXIGER(apres.size() == avant.size());
    const qsizetype position = positionDeLaPaire(apres, ligne);
    EXIGER(position == positionDeLaPaire(avant, ligne));
    EXIGER(apres.left(position) == avant.left(position));
    EXIGER(apres.mid(position + TLigneScore::taille) == avant.mid(position + TLigneScore::taille));
    TLigneScore relue = ligne;
    ChercherLigne(dossier, code, relue, fiche);
    EXIGER(relue.NbEssais == attendus && relue.Resultat == note);
}

void creerUneFiche(const QString& dossier, const TFicheEleve& fiche, const TLigneScore& ligne)
{
    const QString chemin = QDir(dossier).filePath(nouveauCode + QStringLiteral(".sco"));
    // The folder outlives each input, so the file of the previous one has to go before a creation
    // can be tested.
    QFile::remove(chemin);
    EXIGER(CreerFiche(dossier, nouveauCode, fiche));
    EXIGER(lire(chemin) == fiche.VersOctets());
    TFicheEleve lue;
    LireFiche(dossier, nouveauCode, lue);
    EXIGER(lue.Nom == fiche.Nom && lue.Prenom == fiche.Prenom && lue.Classe == fiche.Classe);
    EcrireLigne(dossier, nouveauCode, ligne);
    // The first line follows the identity directly, with nothing between them.
    EXIGER(lire(chemin) == fiche.VersOctets() + ligne.VersOctets());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    // Made once for the whole process and shared by all inputs, so each input has to set up both
    // files again.
    static const QTemporaryDir dossier;
    static const QString chemin = QDir(dossier.path()).filePath(code + QStringLiteral(".sco"));

    TEntree entree(donnees, taille);
    TLigneScore ligne;
    // The capacity comes from the field's own type, so the piece asked for follows the field if
    // its size changes.
    ligne.Theme = entree.morceau(decltype(ligne.Theme)::capacite);
    ligne.Programme = entree.morceau(decltype(ligne.Programme)::capacite);
    ligne.NbEssais = entree.mot();
    ligne.Resultat = entree.mot();
    const quint16 note = entree.mot();
    TFicheEleve fiche;
    fiche.Nom = entree.morceau(decltype(fiche.Nom)::capacite);
    fiche.Prenom = entree.morceau(decltype(fiche.Prenom)::capacite);
    fiche.Classe = entree.morceau(decltype(fiche.Classe)::capacite);
    // Whatever input the fields above left over becomes the raw content of the file, identity
    // included.
    ecrire(chemin, entree.reste());

    lireEnEntier(dossier.path(), chemin);
    ecrireUneLigne(dossier.path(), chemin, ligne);
    // A file shorter than an identity refused the line, so there is no pair in it to record a note
    // for.
    if (lire(chemin).size() >= TFicheEleve::taille)
        enregistrerUneNote(dossier.path(), chemin, ligne, note);
    creerUneFiche(dossier.path(), fiche, ligne);
    // FUZZ and NEUF, even when the content of FUZZ is too short to be read; a leftover file listed
    // as a code would make the count wrong.
    EXIGER(ListerCodes(dossier.path()).size() == 2);
    return 0;
}
