// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageParents.h"

#include <algorithm>
#include <exercise/rules/ThemesCartilo.h>

namespace {
// Composes the French wording of a parents' page from a pupil's results, without any layout.
// ComposerPageParents copies the pupil's identity, words the period, adds one line per practised
// theme, then turns the leading error kinds into a sentence and matching ideas for home. The two
// switches on TGenreErreur work as a pair: an empty text from this one keeps a kind off the page,
// and each kind worded here has an idea in AFaireALaMaison.
QString CeQuIlFaitEncore(TGenreErreur genre)
{
    switch (genre) {
    case TGenreErreur::InversionCoordonnees:
        return QStringLiteral("confond encore l'abscisse et l'ordonnée");
    case TGenreErreur::SigneAbscisse:
        return QStringLiteral("se trompe encore sur le signe de l'abscisse");
    case TGenreErreur::SigneOrdonnee:
        return QStringLiteral("se trompe encore sur le signe de l'ordonnée");
    case TGenreErreur::DeuxSignes:
        return QStringLiteral("se trompe encore sur les signes des coordonnées");
    case TGenreErreur::Axe:
        return QStringLiteral("hésite encore sur les points placés sur les axes");
    case TGenreErreur::DemiUnite:
        return QStringLiteral("hésite encore sur les demi-unités");
    case TGenreErreur::UneUnite:
        return QStringLiteral("se trompe encore d'une graduation");
    case TGenreErreur::Origine:
        return QStringLiteral("compte encore les graduations à partir de 1 au lieu de 0");
    case TGenreErreur::UneCoordonnee:
        return QStringLiteral("ne trouve souvent qu'une des deux coordonnées");
    default:
        return {};
    }
}

// Several kinds share one idea, so the caller has to drop repeats. A kind worded in
// CeQuIlFaitEncore but left out here would put an empty line in the list for home.
QString AFaireALaMaison(TGenreErreur genre)
{
    switch (genre) {
    case TGenreErreur::InversionCoordonnees:
    case TGenreErreur::UneCoordonnee:
        return QStringLiteral("Jouer à la bataille navale sur un quadrillage : toujours annoncer "
                              "d'abord la colonne (l'abscisse), puis la ligne (l'ordonnée).");
    case TGenreErreur::SigneAbscisse:
    case TGenreErreur::SigneOrdonnee:
    case TGenreErreur::DeuxSignes:
        return QStringLiteral("Placer ensemble des points à gauche et en dessous de l'origine, en "
                              "disant à voix haute le signe de chaque nombre.");
    case TGenreErreur::Axe:
        return QStringLiteral("Placer des points dont une coordonnée vaut 0, comme ( 3 ; 0 ) et "
                              "( 0 ; 3 ) : ils sont sur un axe, et pas sur le même.");
    case TGenreErreur::DemiUnite:
        return QStringLiteral("Placer des points comme ( 2,5 ; 1 ) : au milieu entre deux "
                              "graduations.");
    case TGenreErreur::UneUnite:
    case TGenreErreur::Origine:
        return QStringLiteral("Compter les graduations à voix haute en partant de 0, le doigt "
                              "posé sur l'origine.");
    default:
        return {};
    }
}

QString Periode(const TEleve& eleve)
{
    // Has to come before the search below: on an empty list minmax_element returns end iterators,
    // which must not be dereferenced.
    if (eleve.seances.isEmpty())
        return QStringLiteral("aucune mission enregistrée dans le journal");
    // One pass finds both the oldest and the latest run, so the list may come in any order.
    const auto [premiere, derniere] = std::minmax_element(
        eleve.seances.begin(), eleve.seances.end(),
        [](const TSeance& a, const TSeance& b) { return a.horodatage < b.horodatage; });
    const QString format = QStringLiteral("dd/MM/yyyy");
    return QStringLiteral("du %1 au %2")
        .arg(premiere->horodatage.DateHeure().date().toString(format),
             derniere->horodatage.DateHeure().date().toString(format));
}

QString PhraseDuTheme(const TCelluleTheme& cellule, int theme)
{
    // The last score counts when the score file has a line for the theme; otherwise the journal's
    // best stands in for it.
    const int resultat = cellule.aLigne ? cellule.dernier : cellule.meilleur;
    const QString competence = CompetenceDuTheme(theme);
    if (resultat >= NoteDeReussite)
        return QStringLiteral("réussit à %1").arg(competence);
    // Reached only when the result above is below the pass mark. With a mark of 76, last 60 and
    // best 80 gives this sentence, while last 60 and best 70 falls through to the next. Without a
    // score line the result is the best itself, so this case cannot arise.
    if (cellule.meilleur >= NoteDeReussite)
        return QStringLiteral("a déjà réussi à %1, à consolider").arg(competence);
    return QStringLiteral("s'entraîne encore à %1").arg(competence);
}
} // namespace

