// SPDX-License-Identifier: GPL-3.0-or-later
#include "LigneCommande.h"

#include "CartesEleves.h"
#include "ExportCsv.h"
#include "ImportClasse.h"
#include "LecteurClasse.h"
#include "ModeleClasse.h"
#include "Periode.h"

#include <QDir>
#include <optional>
#include <scores/store/CheminAffichable.h>
#include <scores/store/CodesEleves.h>
#include <scores/store/DossierScores.h>
#include <scores/store/ErreurFichier.h>

namespace {
// Turns the program's arguments into a TLigneCommande, and carries out the tasks that need no
// window: the CSV table, the import of a class list and the code cards. AnalyserLigneCommande goes
// through the arguments once, holding back an option until its value comes, then has the
// combinations checked by VerifierFiches and VerifierTaches, in that order. Errors travel as
// French text, an empty string meaning that all went well. The tasks print nothing themselves:
// they give back their output, messages and status in a TSortieCsv. The CSV and the cards both
// load the folder through ChargerClasse, with a reader and a model of the pupils.
const QString& NomProgramme = NomProgrammeBilan;

// The French messages of LireValeurFiches and the help text spell these two limits out as digits,
// so a change here has to be made there too.
constexpr int NiveauMax = 4;
constexpr int QuestionsMax = 12;

// The options of the worksheets that take a value, given as the next argument.
bool OptionAValeur(const QString& argument)
{
    // Each name listed here needs its own branch in LireValeurFiches, except `--classe`: the last
    // branch there takes whatever it does not recognise as a class name.
    static const QStringList options = {QStringLiteral("--fiches"), QStringLiteral("--niveau"),
                                        QStringLiteral("--mode"),   QStringLiteral("--questions"),
                                        QStringLiteral("--graine"), QStringLiteral("--eleves"),
                                        QStringLiteral("--classe"), QStringLiteral("--parents")};
    return options.contains(argument);
}

// Both limits are included. Text that is not a number, or that overflows an int, gives nothing,
// just like a number out of range: for 1 to 4, « 4 » gives 4, while « 5 » and « quatre » give
// nothing.
std::optional<int> EntierEntre(const QString& texte, int min, int max)
{
    bool ok = false;
    const int valeur = texte.toInt(&ok);
    if (!ok || valeur < min || valeur > max)
        return std::nullopt;
    return valeur;
}

// Reads the value of a worksheet option into `fiches`; gives the French reason when it is wrong.
QString LireValeurFiches(const QString& option, const QString& valeur, TOptionsFiches& fiches)
{
    // The value is stored only once it has passed its check, so a refused one leaves the field as
    // it was. An option given twice keeps its last value.
    if (option == QLatin1String("--fiches")) {
        fiches.fichier = valeur;
    } else if (option == QLatin1String("--parents")) {
        fiches.parents = valeur;
    } else if (option == QLatin1String("--niveau")) {
        const auto niveau = EntierEntre(valeur, 1, NiveauMax);
        if (!niveau)
            return QStringLiteral("le niveau va de 1 à 4 (« %1 »)").arg(valeur);
        fiches.niveau = *niveau;
    } else if (option == QLatin1String("--mode")) {
        if (valeur != QLatin1String("marquer") && valeur != QLatin1String("lire"))
            return QStringLiteral("le mode est « marquer » ou « lire » (« %1 »)").arg(valeur);
        fiches.lecture = valeur == QLatin1String("lire");
    } else if (option == QLatin1String("--questions")) {
        const auto questions = EntierEntre(valeur, 1, QuestionsMax);
        if (!questions)
            return QStringLiteral("de 1 à 12 questions par fiche (« %1 »)").arg(valeur);
        fiches.questions = *questions;
    } else if (option == QLatin1String("--graine")) {
        bool ok = false;
        // The conversion itself sets the limits: 4294967295 still fits in 32 bits, 4294967296
        // makes `ok` false.
        const uint graine = valeur.toUInt(&ok);
        if (!ok)
            return QStringLiteral("la graine est un nombre entier de 0 à 4294967295 (« %1 »)")
                .arg(valeur);
        fiches.graine = quint32(graine);
    } else if (option == QLatin1String("--eleves")) {
        // Empty parts are dropped, so « A1,,B2, » gives A1 and B2. A value made only of commas is
        // refused, because an empty list later means that no pupils were chosen by code.
        fiches.eleves = valeur.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (fiches.eleves.isEmpty())
            return QStringLiteral("« --eleves » attend des codes séparés par des virgules");
    } else {
        // Only `--classe` is left here. VerifierFiches asks whether a class was set, not whether
        // it has any text, so an empty class name still counts as a choice.
        fiches.classe = valeur;
    }
    return {};
}

// Looks for worksheet options that contradict each other or have no file to go with. `options` has
// to come from the caller, because a level or a number of questions in `fiches` does not show
// whether it was typed or is the default.
QString VerifierFiches(const TOptionsFiches& fiches, bool options)
{
    if (!fiches.fichier.isEmpty() && !fiches.parents.isEmpty())
        return QStringLiteral("« --fiches » ou « --parents », pas les deux");
    const bool pourLesEleves = !fiches.eleves.isEmpty() || fiches.classe;
    // The parents' pages take a choice of pupils: `--parents p.pdf --classe CP` passes, while
    // `--parents p.pdf --graine 7` is refused, as an option was given and no pupil was chosen.
    if (!fiches.parents.isEmpty())
        return options && !pourLesEleves
                   ? QStringLiteral("« --parents » ne va qu'avec « --eleves » ou « --classe »")
                   : QString();
    // With no file at all, the line is about some other task, or none. That is fine until a
    // worksheet option such as `--graine 7` turns up with nothing to apply to.
    if (fiches.fichier.isEmpty())
        return options ? QStringLiteral("les options des fiches vont avec « --fiches FICHIER.pdf »")
                       : QString();
    if (!fiches.eleves.isEmpty() && fiches.classe)
        return QStringLiteral("« --eleves » ou « --classe », pas les deux");
    return {};
}
// The options of their own task (the class list to import, the cards' PDF) and the period.
bool OptionFichier(const QString& argument)
{
    // Kept apart from OptionAValeur because AnalyserLigneCommande counts most options of that list
    // as worksheet options, which are refused without a PDF to write. The ones here also take the
    // next argument as their value, but do not count as such.
    return argument == QLatin1String("--importer") || argument == QLatin1String("--cartes") ||
           argument == QLatin1String("--periode") || argument == QLatin1String("--fusionner") ||
           argument == QLatin1String("--archiver") || argument == QLatin1String("--retablir") ||
           argument == QLatin1String("--coach");
}

// The second value of --fusionner, read as an option of its own.
const QString SecondCodeFusion = QStringLiteral("--fusionner FUSIONNE");

// The option whose value comes next, after the value of `option`.
QString OptionSuivante(const QString& option)
{
    // Chains the two codes: in `--fusionner A1 B2`, A1 answers the option itself, then
    // SecondCodeFusion waits and takes B2. An empty result ends the wait, and the next argument is
    // read normally again.
    return option == QLatin1String("--fusionner") ? SecondCodeFusion : QString();
}

// Gives the reason when `valeur` is not a pupil's code, and then leaves `code` untouched. An empty
// result means that the code was stored.
QString LireCode(const QString& valeur, QString& code)
{
    if (!EstCodeEleve(valeur))
        return QStringLiteral("« %1 » n'est pas un code d'élève (1 à 8 lettres ou chiffres)")
            .arg(CheminAffichable(valeur));
    code = valeur;
    return {};
}

// The codes of the pupils' tasks: merging, archiving, bringing back.
std::optional<QString> LireValeurEleves(const QString& option, const QString& valeur,
                                        TLigneCommande& ligne)
{
    // Two kinds of "nothing" come out of here: an empty string says that the code was accepted,
    // while no value at all says that the option is not one of the pupils' tasks and that
    // LireValeur must look further.
    if (option == QLatin1String("--fusionner"))
        return LireCode(valeur, ligne.fusionGarde);
    if (option == SecondCodeFusion)
        return LireCode(valeur, ligne.fusionFusionne);
    if (option == QLatin1String("--archiver"))
        return LireCode(valeur, ligne.archiver);
    if (option == QLatin1String("--retablir"))
        return LireCode(valeur, ligne.retablir);
    return std::nullopt;
}

QString LireValeur(const QString& option, const QString& valeur, TLigneCommande& ligne)
{
    // Asked first, and tested for a value rather than for text. If a pupils' option went on down
    // the chain, it would end in the last branch of LireValeurFiches and its code would be stored
    // as a class name.
    if (const auto erreur = LireValeurEleves(option, valeur, ligne))
        return *erreur;
    if (option == QLatin1String("--importer")) {
        ligne.importer = valeur;
    } else if (option == QLatin1String("--periode")) {
        const auto periode = PeriodeDuMot(valeur);
        if (!periode)
            return QStringLiteral("la période est « semaine », « mois », « rentree » ou « tout » "
                                  "(« %1 »)")
                .arg(valeur);
        ligne.periode = *periode;
    } else if (option == QLatin1String("--cartes")) {
        ligne.cartes = valeur;
    } else if (option == QLatin1String("--coach")) {
        if (valeur != QLatin1String("oui") && valeur != QLatin1String("non"))
            return QStringLiteral("le coach est « oui » ou « non » (« %1 »)").arg(valeur);
        ligne.reglagesVoulus.coaching = valeur == QLatin1String("oui");
    } else {
        // What is left comes from OptionAValeur. An option added to OptionFichier without a branch
        // above would also land here and be taken for a class.
        return LireValeurFiches(option, valeur, ligne.fiches);
    }
    return {};
}

// One task at a time: the CSV, the sheets, the import or the cards.
QString VerifierTaches(const TLigneCommande& ligne, bool periodeDonnee)
{
    // The sheets and the parents' pages count as one task: VerifierFiches has already refused the
    // two together.
    const bool fiches = !ligne.fiches.fichier.isEmpty() || !ligne.fiches.parents.isEmpty();
    // Each task asked for adds 1, so `--csv --cartes c.pdf` makes 2 and is refused below. A sum of
    // 0 is accepted: no task has to be named.
    const int taches = int(ligne.csv) + int(fiches) + int(!ligne.importer.isEmpty()) +
                       int(!ligne.cartes.isEmpty()) + int(ligne.reglages);
    // The first code is enough to tell that a merge is wanted, since AnalyserLigneCommande stops
    // with an error when the second one does not follow.
    const int tachesEleves = int(!ligne.fusionGarde.isEmpty()) + int(!ligne.archiver.isEmpty()) +
                             int(!ligne.retablir.isEmpty());
    // Comes before the general check so that the message names the pupils' tasks. It also catches
    // two of them together: `--archiver A1 --retablir B2` gives 0 + 2.
    if (tachesEleves > 0 && taches + tachesEleves > 1)
        return QStringLiteral("--fusionner, --archiver et --retablir ne vont avec aucune autre "
                              "tâche");
    if (taches > 1)
        return QStringLiteral("--csv, --fiches, --parents, --importer, --cartes et --reglages ne "
                              "vont pas ensemble");
    if (ligne.reglagesVoulus.coaching && !ligne.reglages)
        return QStringLiteral("--coach ne va qu'avec --reglages");
    if (ligne.appliquer && ligne.importer.isEmpty())
        return QStringLiteral("--appliquer ne va qu'avec --importer");
    // Relies on a flag because the period's value is not enough: `--periode tout` asks for what
    // the help gives as the default, and must still be refused with `--cartes`, for example.
    if (periodeDonnee && !ligne.csv && !fiches)
        return QStringLiteral("--periode ne va qu'avec --csv, --fiches ou --parents");
    return {};
}

// The folder read into `modele`; false, with the reason and status 1 in `resultat`, when it
// cannot be read.
bool ChargerClasse(TLecteurClasse& lecteur, TModeleClasse& modele, TSortieCsv& resultat,
                   const std::optional<QDateTime>& debut = {})
{
    modele.definirDebutPeriode(debut);
    // When the folder cannot be listed, a new reader's changes hold no pupil, so applying them
    // before the test below adds none to the model.
    modele.appliquer(lecteur.actualiser());
    // Means something only after actualiser: a new reader has no reason stored yet and would pass
    // for readable.
    if (lecteur.dossierLisible())
        return true;
    // The reader's reason is already a whole sentence; only the program's name and the line end
    // are added.
    resultat.statut = 1;
    resultat.erreurs =
        NomProgramme + QStringLiteral(" : ") + lecteur.raisonDossier() + QLatin1Char('\n');
    return false;
}
} // namespace

