// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportCsv.h"

#include "Classe.h"
#include "FormatBilan.h"

#include <QStringList>
#include <algorithm>

namespace {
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
    QString sur = ressembleAFormule(texte) ? QLatin1Char('\'') + texte : texte;
    if (!sur.contains(Separateur) && !sur.contains(Guillemet) && !sur.contains(QLatin1Char('\n')) &&
        !sur.contains(QLatin1Char('\r')))
        return sur;
    return Guillemet + sur.replace(Guillemet, Guillemet + Guillemet) + Guillemet;
}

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
    return champs;
}

QStringList ligne(const TEleve& eleve)
{
    const std::optional<double> moyenne = eleve.moyenne();
    QStringList champs{champTexte(eleve.nom), champTexte(eleve.prenom), champTexte(eleve.classe),
                       champTexte(eleve.code), moyenne ? TexteMoyenne(*moyenne) : QString()};
    for (const TCelluleTheme& cellule : eleve.themes) {
        champs << (cellule.aLigne ? QString::number(cellule.dernier) : QString())
               << (cellule.aLigne ? QString::number(cellule.nbEssais) : QString())
               << (cellule.meilleur >= 0 ? QString::number(cellule.meilleur) : QString())
               << TexteDateHeure(cellule.derniereSeance);
    }
    return champs;
}
} // namespace

QByteArray EcrireCsv(const QList<const TEleve*>& eleves)
{
    QString texte = entete().join(Separateur) + FinDeLigne;
    for (const TEleve* eleve : eleves)
        texte += ligne(*eleve).join(Separateur) + FinDeLigne;
    return MarqueOrdreOctets + texte.toUtf8();
}

QList<const TEleve*> TrierParNom(QList<const TEleve*> eleves)
{
    std::stable_sort(eleves.begin(), eleves.end(),
                     [](const TEleve* a, const TEleve* b) { return ComparerEleves(*a, *b) < 0; });
    return eleves;
}
