// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormatBilan.h"

#include "Classe.h"

#include <QCollator>
#include <QVariant>
#include <exercise/rules/ThemesCartilo.h>

namespace {
// Gives results, means, dates and names the texts, colours and order that the rest of the program
// shows. Everything about passing derives from NoteDeReussite, so the signs, labels and legend
// change together with it. Names follow two separate paths: sorting goes through one French
// collator, while searching and identity keys compare text that SansAccents has folded.
constexpr int DecimalesMoyenne = 1;
const QString SigneEchec = QStringLiteral("✘");
const QString SigneReussite = QStringLiteral("✔");

// Built on first use and then shared, since a sort calls it for each comparison.
const QCollator& collateurFrancais()
{
    static const QCollator collateur = [] {
        QCollator c{QLocale(QLocale::French, QLocale::France)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        // Digits compare as numbers, so «CM2» comes before «CM10».
        c.setNumericMode(true);
        return c;
    }();
    return collateur;
}
} // namespace

QLocale LocaleBilan()
{
    return QLocale(QLocale::French, QLocale::France);
}

QString SigneResultat(int resultat)
{
    // A result equal to the pass mark passes.
    return resultat < NoteDeReussite ? SigneEchec : SigneReussite;
}

QString TexteResultat(int resultat)
{
    return SigneResultat(resultat) + QLatin1Char(' ') + QString::number(resultat);
}

QString LibelleSousLaBarre()
{
    return QStringLiteral("sous la ") + LibelleBarre();
}

QString LibelleBarre()
{
    return QStringLiteral("barre de %1").arg(NoteDeReussite);
}

QString EnTeteSousLaBarre()
{
    return QStringLiteral("Sous %1").arg(NoteDeReussite);
}

QString LegendeSignes()
{
    // The first call fills %1 to %3 with texts together, which leaves %4 for the number.
    return QStringLiteral("%1 %2 · %3 %4 ou plus")
        .arg(SigneEchec, LibelleSousLaBarre(), SigneReussite)
        .arg(NoteDeReussite);
}

QString TexteMoyenne(double moyenne)
{
    return LocaleBilan().toString(moyenne, 'f', DecimalesMoyenne);
}

QString TexteDateHeure(const QDateTime& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
}

QColor FondSousLaBarre()
{
    return QColor(0xf8, 0xd0, 0xd0);
}

QColor TexteSousLaBarre()
{
    return QColor(0x8b, 0x00, 0x00);
}

QVariant CouleurSousLaBarre(bool sousLaBarre, int role)
{
    // An empty variant leaves the view its usual colours, as does any role other than the two
    // below.
    if (!sousLaBarre)
        return {};
    if (role == Qt::BackgroundRole)
        return FondSousLaBarre();
    if (role == Qt::ForegroundRole)
        return TexteSousLaBarre();
    return {};
}

int ComparerNoms(const QString& a, const QString& b)
{
    return collateurFrancais().compare(a, b);
}

// Names that differ only in case compare as equal, so the next field decides.
int ComparerEleves(const TEleve& a, const TEleve& b)
{
    if (const int c = ComparerNoms(a.nom, b.nom))
        return c;
    if (const int c = ComparerNoms(a.prenom, b.prenom))
        return c;
    return ComparerNoms(a.code, b.code);
}

QString SansAccents(const QString& texte)
{
    // Decomposition splits «é» into «e» and a separate accent mark, which the loop can then drop.
    // Letters that do not decompose, such as «œ», stay as they are.
    const QString decompose = texte.normalized(QString::NormalizationForm_D);
    QString resultat;
    resultat.reserve(decompose.size());
    for (const QChar c : decompose)
        if (c.category() != QChar::Mark_NonSpacing)
            resultat.append(c.toLower());
    return resultat;
}

QString CleNoms(const QString& nom, const QString& prenom, const QString& classe)
{
    // A control character marks where each field ends, so «AB» with «C» and «A» with «BC» give
    // different keys.
    const QChar separateur(0x1F);
    return SansAccents(nom).simplified() + separateur + SansAccents(prenom).simplified() +
           separateur + SansAccents(classe).simplified();
}

bool NomContient(const TEleve& eleve, const QString& recherche)
{
    // Folded the same way as the fields below, or an accent or capital typed in the search would
    // never match. A blank search accepts every pupil.
    const QString cherche = SansAccents(recherche.trimmed());
    if (cherche.isEmpty())
        return true;
    for (const QString* champ : {&eleve.nom, &eleve.prenom, &eleve.code})
        if (SansAccents(*champ).contains(cherche))
            return true;
    // «Jean Dupont» as well as «Dupont Jean».
    return SansAccents(eleve.prenom + QLatin1Char(' ') + eleve.nom).contains(cherche) ||
           SansAccents(eleve.nom + QLatin1Char(' ') + eleve.prenom).contains(cherche);
}

QString MarqueAbandon()
{
    return QStringLiteral("abandonnée");
}