// Returns at the first error, with `erreur` set and the other fields as far as they were read, so
// `erreur` has to be looked at before the rest. Combinations are checked after the loop, which
// lets the options come in any order.
TLigneCommande AnalyserLigneCommande(const QStringList& arguments)
{
    TLigneCommande ligne;
    bool finDesOptions = false;
    QStringList dossiers;
    QString optionEnAttente;
    bool optionsFiches = false;
    bool periodeDonnee = false;
    // --niveau and --mode also set the class's settings, with --reglages.
    bool niveauDonne = false;
    bool modeDonne = false;
    for (const QString& argument : arguments) {
        // Comes before any other test: a waiting option takes the next argument whatever it looks
        // like. In `--graine --csv`, « --csv » is the value, and is refused because it is not a
        // number; even « -- » would be a value here.
        if (!optionEnAttente.isEmpty()) {
            ligne.erreur = LireValeur(optionEnAttente, argument, ligne);
            if (!ligne.erreur.isEmpty())
                return ligne;
            optionEnAttente = OptionSuivante(optionEnAttente);
            continue;
        }
        // After « -- », nothing is an option any more, which is how a folder whose name begins
        // with a dash can be given.
        if (!finDesOptions && (OptionAValeur(argument) || OptionFichier(argument))) {
            optionEnAttente = argument;
            periodeDonnee = periodeDonnee || argument == QLatin1String("--periode");
            niveauDonne = niveauDonne || argument == QLatin1String("--niveau");
            modeDonne = modeDonne || argument == QLatin1String("--mode");
            // Notes the options that make sense only with a PDF of sheets. The two that name the
            // PDF are left out, and so are `--niveau` and `--mode`: whether they belong to the
            // sheets is known only once the whole line has been read, as `--reglages` may come
            // after them.
            optionsFiches =
                optionsFiches ||
                (OptionAValeur(argument) && argument != QLatin1String("--fiches") &&
                 argument != QLatin1String("--parents") && argument != QLatin1String("--niveau") &&
                 argument != QLatin1String("--mode"));
        } else if (!finDesOptions && argument == QLatin1String("--corriges-a-la-fin")) {
            ligne.fiches.corrigesALaFin = true;
            optionsFiches = true;
        } else if (!finDesOptions && argument == QLatin1String("--appliquer")) {
            ligne.appliquer = true;
        } else if (!finDesOptions && argument == QLatin1String("--reglages")) {
            ligne.reglages = true;
        } else if (finDesOptions || !argument.startsWith(QLatin1Char('-')) ||
                   argument == QLatin1String("-")) {
            // A lone « - » is taken as a folder's name. So is whatever follows « -- », a second «
            // -- » included.
            dossiers << argument;
        } else if (argument == QLatin1String("--")) {
            finDesOptions = true;
        } else if (argument == QLatin1String("--csv")) {
            ligne.csv = true;
        } else if (argument == QLatin1String("--aide") || argument == QLatin1String("--help") ||
                   argument == QLatin1String("-h")) {
            // Does not end the reading: an unknown option further on, or a wrong combination,
            // still sets `erreur`.
            ligne.aide = true;
        } else if (argument == QLatin1String("--version")) {
            ligne.version = true;
        } else {
            ligne.erreur = QStringLiteral("option inconnue « %1 »").arg(argument);
            return ligne;
        }
    }
    // The line ended while a value was expected. SecondCodeFusion is a name for internal use, so
    // both halves of `--fusionner` share one message that shows the two codes it needs.
    if (!optionEnAttente.isEmpty()) {
        ligne.erreur =
            optionEnAttente == SecondCodeFusion || optionEnAttente == QLatin1String("--fusionner")
                ? QStringLiteral("« --fusionner » attend deux codes : GARDE FUSIONNE")
                : QStringLiteral("« %1 » attend une valeur").arg(optionEnAttente);
        return ligne;
    }
    // LireValeurFiches has put the level and the mode in `fiches` in both cases. With
    // `--reglages`, only those typed are copied to the settings, or the sheets' default level
    // would look like a wish. Without it, they count as worksheet options, so `--niveau 2` alone
    // is refused.
    if (ligne.reglages) {
        if (niveauDonne)
            ligne.reglagesVoulus.niveau = ligne.fiches.niveau;
        if (modeDonne)
            ligne.reglagesVoulus.lecture = ligne.fiches.lecture;
    } else {
        optionsFiches = optionsFiches || niveauDonne || modeDonne;
    }
    // The order matters: VerifierTaches counts the sheets and the parents' pages as one, and so
    // depends on this check to refuse them together.
    ligne.erreur = VerifierFiches(ligne.fiches, optionsFiches);
    if (ligne.erreur.isEmpty())
        ligne.erreur = VerifierTaches(ligne, periodeDonnee);
    if (!ligne.erreur.isEmpty())
        return ligne;
    // The folders are collected in the loop and counted only here, so that the message can name
    // the first two, and so that a wrong option is reported before a folder too many.
    if (dossiers.size() > 1) {
        ligne.erreur = QStringLiteral("un seul dossier à la fois (« %1 » et « %2 »)")
                           .arg(CheminAffichable(dossiers[0]), CheminAffichable(dossiers[1]));
        return ligne;
    }
    // Left empty when no folder was given: DossierAOuvrir then looks for the default one.
    if (!dossiers.isEmpty())
        ligne.dossier = dossiers.first();
    return ligne;
}

