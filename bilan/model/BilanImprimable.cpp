// SPDX-License-Identifier: GPL-3.0-or-later
#include "BilanImprimable.h"

#include "ErreursClasse.h"
#include "FormatBilan.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <scores/store/CheminAffichable.h>

namespace {
// Builds the class report as one HTML text and prints it page by page through a QTextDocument.
// Small functions each return a cell, a table or a list, and bilanHtml joins them in reading
// order. For printing, the text is laid out several times: each layout is searched for a pupil row
// split between two pages, and the rank of that row joins the set of breaks given to the next
// build. Only when the layout has settled is it painted, with a footer in the strip kept free
// under each page.
const QString AttributsTableau =
    QStringLiteral("border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"");

QString echapper(const QString& texte)
{
    return texte.toHtmlEscaped();
}

// `texte` goes in as HTML, so callers escape names and keep their own tags. Callers that ask for
// left alignment pass false for sousLaBarre, so that a cell carries a single style attribute.
QString cellule(const QString& texte, bool sousLaBarre, bool centree = true)
{
    // A name or a code is never broken: the theme cells, which may wrap, give way first.
    QString attributs = centree ? QStringLiteral(" align=\"center\"")
                                : QStringLiteral(" style=\"white-space: nowrap\"");
    if (sousLaBarre)
        attributs += QStringLiteral(" bgcolor=\"%1\" style=\"color: %2\"")
                         .arg(FondSousLaBarre().name(), TexteSousLaBarre().name());
    return QStringLiteral("<td%1>%2</td>").arg(attributs, texte);
}

// Takes plain titles and escapes them here. The thead matters for printing: it makes the row a
// header that is repeated on each page, and the search for split rows skips it.
QString enTete(const QStringList& titres)
{
    QString ligne = QStringLiteral("<thead><tr>");
    for (const QString& titre : titres)
        ligne += QStringLiteral("<th bgcolor=\"#e0e0e0\">%1</th>").arg(echapper(titre));
    return ligne + QStringLiteral("</tr></thead>");
}

QString tableauSynthese(const TSynthese& synthese)
{
    QString html = QStringLiteral("<h2>Par thème</h2><table %1>").arg(AttributsTableau) +
                   enTete({QStringLiteral("Thème"), QStringLiteral("Élèves"),
                           QStringLiteral("Moyenne"), EnTeteSousLaBarre()});
    for (int theme = 0; theme < NombreThemesCartilo; ++theme) {
        const TSyntheseTheme& ligne = synthese[theme];
        // A theme without an average is not below the bar; it shows a dash on a plain background.
        const bool moyenneSous = ligne.moyenne && *ligne.moyenne < NoteDeReussite;
        // int() cuts the average and does not round it, so 49.9 gets the sign of 49 and not that
        // of 50.
        html += QStringLiteral("<tr>") + cellule(echapper(LibelleLongTheme(theme)), false, false) +
                cellule(QString::number(ligne.eleves), false) +
                cellule(ligne.moyenne ? echapper(SigneResultat(int(*ligne.moyenne)) +
                                                 QLatin1Char(' ') + TexteMoyenne(*ligne.moyenne))
                                      : QStringLiteral("—"),
                        moyenneSous) +
                cellule(QString::number(ligne.sousLaBarre), ligne.sousLaBarre > 0) +
                QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

QString celluleTheme(const TCelluleTheme& c)
{
    // Three cases: a theme not practised is a lone dash; one practised without a last run shows a
    // dash and, if known, the best result; otherwise the last result comes with its number of
    // tries.
    if (!c.pratique())
        return cellule(QStringLiteral("—"), false);
    QString texte =
        c.aLigne ? QStringLiteral("%1 (%2)").arg(echapper(TexteResultat(c.dernier))).arg(c.nbEssais)
                 : QStringLiteral("—");
    if (c.aLigne && c.dernierAbandonne)
        texte += QStringLiteral(" <i>%1</i>").arg(MarqueAbandon());
    if (c.meilleur >= 0)
        texte += QStringLiteral("<br/>max %1").arg(c.meilleur);
    // The colour follows the last result alone: a good best result does not lift the cell above
    // the bar.
    return cellule(texte, c.aLigne && c.dernier < NoteDeReussite);
}

// `coupures` holds ranks in `eleves` before which the table is closed and a new one begun on the
// next page. An empty set gives a single table.
QString tableauEleves(const QList<const TEleve*>& eleves, const QSet<int>& coupures)
{
    QStringList titres{QStringLiteral("Code"), QStringLiteral("Nom"), QStringLiteral("Prénom"),
                       QStringLiteral("Classe"), QStringLiteral("Moyenne")};
    for (int theme = 0; theme < NombreThemesCartilo; ++theme)
        titres << LibelleCourtTheme(theme);
    QString html =
        QStringLiteral("<h2>Élèves</h2><table %1>").arg(AttributsTableau) + enTete(titres);
    for (int rang = 0; rang < eleves.size(); ++rang) {
        // The table goes on at the top of the next page, its header repeated.
        if (coupures.contains(rang))
            html += QStringLiteral("</table><table %1 style=\"page-break-before: always\">")
                        .arg(AttributsTableau) +
                    enTete(titres);
        const TEleve* eleve = eleves[rang];
        const std::optional<double> moyenne = eleve->moyenne();
        html += QStringLiteral("<tr>") + cellule(echapper(eleve->code), false, false) +
                cellule(echapper(eleve->nom), false, false) +
                cellule(echapper(eleve->prenom), false, false) +
                cellule(echapper(eleve->classe), false, false) +
                cellule(moyenne ? echapper(SigneResultat(int(*moyenne)) + QLatin1Char(' ') +
                                           TexteMoyenne(*moyenne))
                                : QStringLiteral("—"),
                        moyenne && *moyenne < NoteDeReussite);
        // The titles were added by theme number, so the pupil's themes must come in that order for
        // each cell to fall under its title.
        for (const TCelluleTheme& c : eleve->themes)
            html += celluleTheme(c);
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

QString celluleErreur(const TErreursEleve& eleve, TGenreErreur genre)
{
    const QString texte = echapper(TexteErreurs(eleve.compte(genre), eleve.part(genre)));
    if (eleve.plusFrequente != genre)
        return cellule(texte, false);
    return QStringLiteral("<td align=\"center\"><b>%1 %2</b></td>")
        .arg(MarquePlusFrequente(), texte);
}

QString tableauErreurs(const QList<TErreursEleve>& eleves)
{
    QStringList titres{QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Classe"),
                       QStringLiteral("Réponses")};
    for (int numero = 0; numero < NombreGenresErreur; ++numero)
        titres << LibelleCourtGenre(GenreErreurNumero(numero));
    QString html = QStringLiteral("<h2>Erreurs de la classe</h2><table %1>").arg(AttributsTableau) +
                   enTete(titres);
    for (const TErreursEleve& eleve : eleves) {
        html += QStringLiteral("<tr>") + cellule(echapper(eleve.nom), false, false) +
                cellule(echapper(eleve.prenom), false, false) +
                cellule(echapper(eleve.classe), false, false) +
                cellule(QString::number(eleve.reponses), false);
        // The same numbering as for the titles above keeps counts and columns together.
        for (int numero = 0; numero < NombreGenresErreur; ++numero)
            html += celluleErreur(eleve, GenreErreurNumero(numero));
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table><p>nombre de réponses fausses · part des réponses de "
                                 "l'élève · %1 en gras : son erreur la plus fréquente</p>")
                      .arg(MarquePlusFrequente());
}

QString listeGroupes(const QList<TErreursEleve>& eleves)
{
    QString html = QStringLiteral("<h2>Groupes de besoin</h2>");
    const QList<TGroupeBesoin> groupes = GroupesDeBesoin(eleves);
    // With no group the section still appears and states how many identical errors it takes to
    // form one.
    if (groupes.isEmpty())
        return html + QStringLiteral("<p>Aucun élève ne fait encore %1 fois la même erreur.</p>")
                          .arg(MinimumGroupeBesoin);
    html += QStringLiteral("<ul>");
    for (const TGroupeBesoin& groupe : groupes) {
        QStringList noms;
        // The count is that of the group's own kind of error, so a pupil found in two groups can
        // carry a different number in each.
        for (const TErreursEleve& eleve : groupe.eleves)
            noms << echapper(QStringLiteral("%1 %2 (%3 fois)")
                                 .arg(eleve.nom, eleve.prenom)
                                 .arg(eleve.compte(groupe.genre)));
        html +=
            QStringLiteral("<li><b>%1</b> : %2</li>")
                .arg(echapper(LibelleGenreErreur(groupe.genre)), noms.join(QStringLiteral(", ")));
    }
    return html + QStringLiteral("</ul>");
}

QString listeIllisibles(const QList<TFichierIllisible>& illisibles)
{
    // Without unreadable files the title goes too, not just the list.
    if (illisibles.isEmpty())
        return {};
    QString html = QStringLiteral("<h2>Fichiers illisibles</h2><ul>");
    for (const TFichierIllisible& illisible : illisibles)
        html += QStringLiteral("<li><b>%1</b> : %2</li>")
                    .arg(echapper(CheminAffichable(illisible.fichier)), echapper(illisible.raison));
    return html + QStringLiteral("</ul>");
}
// One wording for the heading and the footer, in the report's locale and not the system's.
QString dateBilan(const TContenuBilan& contenu)
{
    return LocaleBilan().toString(contenu.date, QStringLiteral("d MMMM yyyy 'à' HH:mm"));
}

QString bilanHtml(const TContenuBilan& contenu, const QSet<int>& coupures)
{
    const QString quand = dateBilan(contenu);
    // Kept as plain text and escaped once as a whole when it enters the page, so the folder and
    // the selection must not be escaped here.
    QString entete = QStringLiteral("Dossier %1 · le %2 · %3 élève%4")
                         .arg(CheminAffichable(contenu.dossier), quand)
                         .arg(contenu.eleves.size())
                         .arg(contenu.eleves.size() > 1 ? QStringLiteral("s") : QString());
    if (!contenu.selection.isEmpty())
        entete += QStringLiteral(" · ") + contenu.selection;
    return QStringLiteral("<html><body><h1>Cartilo — bilan de la classe</h1><p>%1</p>")
               .arg(echapper(entete)) +
           tableauSynthese(contenu.synthese) + tableauEleves(contenu.eleves, coupures) +
           QStringLiteral("<p>%1 · entre parenthèses : nombre d'essais · max : meilleur résultat "
                          "du journal · %2 : séance arrêtée avant la cinquième question, hors "
                          "des moyennes</p>")
               .arg(echapper(LegendeSignes()), MarqueAbandon()) +
           tableauErreurs(ErreursDesEleves(contenu.eleves)) +
           listeGroupes(ErreursDesEleves(contenu.eleves)) + listeIllisibles(contenu.illisibles) +
           QStringLiteral("</body></html>");
}

} // namespace

QString BilanHtml(const TContenuBilan& contenu)
{
    // No breaks: they depend on the height of a page, which is known only when printing.
    return bilanHtml(contenu, {});
}

namespace {
// The pupil tables are the report's tables whose first header reads «Code».
bool EstTableauEleves(const QTextTable& tableau)
{
    // The other tables start with « Thème » and « Nom ». If the first title of the pupil table
    // changes, this test must follow, or no split row is found any more.
    return tableau.rows() > 0 && tableau.columns() > 0 &&
           tableau.cellAt(0, 0).firstCursorPosition().block().text() == QLatin1String("Code");
}

// Joins the rectangles of all the blocks in the row, so the tallest cell decides. They are in
// document coordinates, where the pages follow one another downwards.
QRectF RectangleLigne(QAbstractTextDocumentLayout& mise, const QTextTable& tableau, int ligne)
{
    QRectF rectangle;
    for (int colonne = 0; colonne < tableau.columns(); ++colonne) {
        const QTextTableCell c = tableau.cellAt(ligne, colonne);
        const QTextBlock fin = c.lastCursorPosition().block();
        for (QTextBlock bloc = c.firstCursorPosition().block(); bloc.isValid();
             bloc = bloc.next()) {
            rectangle |= mise.blockBoundingRect(bloc);
            // Tested after the block is counted, so that the last one is included; next() would
            // otherwise run on into the following cells.
            if (bloc == fin)
                break;
        }
    }
    return rectangle;
}

// The rank of the first pupil whose row runs over a page's foot, or -1.
int PremiereLigneCoupee(QTextDocument& document)
{
    const qreal hauteurPage = document.pageSize().height();
    QAbstractTextDocumentLayout& mise = *document.documentLayout();
    // Runs on from one pupil table to the next, because each break starts a new table: it stays
    // the pupil's index in the list.
    int rang = 0;
    for (QTextFrame* cadre : document.rootFrame()->childFrames()) {
        const auto* tableau = qobject_cast<QTextTable*>(cadre);
        if (!tableau || !EstTableauEleves(*tableau))
            continue;
        // Header rows are not pupils; counting them would shift every rank after them.
        for (int ligne = tableau->format().headerRowCount(); ligne < tableau->rows(); ++ligne) {
            const QRectF r = RectangleLigne(mise, *tableau, ligne);
            // Top and bottom must give the same page number: with pages 1000 high, a row from 980
            // to 1020 gives 0 and 1 and is split.
            if (int(r.top() / hauteurPage) != int(r.bottom() / hauteurPage))
                return rang;
            ++rang;
        }
    }
    return -1;
}
} // namespace

bool DessinerBilan(QPagedPaintDevice& appareil, const TContenuBilan& contenu)
{
    QTextDocument document;
    // Set before anything is laid out, so that text is measured at the resolution of the printer
    // or PDF and not of the screen.
    document.documentLayout()->setPaintDevice(&appareil);
    QFont police = document.defaultFont();
    police.setPointSizeF(PoliceBilanPoints);
    document.setDefaultFont(police);
    const QFontMetricsF mesure(police, &appareil);
    const qreal hauteurPied = 2 * mesure.height();
    // The footer's two line heights are taken off the page here; the text can then fill its page
    // without running into it.
    document.setPageSize(QSizeF(appareil.width(), appareil.height() - hauteurPied));

    // Each pass moves one split row to the next page; a row taller than a page stays split.
    QSet<int> coupures;
    // Only the first split row is treated in a pass, because moving it shifts all the rows below.
    // If rank 12 is split, the second build starts a table there and may find rank 43, which the
    // third build moves as well. Each pass adds a new rank, so there are at most as many breaks as
    // pupils.
    for (;;) {
        document.setHtml(bilanHtml(contenu, coupures));
        const int coupee = PremiereLigneCoupee(document);
        // A row that already starts its own table and is still split gains nothing from another
        // break; without this second test the loop would not end.
        if (coupee < 0 || coupures.contains(coupee))
            break;
        coupures.insert(coupee);
    }

    QPainter p;
    if (!p.begin(&appareil))
        return false;
    p.setFont(police);
    // Counted on the final layout, since each break may have added a page.
    const int pages = document.pageCount();
    const QSizeF page = document.pageSize();
    for (int numero = 0; numero < pages; ++numero) {
        // The first page is open since begin(); a device that refuses a further one ends the
        // printing.
        if (numero > 0 && !appareil.newPage())
            return false;
        p.save();
        // The document is one tall strip: for the second page, with numero 1 and pages 1000 high,
        // it moves up by 1000 so that the part from 1000 to 2000 falls on the paper.
        p.translate(0, -numero * page.height());
        QAbstractTextDocumentLayout::PaintContext contexte;
        // In document coordinates, hence after the shift. It keeps the lines of the neighbouring
        // pages out of this one.
        contexte.clip = QRectF(QPointF(0, numero * page.height()), page);
        p.setClipRect(contexte.clip);
        document.documentLayout()->draw(&p, contexte);
        // Drops the shift and the clip: the footer is placed from the top of the paper and lies
        // below the clipped area.
        p.restore();
        // Aligned to the bottom of a strip two lines high, which leaves a blank line between the
        // text and the footer.
        p.drawText(QRectF(0, page.height(), page.width(), hauteurPied),
                   Qt::AlignLeft | Qt::AlignBottom,
                   QStringLiteral("Cartilo — bilan de la classe du %1 · page %2 sur %3")
                       .arg(dateBilan(contenu))
                       .arg(numero + 1)
                       .arg(pages));
    }
    return p.end();
}
