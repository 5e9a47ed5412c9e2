// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImportClasse.h"

#include "FormatBilan.h"
#include "IdentiteEleve.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <scores/store/ArchivesEleves.h>
#include <scores/store/Enregistrements.h>
#include <scores/store/ErreurFichier.h>
#include <scores/store/FichierScores.h>
#include <sys/stat.h>

namespace {
// Plans the creation of score files for a class list, carries the plan out and describes both
// steps as text. LireContenuDossier gathers the pupils and taken codes of a folder, and the
// TPlanImport constructor checks each list line against them, marking it as new or already there
// and giving new pupils a code. Those codes can still be changed through changerCode, until
// AppliquerImport hands the new lines to the store. The plan relies on the folder as it was read,
// so a code taken since then comes back as a failure of its line and not as an overwrite.
const QString codeParDefaut = QStringLiteral("ELEVE");

// The entries that make a code taken: its score file and its journal, of any kind.
const QStringList extensionsDuCode = {QStringLiteral("sco"), QStringLiteral("jnl")};

// The ranges are spelled out because QChar's own letter test also accepts accented and non-Latin
// letters, which a code must not hold.
bool estLettreOuChiffreAscii(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// Leaves the action at its default, Illisible, and the code empty: the caller sets both. The
// list's texts are kept beside the cut ones so that coupe() can compare them.
TLigneImport ligneDe(const TEleveListe& eleve)
{
    TLigneImport ligne;
    ligne.ligne = eleve.ligne;
    ligne.nom = eleve.nom;
    ligne.prenom = eleve.prenom;
    ligne.classe = eleve.classe;
    const TIdentiteEleve fiche = CommeDansLaFiche({eleve.nom, eleve.prenom, eleve.classe});
    ligne.nomFiche = fiche.nom;
    ligne.prenomFiche = fiche.prenom;
    ligne.classeFiche = fiche.classe;
    return ligne;
}

// Quotes a field only when it holds a separator or a quote. Inner quotes are doubled before the
// outer ones are added, so a"b becomes "a""b".
QString champCsv(const QString& texte)
{
    if (!texte.contains(QLatin1Char(';')) && !texte.contains(QLatin1Char('"')))
        return texte;
    QString double_ = texte;
    double_.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + double_ + QLatin1Char('"');
}

QString nomAction(TActionImport action)
{
    switch (action) {
    case TActionImport::Nouveau:
        return QStringLiteral("nouveau");
    case TActionImport::DejaLa:
        return QStringLiteral("deja-la");
    case TActionImport::Illisible:
        break;
    }
    return QStringLiteral("illisible");
}
} // namespace

namespace {
// The ligatures and letters of names that no accent removal turns into ASCII.
QString enAscii(const QString& texte)
{
    // One letter may become two, so a text can grow here; RacineCode therefore applies its length
    // limit after this conversion.
    static const QList<std::pair<QChar, QString>> lettres = {
        {QChar(0x0153), QStringLiteral("oe")}, {QChar(0x00E6), QStringLiteral("ae")},
        {QChar(0x00DF), QStringLiteral("ss")}, {QChar(0x00F8), QStringLiteral("o")},
        {QChar(0x0111), QStringLiteral("d")},  {QChar(0x0142), QStringLiteral("l")}};
    QString sortie = SansAccents(texte);
    for (const auto& [lettre, ascii] : lettres)
        sortie.replace(lettre, ascii);
    return sortie;
}
} // namespace

QString RacineCode(const QString& prenom, const QString& nom)
{
    // The surname serves only when the first name leaves no usable character, and the default code
    // only when neither does. Hyphens and spaces are dropped before counting, so "Jean-Baptiste"
    // gives JEANBAPT.
    for (const QString& texte : {prenom, nom}) {
        QString racine;
        for (const QChar c : enAscii(texte))
            if (estLettreOuChiffreAscii(c) && racine.size() < longueurMaxCodeEleve)
                racine += c.toUpper();
        if (!racine.isEmpty())
            return racine;
    }
    return codeParDefaut;
}

TContenuDossier LireContenuDossier(const QString& dossier)
{
    TContenuDossier contenu;
    // Hidden and system entries are asked for too, so that even a dangling link bearing a code's
    // file name makes that code taken.
    const QStringList entrees = QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden |
                                                        QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entree : entrees) {
        // Cutting at the first dot means "anna.SCO" takes ANNA, while "anna.old.sco" has the
        // extension "old.sco" and takes nothing. A name that starts with a dot has no code and is
        // passed over.
        const qsizetype point = entree.indexOf(QLatin1Char('.'));
        if (point > 0 && extensionsDuCode.contains(entree.mid(point + 1).toLower()))
            contenu.codesPris.insert(entree.left(point).toUpper());
    }
    // An archived pupil keeps the code, so that the pupil can be brought back.
    contenu.codesPris.unite(CodesArchives(dossier));
    for (const QString& code : ListerCodes(dossier)) {
        TFicheEleve fiche;
        try {
            LireFiche(dossier, code, fiche);
        } catch (const ErreurFichier&) {
            // Its code stays taken; the overview names the damaged file.
            continue;
        }
        const TIdentiteEleve identite = IdentiteDe(fiche);
        contenu.eleves << TEleveDossier{code, identite.nom, identite.prenom, identite.classe};
    }
    return contenu;
}