QString TexteAide()
{
    // The adjacent literals join into a single string, so each line has to carry its own line end.
    // Nothing ties this text to the parser: a new option has to be added in both.
    return QStringLiteral(
        "Usage : cartilo-bilan [DOSSIER]\n"
        "        cartilo-bilan --csv [--periode P] [DOSSIER]\n"
        "        cartilo-bilan --fiches FICHIER.pdf [--niveau N] [--mode marquer|lire]\n"
        "                      [--questions K] [--graine G] [--eleves CODE,...|--classe C]\n"
        "                      [--corriges-a-la-fin] [--periode P] [DOSSIER]\n"
        "        cartilo-bilan --parents FICHIER.pdf [--eleves CODE,...|--classe C]\n"
        "                      [--periode P] [DOSSIER]\n"
        "        cartilo-bilan --importer LISTE [--appliquer] [DOSSIER]\n"
        "        cartilo-bilan --cartes FICHIER.pdf [DOSSIER]\n"
        "        cartilo-bilan --fusionner GARDE FUSIONNE [DOSSIER]\n"
        "        cartilo-bilan --archiver CODE [DOSSIER]\n"
        "        cartilo-bilan --retablir CODE [DOSSIER]\n"
        "        cartilo-bilan --reglages [--coach oui|non] [--niveau N]\n"
        "                      [--mode marquer|lire] [DOSSIER]\n"
        "        cartilo-bilan --aide | --version\n"
        "\n"
        "Montre le bilan de la classe : les résultats de chaque élève du dossier des scores,\n"
        "leur historique et les erreurs qu'ils font. Ne modifie aucun fichier, sauf pour\n"
        "importer une liste, fusionner, archiver ou rétablir des élèves et enregistrer les\n"
        "réglages de la classe.\n"
        "\n"
        "  DOSSIER     le dossier des scores à lire ; sans lui, celui que nomme\n"
        "              quorvel.ini\n"
        "  --csv       écrit le tableau de la classe en CSV (UTF-8, « ; ») sur la sortie\n"
        "              standard, sans ouvrir de fenêtre\n"
        "  --fiches    écrit des fiches d'exercices à imprimer (PDF A4, 1 cm par unité\n"
        "              à 100 %), une par élève, chacune suivie de son corrigé ; pour un\n"
        "              élève, les questions visent ses erreurs les plus fréquentes\n"
        "    --niveau N          niveau 1 à 4 (1 par défaut)\n"
        "    --mode M            « marquer » (par défaut) ou « lire »\n"
        "    --questions K       1 à 12 questions par fiche (8 par défaut)\n"
        "    --graine G          la même graine redonne les mêmes fiches\n"
        "    --eleves A,B        ces élèves seulement (codes)\n"
        "    --classe C          les élèves de cette classe seulement\n"
        "    --corriges-a-la-fin tous les corrigés après toutes les fiches\n"
        "  --parents   écrit une page pour les parents de chaque élève (PDF A4) : ses\n"
        "              résultats, la courbe de ses scores et ce qu'il peut travailler\n"
        "              à la maison ; --eleves et --classe choisissent les élèves\n"
        "  --periode P avec --csv, --fiches ou --parents : les séances des journaux prises\n"
        "              en compte, « semaine » (depuis lundi), « mois » (depuis le 1er),\n"
        "              « rentree » (depuis le 1er septembre) ou « tout » (par défaut)\n"
        "  --importer LISTE\n"
        "              montre ce que l'import de la liste d'élèves ferait (export de la base\n"
        "              élèves, ElevesSansAdresses.xml ou liste de tableur avec nom, prénom\n"
        "              et classe), une ligne par élève, sans rien écrire\n"
        "  --appliquer avec --importer : crée les fiches des nouveaux élèves ; aucune fiche\n"
        "              existante n'est changée\n"
        "  --cartes FICHIER.pdf\n"
        "              écrit les cartes de code des élèves (dix par page A4) et la liste\n"
        "              des codes de la classe\n"
        "  --fusionner GARDE FUSIONNE\n"
        "              verse les résultats et le journal de l'élève FUSIONNE dans la fiche\n"
        "              de GARDE (même thème : essais additionnés, résultat le plus récent\n"
        "              gardé), puis range les fichiers de FUSIONNE dans le sous-dossier\n"
        "              archives du dossier des scores\n"
        "  --archiver CODE\n"
        "              range les fichiers d'un élève parti dans le sous-dossier archives ;\n"
        "              son code reste pris\n"
        "  --retablir CODE\n"
        "              ramène dans la classe l'élève archivé au code CODE, sauf si le\n"
        "              dossier a de nouveau un fichier de ce code\n"
        "  --reglages  affiche les réglages de la classe pour Cartilo, valables sur tous\n"
        "              les postes qui utilisent le dossier (fichier cartilo.ini) ; avec\n"
        "              --coach, --niveau ou --mode, les enregistre d'abord\n"
        "    --coach C           « oui » : Cartilo explique chaque essai manqué ; « non »\n"
        "    --niveau N          le niveau proposé au départ, 1 à 4\n"
        "    --mode M            le mode proposé au départ, « marquer » ou « lire »\n"
        "  --aide, --help\n"
        "              affiche cette aide\n"
        "  --version   affiche la version\n");
}