QString CompetenceDuTheme(int theme)
{
    const TThemeCartilo& t = ThemesCartilo().at(std::size_t(theme));
    static const char* const valeurs[NombreNiveaux] = {
        "à coordonnées entières positives", "à coordonnées positives avec des demis",
        "à coordonnées entières positives et négatives",
        "à coordonnées positives et négatives avec des demis"};
    // Levels count from 1 and the array from 0, so level 3 reads entry 2. The clamp keeps an
    // unexpected level inside the array: 0 is worded as level 1. The strings hold accents, hence
    // the UTF-8 conversion.
    const QString points = QString::fromUtf8(valeurs[std::clamp(t.niveau, 1, NombreNiveaux) - 1]);
    return t.lecture ? QStringLiteral("lire les coordonnées des points %1").arg(points)
                     : QStringLiteral("placer les points %1").arg(points);
}

TPageParents ComposerPageParents(const TEleve& eleve, TPeriode periode)
{
    TPageParents page;
    page.nom = eleve.nom;
    page.prenom = eleve.prenom;
    page.classe = eleve.classe;
    // The whole journal is shown by its dates alone; a chosen period puts its name before them.
    page.periode = periode == TPeriode::Tout
                       ? Periode(eleve)
                       : QStringLiteral("%1, %2").arg(NomPeriode(periode), Periode(eleve));
    for (int theme = 0; theme < NombreThemesCartilo; ++theme) {
        const TCelluleTheme& cellule = eleve.themes.at(std::size_t(theme));
        if (!cellule.pratique())
            continue;
        // A theme without a score line gets -1 as its last result, even though its sentence is
        // then built from the best.
        page.themes.append({theme, cellule.aLigne ? cellule.dernier : -1, cellule.meilleur,
                            PhraseDuTheme(cellule, theme)});
    }
    QStringList encore;
    // Nothing is sorted here: the kinds named are the first usable ones in the order of
    // eleve.erreurs, so that order decides what parents read.
    for (const auto& [genre, nombre] : eleve.erreurs) {
        const QString texte = CeQuIlFaitEncore(genre);
        // Kinds with no count or no wording are passed over without using up one of the
        // GenresPourLesParents places.
        if (nombre <= 0 || texte.isEmpty() || encore.size() >= GenresPourLesParents)
            continue;
        encore << texte;
        const QString idee = AFaireALaMaison(genre);
        // Errors on the sign of the abscissa and of the ordinate give two phrases but the same
        // idea, which is listed once.
        if (!page.aLaMaison.contains(idee))
            page.aLaMaison << idee;
    }
    if (!encore.isEmpty())
        page.aTravailler = QStringLiteral("Ce qui reste à travailler : %1.")
                               .arg(encore.join(QStringLiteral(" ; ")));
    // Added whatever the errors, so the list for home is never empty and ends with this advice.
    page.aLaMaison << QStringLiteral("Continuer les missions de Cartilo, quelques minutes "
                                     "chaque jour plutôt qu'une longue séance.");
    return page;
}