TPlanImport::TPlanImport(const TListeClasse& liste, const TContenuDossier& dossier)
    : m_format(liste.format), m_codesDossier(dossier.codesPris)
{
    // Maps a pupil's names to a code, first from the folder and then from the new lines as they
    // are planned. Should two pupils of the folder share a key, the later one's code is kept.
    QHash<QString, QString> codeParNoms;
    for (const TEleveDossier& eleve : dossier.eleves)
        codeParNoms.insert(CleNoms(eleve.nom, eleve.prenom, eleve.classe), eleve.code);
    QHash<QString, QString> codeParIne;
    for (const TEleveListe& eleve : liste.eleves) {
        TLigneImport ligne = ligneDe(eleve);
        const QString cle = CleNoms(ligne.nomFiche, ligne.prenomFiche, ligne.classeFiche);
        // A known identifier wins over the names, so two lines with one identifier are the same
        // pupil even if spelled differently. When neither is known, the look-up yields an empty
        // string, which marks the pupil as new.
        const QString dejaVu = !eleve.ine.isEmpty() && codeParIne.contains(eleve.ine)
                                   ? codeParIne.value(eleve.ine)
                                   : codeParNoms.value(cle);
        if (!dejaVu.isEmpty()) {
            ligne.action = TActionImport::DejaLa;
            ligne.code = dejaVu;
        } else {
            ligne.action = TActionImport::Nouveau;
            ligne.code = proposerCode(ligne);
            // Reserves the code for the rest of the loop, because proposerCode looks only in this
            // set: two new pupils named Anna get ANNA and then ANNA2.
            m_codesDossier.insert(ligne.code);
            codeParNoms.insert(cle, ligne.code);
        }
        // Recorded for pupils already there as well, so that a later line with this identifier
        // finds them under other names.
        if (!eleve.ine.isEmpty())
            codeParIne.insert(eleve.ine, ligne.code);
        m_lignes << ligne;
    }
    // Only the folder's codes stay here; the plan's own are its lines'.
    m_codesDossier = dossier.codesPris;
    for (const TLigneIllisible& illisible : liste.illisibles) {
        TLigneImport ligne;
        ligne.ligne = illisible.ligne;
        ligne.raison = illisible.raison;
        m_lignes << ligne;
    }
    // Unreadable lines were appended last; sorting puts them back at their place in the list.
    std::stable_sort(
        m_lignes.begin(), m_lignes.end(),
        [](const TLigneImport& a, const TLigneImport& b) { return a.ligne < b.ligne; });
}

QString TPlanImport::proposerCode(const TLigneImport& ligne) const
{
    QString racine = RacineCode(ligne.prenom, ligne.nom);
    if (!m_codesDossier.contains(racine))
        return racine;
    for (int numero = 2;; ++numero) {
        const QString suffixe = QString::number(numero);
        // The root is shortened to make room for the number, keeping the code within 8 characters:
        // JEANBAPT becomes JEANBAP2, and from 10 on JEANBA10.
        QString code = racine.left(longueurMaxCodeEleve - suffixe.size()) + suffixe;
        if (!m_codesDossier.contains(code))
            return code;
    }
}

int TPlanImport::nombre(TActionImport action) const
{
    return int(std::count_if(m_lignes.begin(), m_lignes.end(),
                             [action](const TLigneImport& l) { return l.action == action; }));
}

// Compares with the folder's codes and with the current codes of the other new lines, so a code
// that a line has given up is free again. Skipping saufIndex lets a pupil be given the code it
// already has.
bool TPlanImport::codeLibre(const QString& code, int saufIndex) const
{
    const QString majuscules = code.toUpper();
    if (m_codesDossier.contains(majuscules))
        return false;
    for (int i = 0; i < m_lignes.size(); ++i)
        if (i != saufIndex && m_lignes[i].action == TActionImport::Nouveau &&
            m_lignes[i].code.toUpper() == majuscules)
            return false;
    return true;
}

QString TPlanImport::refusCode(int index, const QString& code) const
{
    // The bounds are tested first, since the last condition reads the line at that index.
    if (index < 0 || index >= m_lignes.size() || m_lignes[index].action != TActionImport::Nouveau)
        return QStringLiteral("Seul un nouvel élève reçoit un code.");
    // The test for an empty code is needed because all_of is true of an empty range.
    if (code.isEmpty() || code.size() > longueurMaxCodeEleve ||
        !std::all_of(code.begin(), code.end(), estLettreOuChiffreAscii))
        return QStringLiteral("Un code a de 1 à 8 lettres (sans accent) ou chiffres.");
    if (!codeLibre(code, index))
        return QStringLiteral("Le code « %1 » est déjà pris.").arg(code.toUpper());
    return {};
}

