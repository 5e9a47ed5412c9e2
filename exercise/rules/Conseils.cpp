// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conseils.h"

#include "NombresLocaux.h"

// Turns kinds of error into short French sentences and combines them into the advice that follows
// a wrong try. The click and pair functions have the error classified, pass the kind to
// PhraseGenreErreur and test its result for emptiness: a click then keeps only the sentence saying
// where it fell, a pair gets a general reminder on reading the axes. AvecConseil finally joins
// message and advice. Nothing is stored between calls, so each result depends on the arguments
// alone.
QString PhraseGenreErreur(TGenreErreur genre)
{
    switch (genre) {
    case TGenreErreur::InversionCoordonnees:
        return QStringLiteral("Attention : tu as inversé l'abscisse et l'ordonnée.");
    case TGenreErreur::SigneAbscisse:
        return QStringLiteral("Vérifie le signe de l'abscisse.");
    case TGenreErreur::SigneOrdonnee:
        return QStringLiteral("Vérifie le signe de l'ordonnée.");
    case TGenreErreur::DeuxSignes:
        return QStringLiteral("Vérifie les signes de l'abscisse et de l'ordonnée.");
    case TGenreErreur::Axe:
        return QStringLiteral("Un point dont une coordonnée vaut 0 est sur un axe : vérifie "
                              "lequel.");
    case TGenreErreur::DemiUnite:
        return QStringLiteral("Regarde bien les demi-unités.");
    case TGenreErreur::UneUnite:
        return QStringLiteral("Tu es à une unité près : compte bien les graduations.");
    case TGenreErreur::Origine:
        return QStringLiteral("Compte les graduations à partir de 0, pas de 1.");
    case TGenreErreur::UneCoordonnee:
        return QStringLiteral("Une des deux coordonnées est juste : vérifie l'autre.");
    case TGenreErreur::Ecriture:
        return ConseilEcriture();
    case TGenreErreur::AucuneErreur:
    case TGenreErreur::Autre:
        break;
    }
    // The empty string is a signal that callers test with isEmpty(), so a new kind without a
    // sentence must also end here.
    return {};
}

QString ConseilClic(double cibleX, double cibleY, double clicX, double clicY, int niveau)
{
    const double pas = PasDuNiveau(niveau);
    // Only the position told to the pupil is aligned on the step; the classification below
    // receives the raw click and the level.
    const double x = AlignerSurPas(clicX, pas);
    const double y = AlignerSurPas(clicY, pas);
    // Judged wrong, yet nearest to the target itself: only the aim was off.
    if (x == cibleX && y == cibleY)
        return QStringLiteral("Tu as cliqué à côté du point : vise juste sur le croisement des "
                              "lignes.");
    const QString ou = QStringLiteral("Tu as cliqué au point %1.").arg(TexteCouple(x, y));
    const QString quoi = PhraseGenreErreur(ClasserClic(cibleX, cibleY, clicX, clicY, niveau));
    return quoi.isEmpty() ? ou : ou + QLatin1Char('\n') + quoi;
}

QString ConseilCouple(double cibleX, double cibleY, double reponseX, double reponseY)
{
    QString quoi = PhraseGenreErreur(ClasserCouple(cibleX, cibleY, reponseX, reponseY));
    if (!quoi.isEmpty())
        return quoi;
    // Reached for kinds without a sentence, such as Autre, so a wrong pair still gets advice.
    return QStringLiteral("Lis d'abord l'abscisse sur l'axe horizontal, puis l'ordonnée sur "
                          "l'axe vertical.");
}

QString ConseilEcriture()
{
    // Also the sentence for the kind Ecriture, which keeps both routes worded alike.
    return QStringLiteral("Écris les deux nombres entre parenthèses, séparés par un "
                          "point-virgule : ( 2 ; -3 ).");
}

QString ConseilSolution(double cibleX, double cibleY, bool modeLecture)
{
    const QString couple = TexteCouple(cibleX, cibleY);
    if (modeLecture)
        return QStringLiteral("Les bonnes coordonnées étaient %1.").arg(couple);
    return QStringLiteral("Le bon point était %1 : regarde-le sur la carte.").arg(couple);
}

QString AvecConseil(const QString& message, const QString& conseil)
{
    return conseil.isEmpty() ? message : message + QLatin1Char('\n') + conseil;
}
