// SPDX-License-Identifier: GPL-3.0-or-later
#include "BilanImprimable.h"

#include "FormatBilan.h"

#include <QDir>

namespace {
const QString AttributsTableau =
    QStringLiteral("border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"");

QString echapper(const QString& texte)
{
    return texte.toHtmlEscaped();
}

QString cellule(const QString& texte, bool sousLaBarre, bool centree = true)
{
    QString attributs = centree ? QStringLiteral(" align=\"center\"") : QString();
    if (sousLaBarre)
        attributs += QStringLiteral(" bgcolor=\"%1\" style=\"color: %2\"")
                         .arg(FondSousLaBarre().name(), TexteSousLaBarre().name());
    return QStringLiteral("<td%1>%2</td>").arg(attributs, texte);
}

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
        const bool moyenneSous = ligne.moyenne && *ligne.moyenne < NoteDeReussite;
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
    if (!c.pratique())
        return cellule(QStringLiteral("—"), false);
    QString texte =
        c.aLigne ? QStringLiteral("%1 (%2)").arg(echapper(TexteResultat(c.dernier))).arg(c.nbEssais)
                 : QStringLiteral("—");
    if (c.meilleur >= 0)
        texte += QStringLiteral("<br/>max %1").arg(c.meilleur);
    return cellule(texte, c.aLigne && c.dernier < NoteDeReussite);
}

QString tableauEleves(const QList<const TEleve*>& eleves)
{
    QStringList titres{QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Classe"),
                       QStringLiteral("Moyenne")};
    for (int theme = 0; theme < NombreThemesCartilo; ++theme)
        titres << LibelleCourtTheme(theme);
    QString html =
        QStringLiteral("<h2>Élèves</h2><table %1>").arg(AttributsTableau) + enTete(titres);
    for (const TEleve* eleve : eleves) {
        const std::optional<double> moyenne = eleve->moyenne();
        html += QStringLiteral("<tr>") + cellule(echapper(eleve->nom), false, false) +
                cellule(echapper(eleve->prenom), false, false) +
                cellule(echapper(eleve->classe), false, false) +
                cellule(moyenne ? echapper(SigneResultat(int(*moyenne)) + QLatin1Char(' ') +
                                           TexteMoyenne(*moyenne))
                                : QStringLiteral("—"),
                        moyenne && *moyenne < NoteDeReussite);
        for (const TCelluleTheme& c : eleve->themes)
            html += celluleTheme(c);
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

QString listeIllisibles(const QList<TFichierIllisible>& illisibles)
{
    if (illisibles.isEmpty())
        return {};
    QString html = QStringLiteral("<h2>Fichiers illisibles</h2><ul>");
    for (const TFichierIllisible& illisible : illisibles)
        html += QStringLiteral("<li><b>%1</b> : %2</li>")
                    .arg(echapper(illisible.fichier), echapper(illisible.raison));
    return html + QStringLiteral("</ul>");
}
} // namespace

QString BilanHtml(const TContenuBilan& contenu)
{
    const QString quand =
        LocaleBilan().toString(contenu.date, QStringLiteral("d MMMM yyyy 'à' HH:mm"));
    QString entete = QStringLiteral("Dossier %1 · le %2 · %3 élève%4")
                         .arg(QDir::toNativeSeparators(contenu.dossier), quand)
                         .arg(contenu.eleves.size())
                         .arg(contenu.eleves.size() > 1 ? QStringLiteral("s") : QString());
    if (!contenu.selection.isEmpty())
        entete += QStringLiteral(" · ") + contenu.selection;
    return QStringLiteral("<html><body><h1>Cartilo — bilan de la classe</h1><p>%1</p>")
               .arg(echapper(entete)) +
           tableauSynthese(contenu.synthese) + tableauEleves(contenu.eleves) +
           QStringLiteral("<p>%1 · entre parenthèses : nombre d'essais · max : meilleur résultat "
                          "du journal</p>")
               .arg(echapper(LegendeSignes())) +
           listeIllisibles(contenu.illisibles) + QStringLiteral("</body></html>");
}
