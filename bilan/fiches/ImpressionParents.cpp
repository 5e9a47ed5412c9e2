// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImpressionParents.h"

#include "PagePdf.h"

#include <QPainterPath>
#include <algorithm>
#include <array>
#include <bilan/model/PageParents.h>
#include <exercise/rules/ThemesCartilo.h>

namespace {
using namespace PagePdf;

// Prints one page per pupil, from top to bottom. The theme list and the chart take the height they
// start at, in millimetres, and hand back the height where the next block may start, so the order
// of the calls is the order on paper. The stream writer opens one painter over the PDF and uses it
// for every pupil; the file writer wraps it. All blocks share that painter's pen and brush, and
// writing text turns the pen black, so a pen is set again before lines that follow text.
constexpr double PoliceTitre = 15;
constexpr double PoliceTexte = 11;
constexpr double PolicePetite = 8;
constexpr double HauteurLigne = 6;
constexpr double EcartSection = 5;
constexpr double RetraitPhrase = 6;
constexpr double EcartTheme = 2;

// The chart, in millimetres.
constexpr double HauteurCourbe = 55;
// Room between the page margin and the chart for the score labels, which start at Marge.
constexpr double MargeAxeCourbe = 10;
constexpr int ScoreMax = 100;
// Lines at 0, 25, 50, 75 and 100: a step that does not divide ScoreMax would leave the top of the
// chart without its line.
constexpr int PasGraduationScore = 25;
constexpr double RayonPoint = 0.8;
constexpr double EpaisseurCourbe = 0.35;
constexpr double LongueurLegende = 10;
constexpr int GrisGraduations = 0xB0;

// One line style per theme: a black and white printer tells them apart.
struct TStyleCourbe
{
    Qt::PenStyle trait;
    int gris;
};
// Indexed by theme number: four line patterns in black, then the same four in mid grey. A theme
// added without a row here would get a zero-filled entry, whose pen style is Qt::NoPen, and its
// curve would not show.
constexpr std::array<TStyleCourbe, NombreThemesCartilo> StylesCourbes = {{
    {Qt::SolidLine, 0},
    {Qt::DashLine, 0},
    {Qt::DotLine, 0},
    {Qt::DashDotLine, 0},
    {Qt::SolidLine, 0x80},
    {Qt::DashLine, 0x80},
    {Qt::DotLine, 0x80},
    {Qt::DashDotLine, 0x80},
}};

QPen Stylo(double epaisseurMm, Qt::PenStyle trait = Qt::SolidLine, int gris = 0)
{
    QPen stylo(QColor(gris, gris, gris), TPagePdf::Unites(epaisseurMm));
    stylo.setStyle(trait);
    return stylo;
}

// A negative result means there is none and prints as a dash; 0 is a real score and prints as a
// number.
QString TexteResultats(const TLigneParents& ligne)
{
    const QString dernier =
        ligne.dernier >= 0 ? QStringLiteral("%1 sur 100").arg(ligne.dernier) : QStringLiteral("—");
    const QString meilleur =
        ligne.meilleur >= 0 ? QString::number(ligne.meilleur) : QStringLiteral("—");
    return QStringLiteral("dernier %1 · meilleur %2").arg(dernier, meilleur);
}

double EcrireThemes(TPagePdf& page, const TPageParents& contenu, double haut)
{
    const double largeur = LargeurPageMm() - 2 * Marge;
    page.Ecrire(Marge, haut, QStringLiteral("Résultats par thème"), Police(PoliceTexte, true));
    haut += HauteurLigne + 1;
    if (contenu.themes.isEmpty()) {
        page.Ecrire(Marge, haut, QStringLiteral("Pas encore de résultat."), Police(PoliceTexte));
        return haut + HauteurLigne;
    }
    for (const TLigneParents& ligne : contenu.themes) {
        // Ecrire returns the width of the bold label, which is where the results go on along the
        // same line.
        const double apres = page.Ecrire(Marge, haut, LibelleCourtTheme(ligne.theme) + " : ",
                                         Police(PoliceTexte, true));
        page.Ecrire(Marge + apres, haut, TexteResultats(ligne), Police(PoliceTexte));
        haut += HauteurLigne;
        // The sentence may wrap, so the next theme starts below the height the paragraph really
        // took.
        haut += page.Paragraphe(Marge + RetraitPhrase, haut, largeur - RetraitPhrase, ligne.phrase,
                                Police(PoliceTexte, false, true)) +
                EcartTheme;
    }
    return haut;
}

// The journal's scores over time, one line per theme, with the pass mark.
double DessinerCourbe(TPagePdf& page, const TEleve& eleve, double haut)
{
    page.Ecrire(Marge, haut, QStringLiteral("Les scores des missions au fil du temps"),
                Police(PoliceTexte, true));
    haut += HauteurLigne + 1;
    QPainter& peintre = page.Peintre();
    const double gauche = Marge + MargeAxeCourbe;
    const double largeur = LargeurPageMm() - Marge - gauche;
    // Paper heights grow downwards: 100 falls on haut, 0 on haut + 55 and 50 on haut + 27.5. The
    // parameter is a double so that score / ScoreMax is not an integer division.
    const auto y = [&](double score) { return haut + HauteurCourbe * (1 - score / ScoreMax); };
    for (int score = 0; score <= ScoreMax; score += PasGraduationScore) {
        // Set in each round, since the label written at the end of the previous one left the pen
        // black.
        peintre.setPen(Stylo(0.1, Qt::SolidLine, GrisGraduations));
        page.Trait(gauche, y(score), gauche + largeur, y(score));
        page.Ecrire(Marge, y(score) - 1.5, QString::number(score), Police(PolicePetite));
    }
    peintre.setPen(Stylo(0.4, Qt::DashLine));
    page.Trait(gauche, y(NoteDeReussite), gauche + largeur, y(NoteDeReussite));
    page.Ecrire(gauche + largeur - 30, y(NoteDeReussite) - 4.5,
                QStringLiteral("réussi à partir de %1").arg(NoteDeReussite), Police(PolicePetite));
    // Without a run the empty chart is still printed and its height kept; the code below
    // dereferences the earliest and latest run, which an empty list does not have.
    if (eleve.seances.isEmpty())
        return haut + HauteurCourbe + EcartSection;
    const auto [premiere, derniere] = std::minmax_element(
        eleve.seances.begin(), eleve.seances.end(),
        [](const TSeance& a, const TSeance& b) { return a.horodatage < b.horodatage; });
    const auto debut = double(premiere->horodatage.InstantMs());
    // At least one millisecond: with a single run, or runs all at the same instant, the time axis
    // would otherwise divide by zero. Such points land on the left edge.
    const double duree = std::max(1.0, double(derniere->horodatage.InstantMs()) - debut);
    // Places an instant in proportion to the time elapsed: in a journal spanning ten days, a run
    // made after five sits at mid-width.
    const auto x = [&](THorodatage quand) {
        return gauche + largeur * (double(quand.InstantMs()) - debut) / duree;
    };
    std::array<QList<TSeance>, NombreThemesCartilo> parTheme;
    // A theme number outside the range is left out, as it would index past parTheme and
    // StylesCourbes.
    for (const TSeance& seance : eleve.seances)
        if (seance.theme >= 0 && seance.theme < NombreThemesCartilo)
            parTheme[std::size_t(seance.theme)].append(seance);
    double legende = gauche;
    const double basLegende = haut + HauteurCourbe + 3;
    for (int theme = 0; theme < NombreThemesCartilo; ++theme) {
        QList<TSeance>& seances = parTheme[std::size_t(theme)];
        if (seances.isEmpty())
            continue;
        // The path joins the points in list order, so without this sort the curve could run back
        // in time. It sorts the copies in parTheme, not the pupil's journal.
        std::sort(seances.begin(), seances.end(),
                  [](const TSeance& a, const TSeance& b) { return a.horodatage < b.horodatage; });
        const TStyleCourbe& style = StylesCourbes[std::size_t(theme)];
        peintre.setPen(Stylo(EpaisseurCourbe, style.trait, style.gris));
        QPainterPath chemin;
        for (qsizetype i = 0; i < seances.size(); ++i) {
            const QPointF point(TPagePdf::Unites(x(seances[i].horodatage)),
                                TPagePdf::Unites(y(seances[i].score)));
            i == 0 ? chemin.moveTo(point) : chemin.lineTo(point);
        }
        peintre.drawPath(chemin);
        // Filled dots mark each run; for a theme with one run they are all that shows, since a
        // path with a lone starting point draws no line.
        peintre.setBrush(QColor(style.gris, style.gris, style.gris));
        for (const TSeance& seance : seances)
            peintre.drawEllipse(
                QPointF(TPagePdf::Unites(x(seance.horodatage)), TPagePdf::Unites(y(seance.score))),
                TPagePdf::Unites(RayonPoint), TPagePdf::Unites(RayonPoint));
        peintre.setBrush(Qt::NoBrush);
        peintre.setPen(Stylo(EpaisseurCourbe, style.trait, style.gris));
        // The legend's sample uses the curve's own pen, 2 mm below the top of the label so that it
        // runs beside the text.
        page.Trait(legende, basLegende + 2, legende + LongueurLegende, basLegende + 2);
        legende += LongueurLegende + 1;
        // The next theme's sample starts 4 mm after this label, so themes without a run leave no
        // hole in the legend.
        legende +=
            page.Ecrire(legende, basLegende, LibelleCourtTheme(theme), Police(PolicePetite)) + 4;
    }
    const auto jour = [](THorodatage quand) {
        return quand.DateHeure().date().toString(QStringLiteral("dd/MM/yyyy"));
    };
    page.Ecrire(gauche, basLegende + HauteurLigne, jour(premiere->horodatage),
                Police(PolicePetite));
    // Right-aligned over the chart's width, the last date ends under the right edge of the curve.
    page.Ecrire(gauche, basLegende + HauteurLigne, jour(derniere->horodatage), Police(PolicePetite),
                Qt::AlignRight, largeur);
    // Below the legend and the dates: 55 + 3 + 12 + 5, that is 75 mm under the top of the chart.
    return basLegende + 2 * HauteurLigne + EcartSection;
}

void DessinerPage(TPagePdf& page, const TEleve& eleve, const QDate& date, TPeriode periode)
{
    const TPageParents contenu = ComposerPageParents(eleve, periode);
    const double largeur = LargeurPageMm() - 2 * Marge;
    double haut = Marge;
    page.Ecrire(Marge, haut, QStringLiteral("Cartilo — repérage dans le plan"),
                Police(PoliceTitre, true));
    // Printed at the same height as the title, against the right margin, hence haut moves on only
    // afterwards.
    page.Ecrire(Marge, haut,
                QStringLiteral("le %1").arg(date.toString(QStringLiteral("dd/MM/yyyy"))),
                Police(PolicePetite), Qt::AlignRight, largeur);
    haut += HauteurLigne * 2;
    // Trimmed because an empty first name or name would leave the joining space at one end.
    const QString identite = QStringLiteral("%1 %2").arg(contenu.prenom, contenu.nom).trimmed();
    page.Ecrire(Marge, haut,
                contenu.classe.isEmpty()
                    ? identite
                    : QStringLiteral("%1 · classe %2").arg(identite, contenu.classe),
                Police(PoliceTexte, true));
    haut += HauteurLigne;
    page.Ecrire(Marge, haut, QStringLiteral("Période : %1").arg(contenu.periode),
                Police(PoliceTexte));
    haut += HauteurLigne + EcartSection;
    haut = EcrireThemes(page, contenu, haut) + EcartSection;
    // With nothing to work on, neither the paragraph nor its gap takes any room.
    if (!contenu.aTravailler.isEmpty())
        haut += page.Paragraphe(Marge, haut, largeur, contenu.aTravailler, Police(PoliceTexte)) +
                EcartSection;
    haut = DessinerCourbe(page, eleve, haut);
    page.Ecrire(Marge, haut, QStringLiteral("À faire à la maison"), Police(PoliceTexte, true));
    haut += HauteurLigne + 1;
    for (const QString& idee : contenu.aLaMaison)
        haut += page.Paragraphe(Marge, haut, largeur, QStringLiteral("• ") + idee,
                                Police(PoliceTexte)) +
                2;
}
} // namespace