QString DossierAOuvrir(const TLigneCommande& ligne)
{
    // A relative path starts from the current folder, and the result is tidied: from /home/classe,
    // « ../scores/ » becomes /home/scores.
    if (!ligne.dossier.isEmpty())
        return QDir::cleanPath(QDir::current().absoluteFilePath(ligne.dossier));
    return LireDossierScores();
}

TSortieCsv ProduireCsv(const QString& dossier, const std::optional<QDateTime>& debut)
{
    // This reader lives for one call and so reads the whole folder. The overload below takes a
    // reader from its caller, which may have its own way of listing.
    TLecteurClasse lecteur(dossier);
    return ProduireCsv(lecteur, debut);
}

TSortieCsv ProduireCsv(TLecteurClasse& lecteur, const std::optional<QDateTime>& debut)
{
    TSortieCsv resultat;
    TModeleClasse modele;
    // On failure, `resultat` already holds the status and the reason, and no CSV is written, not
    // even a header.
    if (!ChargerClasse(lecteur, modele, resultat, debut))
        return resultat;
    // These pointers lead into `modele`: they hold only while it lives and does not change, so the
    // CSV is made from them before returning.
    QList<const TEleve*> eleves;
    eleves.reserve(modele.rowCount());
    for (int ligne = 0; ligne < modele.rowCount(); ++ligne)
        eleves << &modele.eleve(ligne);
    resultat.sortie = EcrireCsv(TrierParNom(eleves));
    // Files that could not be read are told beside the table and leave the status alone: the
    // pupils who were read are still worth having. The reader must have run first, as it gathers
    // these reasons while reading.
    resultat.erreurs += LignesIllisibles(lecteur.illisibles());
    return resultat;
}