// A refused code leaves the plan untouched.
bool TPlanImport::changerCode(int index, const QString& code)
{
    if (!refusCode(index, code).isEmpty())
        return false;
    m_lignes[index].code = code.toUpper();
    return true;
}

namespace {
// Other accounts may create in the folder but not list it: each pupil's file must be the pupil's
// own, which a file created by this account would never be.
bool estDossierDeDepot(const QString& dossier)
{
    // Mode 0733 counts as a drop folder; 0777, which others can list, and 0755, where they cannot
    // write, do not. If stat fails the answer is no and the import goes on.
    struct stat etat = {};
    return ::stat(QFile::encodeName(dossier).constData(), &etat) == 0 &&
           (etat.st_mode & S_IWOTH) != 0 && (etat.st_mode & S_IROTH) == 0;
}

TResultatImport refusDuDepot(const TPlanImport& plan)
{
    TResultatImport resultat;
    // Each line is copied, so the reason is written in the result and the plan stays as it was.
    for (TLigneImport ligne : plan.lignes()) {
        if (ligne.action != TActionImport::Nouveau)
            continue;
        ligne.raison = QStringLiteral("dans un dossier de dépôt, chaque élève crée sa fiche depuis "
                                      "son propre compte (une fiche créée ici appartiendrait à ce "
                                      "compte et l'élève ne pourrait pas y écrire)");
        resultat.echecs << ligne;
    }
    return resultat;
}
} // namespace

TResultatImport AppliquerImport(const QString& dossier, const TPlanImport& plan)
{
    if (estDossierDeDepot(dossier))
        return refusDuDepot(plan);
    QList<TFicheACreer> fiches;
    // Points into the plan's own list, which stays alive and unchanged during the call. Entry i
    // here belongs to entry i of fiches.
    QList<const TLigneImport*> lignes;
    for (const TLigneImport& ligne : plan.lignes()) {
        if (ligne.action != TActionImport::Nouveau)
            continue;
        TFicheACreer aCreer;
        aCreer.code = ligne.code;
        aCreer.fiche = FicheDe({ligne.nomFiche, ligne.prenomFiche, ligne.classeFiche});
        fiches << aCreer;
        lignes << &ligne;
    }
    const QList<TCreationFiche> resultats = CreerFichesNeuves(dossier, fiches);
    TResultatImport resultat;
    // Results are matched to lines by position, so the store must answer in the order of the files
    // it was given.
    for (qsizetype i = 0; i < resultats.size(); ++i) {
        TLigneImport echec = *lignes[i];
        switch (resultats[i]) {
        case TCreationFiche::Creee:
            ++resultat.creees;
            // Moves on to the next result, whereas the break of the other cases leaves only the
            // switch and reaches the line that records the failure.
            continue;
        case TCreationFiche::Existe:
            echec.raison = QStringLiteral("le code « %1 » a été pris entre-temps").arg(echec.code);
            break;
        case TCreationFiche::Refusee:
            echec.raison = QStringLiteral("le dossier refuse un nouveau fichier");
            break;
        }
        resultat.echecs << echec;
    }
    return resultat;
}

QString TexteResultatImport(const TResultatImport& resultat)
{
    QString texte = resultat.creees == 0 ? QStringLiteral("Aucune fiche n'a été créée.")
                    : resultat.creees == 1
                        ? QStringLiteral("Une fiche a été créée.")
                        : QStringLiteral("%1 fiches ont été créées.").arg(resultat.creees);
    // The three texts are filled in by a single arg call, so a "%1" inside a name is not taken for
    // a placeholder.
    for (const TLigneImport& echec : resultat.echecs)
        texte += QStringLiteral("\nLigne %1 (%2 %3) : %4.")
                     .arg(echec.ligne)
                     .arg(echec.prenom, echec.nom, echec.raison);
    return texte;
}

QStringList LignesApercu(const TPlanImport& plan)
{
    QStringList sortie{QStringLiteral("ligne;action;nom;prenom;classe;code;remarque")};
    for (const TLigneImport& ligne : plan.lignes()) {
        QString remarque = ligne.raison;
        // An unreadable line keeps its reason as the remark; for the others the remark shows the
        // texts as cut.
        if (ligne.action != TActionImport::Illisible && ligne.coupe())
            remarque = QStringLiteral("coupé dans la fiche : %1 / %2 / %3")
                           .arg(ligne.nomFiche, ligne.prenomFiche, ligne.classeFiche);
        // The order must follow the header line above.
        const QStringList champs = {QString::number(ligne.ligne),
                                    nomAction(ligne.action),
                                    ligne.nom,
                                    ligne.prenom,
                                    ligne.classe,
                                    ligne.code,
                                    remarque};
        QStringList echappes;
        for (const QString& champ : champs)
            echappes << champCsv(champ);
        sortie << echappes.join(QLatin1Char(';'));
    }
    return sortie;
}