bool EcrirePagesParentsPdf(QIODevice& sortie, const QList<const TEleve*>& eleves, const QDate& date,
                           QString* raison, TPeriode periode)
{
    // Refused before the PDF writer exists, so nothing has gone into `sortie`.
    if (eleves.isEmpty()) {
        if (raison)
            *raison = QStringLiteral("aucun élève");
        return false;
    }
    QPdfWriter pdf(&sortie);
    PreparerPdf(pdf, QStringLiteral("Pages pour les parents"));
    // Declared after the writer it paints on, so that on an early return the painter is destroyed
    // first.
    QPainter peintre;
    if (!peintre.begin(&pdf)) {
        if (raison)
            *raison = QStringLiteral("le PDF ne peut pas être commencé");
        return false;
    }
    peintre.setRenderHint(QPainter::Antialiasing);
    TPagePdf page(peintre);
    for (qsizetype i = 0; i < eleves.size(); ++i) {
        // begin() has already opened the first page; a newPage() for the first pupil would leave a
        // blank sheet in front.
        if (i > 0)
            pdf.newPage();
        DessinerPage(page, *eleves.at(i), date, periode);
    }
    // Ending the painter finishes the document, so its failure counts as a failure of the whole
    // PDF.
    if (!peintre.end()) {
        if (raison)
            *raison = QStringLiteral("le PDF n'a pas pu être terminé");
        return false;
    }
    return true;
}

bool EcrirePagesParentsPdf(const QString& chemin, const QList<const TEleve*>& eleves,
                           const QDate& date, QString* raison, TPeriode periode)
{
    return EcrireDansFichier(
        chemin,
        [&](QIODevice& sortie, QString* pourquoi) {
            return EcrirePagesParentsPdf(sortie, eleves, date, pourquoi, periode);
        },
        raison);
}
