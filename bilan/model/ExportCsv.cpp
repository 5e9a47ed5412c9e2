// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportCsv.h"

#include "Classe.h"
#include "ErreursClasse.h"
#include "FormatBilan.h"
#include "PositionsLivret.h"

#include <QStringList>
#include <algorithm>

namespace {
// Lets a spreadsheet recognise the file as UTF-8 and show the accents properly.
const QByteArray MarqueOrdreOctets = QByteArrayLiteral("\xEF\xBB\xBF");
const QString Separateur = QStringLiteral(";");
const QString FinDeLigne = QStringLiteral("\r\n");
const QString Guillemet = QStringLiteral("\"");

// A text a spreadsheet would run as a formula (a name typed as «=LIEN(...)») is kept as text.
bool ressembleAFormule(const QString& texte)
{
    static const QString debutsDeFormule = QStringLiteral("=+-@\t\r");
    return !texte.isEmpty() && debutsDeFormule.contains(texte.front());
}

QString champTexte(const QString& texte)
{
    // The apostrophe goes in before the quoting, so that it ends up inside the quotes: =A1;B1
    // becomes "'=A1;B1".
    QString sur = ressembleAFormule(texte) ? QLatin1Char('\'') + texte : texte;
    if (!sur.contains(Separateur) && !sur.contains(Guillemet) && !sur.contains(QLatin1Char('\n')) &&
        !sur.contains(QLatin1Char('\r')))
        return sur;
    // Quotes inside the field are doubled, as CSV asks: Le "Grand" becomes "Le ""Grand""". Line
    // breaks are kept, the quotes holding them within one record.
    return Guillemet + sur.replace(Guillemet, Guillemet + Guillemet) + Guillemet;
}

// The columns must come in the very order in which `ligne` adds its fields. Nothing compares the
// two, so a column added here without its field there would shift all those after it.
QStringList entete()
{
    QStringList champs{QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Classe"),
                       QStringLiteral("Code"), QStringLiteral("Moyenne")};
    for (int theme = 0; theme < NombreThemesCartilo; ++theme) {
        const QString libelle = LibelleCourtTheme(theme);
        champs << libelle + QStringLiteral(" dernier") << libelle + QStringLiteral(" essais")
               << libelle + QStringLiteral(" meilleur")
               << libelle + QStringLiteral(" dernière séance");
    }
    // The kinds of error come after the themes, so that the columns a spreadsheet already
    // refers to stay where they were.
    champs << QStringLiteral("Réponses");
    // Two columns for each of the eleven kinds, 22 in all, numbered as in ajouterErreurs.
    for (int numero = 0; numero < NombreGenresErreur; ++numero) {
        const QString libelle = LibelleCourtGenre(GenreErreurNumero(numero));
        champs << libelle + QStringLiteral(" erreurs") << libelle + QStringLiteral(" part (%)");
    }
    champs << QStringLiteral("Erreur la plus fréquente") << QStringLiteral("Groupe de besoin");
    for (int competence = 0; competence < NombreCompetences; ++competence) {
        const QString libelle = LibelleCompetence(competence);
        champs << libelle + QStringLiteral(" livret") << libelle + QStringLiteral(" terminées")
               << libelle + QStringLiteral(" à 76 ou plus");
    }
    // Added last, so that the columns before keep their places.
    for (int theme = 0; theme < NombreThemesCartilo; ++theme)
        champs << LibelleCourtTheme(theme) + QStringLiteral(" dernier état");
    return champs;
}

QString champPart(std::optional<double> part)
{
    constexpr double pourcent = 100.0;
    // Empty without answers, which differs from 0, a kind never made among answers given. 4 wrong
    // out of 30 gives 13.3, written with the locale's decimal sign; the sign needs no quoting even
    // as a comma, fields being parted by semicolons.
    return part ? LocaleBilan().toString(*part * pourcent, 'f', 1) : QString();
}

void ajouterErreurs(const TEleve& eleve, QStringList& champs)
{
    const TErreursEleve erreurs = ErreursDeLEleve(eleve);
    champs << QString::number(erreurs.reponses);
    for (int numero = 0; numero < NombreGenresErreur; ++numero) {
        const TGenreErreur genre = GenreErreurNumero(numero);
        champs << QString::number(erreurs.compte(genre)) << champPart(erreurs.part(genre));
    }
    const auto besoin = erreurs.groupeBesoin();
    // The two can differ: a pupil whose commonest kind was made twice has it in the first column
    // and an empty second one, MinimumGroupeBesoin being 3.
    champs << (erreurs.plusFrequente ? LibelleGenreErreur(*erreurs.plusFrequente) : QString())
           << (besoin ? LibelleGenreErreur(*besoin) : QString());
}

void ajouterPositions(const TEleve& eleve, QStringList& champs)
{
    for (int competence = 0; competence < NombreCompetences; ++competence) {
        const TPositionEleve p = PositionDe(eleve, competence);
        // A skill not evaluated leaves its position empty, but its two counts are written all the
        // same, so each skill fills three columns.
        champs << (p.position == TPositionLivret::NonEvaluee ? QString()
                                                             : TextePosition(p.position))
               << QString::number(p.terminees) << QString::number(p.reussies);
    }
}

QStringList ligne(const TEleve& eleve)
{
    const std::optional<double> moyenne = eleve.moyenne();
    // The texts that come from the pupil's record go through champTexte; the fields added after
    // them are written as they are.
    QStringList champs{champTexte(eleve.nom), champTexte(eleve.prenom), champTexte(eleve.classe),
                       champTexte(eleve.code), moyenne ? TexteMoyenne(*moyenne) : QString()};
    for (const TCelluleTheme& cellule : eleve.themes) {
        // Tested on aLigne and not on the value, since 0 is a real result: a theme scored 0 shows
        // 0, a theme without a score line stays empty. The best result comes from the journal and
        // has its own mark of absence, -1.
        champs << (cellule.aLigne ? QString::number(cellule.dernier) : QString())
               << (cellule.aLigne ? QString::number(cellule.nbEssais) : QString())
               << (cellule.meilleur >= 0 ? QString::number(cellule.meilleur) : QString())
               << TexteDateHeure(cellule.derniereSeance.DateHeure());
    }
    ajouterErreurs(eleve, champs);
    ajouterPositions(eleve, champs);
    // A second pass over the themes, because the header puts these columns at the very end and not
    // beside the theme's other four.
    for (const TCelluleTheme& cellule : eleve.themes)
        champs << (cellule.aLigne && cellule.dernierAbandonne ? MarqueAbandon() : QString());
    return champs;
}
} // namespace

QByteArray EcrireCsv(const QList<const TEleve*>& eleves)
{
    // The header is written even when there are no pupils, and the last record ends with a line
    // break like the others.
    QString texte = entete().join(Separateur) + FinDeLigne;
    for (const TEleve* eleve : eleves)
        texte += ligne(*eleve).join(Separateur) + FinDeLigne;
    return MarqueOrdreOctets + texte.toUtf8();
}

QList<const TEleve*> TrierParNom(QList<const TEleve*> eleves)
{
    // Only the pointers move, in this function's own list; the pupils stay where they are and must
    // outlive the result. Pupils that compare equal keep the order given.
    std::stable_sort(eleves.begin(), eleves.end(),
                     [](const TEleve* a, const TEleve* b) { return ComparerEleves(*a, *b) < 0; });
    return eleves;
}