QString LignesIllisibles(const QList<TFichierIllisible>& illisibles)
{
    QString lignes;
    // A file with several damaged parts gets a line for each. The three texts are put in by one
    // call to arg, so a « %1 » inside a file's name is not replaced in its turn.
    for (const TFichierIllisible& illisible : illisibles)
        lignes += QStringLiteral("%1 : fichier illisible %2 : %3\n")
                      .arg(NomProgramme, CheminAffichable(illisible.fichier), illisible.raison);
    return lignes;
}

// Without `appliquer`, stops after the preview and creates no pupil's file. The status becomes 1
// as soon as one line fails, even when the others were imported.
TSortieCsv ProduireImport(const QString& liste, const QString& dossier, bool appliquer)
{
    TSortieCsv resultat;
    // Adds to the messages instead of replacing them, as it may be called for several lines of the
    // same list.
    const auto echec = [&](const QString& message) {
        resultat.statut = 1;
        resultat.erreurs += NomProgramme + QStringLiteral(" : ") + message + QLatin1Char('\n');
    };
    // Checked before the list is opened, so a wrong folder is reported as such, whatever the state
    // of the list.
    if (!QDir(dossier).exists()) {
        echec(QStringLiteral("le dossier des scores « %1 » n'existe pas")
                  .arg(CheminAffichable(dossier)));
        return resultat;
    }
    try {
        const TListeClasse lue = LireFichierListe(liste);
        TPlanImport plan(lue, LireContenuDossier(dossier));
        // The preview is put in the output before anything is applied: if a later step throws, the
        // caller still gets it along with the error.
        resultat.sortie = (LignesApercu(plan).join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
        // A line that cannot be read sets the status but does not stop the import: the plan is
        // still applied when that was asked.
        for (const TLigneImport& ligne : plan.lignes())
            if (ligne.action == TActionImport::Illisible)
                echec(QStringLiteral("ligne %1 illisible : %2").arg(ligne.ligne).arg(ligne.raison));
        if (!appliquer)
            return resultat;
        const TResultatImport fait = AppliquerImport(dossier, plan);
        // One pupil's failure comes back as an entry of `echecs`, with its line in the list and
        // its reason, so it is told without hiding the number of files created.
        for (const TLigneImport& ligne : fait.echecs)
            echec(QStringLiteral("ligne %1 : fiche non créée, %2")
                      .arg(ligne.ligne)
                      .arg(ligne.raison));
        // The count goes with the messages, so that the output holds the preview alone. It is
        // given even when it is 0, and does not touch the status.
        resultat.erreurs +=
            QStringLiteral("%1 : %2 fiche(s) créée(s)\n").arg(NomProgramme).arg(fait.creees);
    } catch (const ErreurFichier& erreur) {
        // Ends the task, but keeps what `resultat` already holds.
        echec(erreur.Message());
    }
    return resultat;
}

TSortieCsv ProduireCartes(const QString& pdf, const QString& dossier)
{
    TSortieCsv resultat;
    // The pupils the overview shows: a file that is no pupil's gets no card.
    TLecteurClasse lecteur(dossier);
    TModeleClasse modele;
    if (!ChargerClasse(lecteur, modele, resultat))
        return resultat;
    // The cards copy the few texts they need and do not point into the model. A folder with no
    // pupil leaves the list empty, and the PDF is still asked for.
    QList<TCarteEleve> cartes;
    for (int ligne = 0; ligne < modele.rowCount(); ++ligne) {
        const TEleve& eleve = modele.eleve(ligne);
        cartes << TCarteEleve{eleve.nom, eleve.prenom, eleve.classe, eleve.code};
    }
    // The cards themselves go to the PDF, so `sortie` stays empty even on success. Setting
    // `erreurs` outright loses nothing here, because ChargerClasse writes to it only when it
    // fails.
    if (!EcrireCartesPdf(pdf, TrierCartes(cartes))) {
        resultat.statut = 1;
        resultat.erreurs = QStringLiteral("%1 : impossible d'écrire « %2 »\n")
                               .arg(NomProgramme, CheminAffichable(pdf));
    }
    return resultat;
}
