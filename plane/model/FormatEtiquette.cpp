// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormatEtiquette.h"

#include <QStringView>
#include <cmath>
#include <cstdio>

namespace {

// A pattern is at most 255 characters long, which leaves room for this many fixed decimals.
constexpr int DecimalesMax = 124;
// Enough significant digits to tell every double apart: a value just below a half (1.005 is
// 1.00499999999999989...) is not taken for the half itself and rounded up.
constexpr int ChiffresSignificatifs = 17;

struct TSection
{
    QString prefixe;
    QString suffixe;
    int entiersRequis = 0;
    int decimales = 0;
    int decimalesRequises = 0;
};

bool EstChiffre(QChar c)
{
    return c == u'0' || c == u'#';
}

TSection LireSection(QStringView texte)
{
    TSection section;
    qsizetype debut = 0;
    while (debut < texte.size() && !EstChiffre(texte[debut]) && texte[debut] != u'.')
        ++debut;
    qsizetype fin = texte.size();
    while (fin > debut && !EstChiffre(texte[fin - 1]) && texte[fin - 1] != u'.')
        --fin;
    section.prefixe = texte.left(debut).toString();
    section.suffixe = texte.mid(fin).toString();
    bool apresSeparateur = false;
    for (qsizetype i = debut; i < fin; ++i) {
        const QChar c = texte[i];
        if (c == u'.')
            apresSeparateur = true;
        else if (!apresSeparateur && c == u'0')
            ++section.entiersRequis;
        else if (apresSeparateur && EstChiffre(c))
            ++section.decimales;
        if (apresSeparateur && c == u'0')
            section.decimalesRequises = section.decimales;
    }
    return section;
}

// The decimal digits of a non-negative value rounded to the given decimals, halves away from
// zero: the integer part and the fractional part, both without sign.
struct TChiffres
{
    QString entiers;
    QString decimales;
};

TChiffres Arrondir(double valeur, int decimales)
{
    char tampon[64];
    std::snprintf(tampon, sizeof tampon, "%.*e", ChiffresSignificatifs - 1, valeur);
    QString chiffres;
    const char* c = tampon;
    for (; *c && *c != 'e'; ++c) {
        if (*c >= '0' && *c <= '9')
            chiffres.append(QLatin1Char(*c));
    }
    const int exposant = *c == 'e' ? std::atoi(c + 1) : 0;
    // Position of the decimal point in the digit string.
    int point = exposant + 1;
    if (point < 0) {
        chiffres.prepend(QString(-point, u'0'));
        point = 0;
    }
    const int garde = point + decimales;
    if (chiffres.size() < garde + 1)
        chiffres.append(QString(garde + 1 - chiffres.size(), u'0'));
    const bool arrondiHaut = chiffres[garde] >= u'5';
    chiffres.truncate(garde);
    if (arrondiHaut) {
        int i = garde - 1;
        for (; i >= 0 && chiffres[i] == u'9'; --i)
            chiffres[i] = u'0';
        if (i >= 0) {
            chiffres[i] = QChar(chiffres[i].unicode() + 1);
        } else {
            chiffres.prepend(u'1');
            ++point;
        }
    }
    TChiffres resultat{chiffres.left(point), chiffres.mid(point)};
    while (resultat.entiers.size() > 1 && resultat.entiers.startsWith(u'0'))
        resultat.entiers.remove(0, 1);
    if (resultat.entiers == QLatin1String("0"))
        resultat.entiers.clear();
    return resultat;
}

bool EstNul(const TChiffres& chiffres)
{
    return chiffres.entiers.isEmpty() &&
           chiffres.decimales.count(u'0') == chiffres.decimales.size();
}

} // namespace

namespace FormatEtiquette {

QString Motif(double pas)
{
    // A correctly rounded decimal logarithm: exactly -1 for a step of 0.1.
    const double l = std::log10(pas);
    if (!(l < 0))
        return QStringLiteral("+#.##;-#.##");
    const int n = int(std::min(std::trunc(-l) + 1, double(DecimalesMax)));
    const QString d = QStringLiteral("0.") + QString(n, u'0');
    return QLatin1Char('+') + d + QLatin1String(";-") + d;
}

QString Formater(double valeur, const QString& motif, const QString& separateur)
{
    if (!std::isfinite(valeur))
        return QString::number(valeur);
    const qsizetype pointVirgule = motif.indexOf(u';');
    const QStringView positive =
        QStringView(motif).left(pointVirgule < 0 ? motif.size() : pointVirgule);
    const TSection sectionPositive = LireSection(positive);
    TSection sectionNegative = sectionPositive;
    if (pointVirgule < 0)
        sectionNegative.prefixe.prepend(u'-');
    else
        sectionNegative = LireSection(QStringView(motif).mid(pointVirgule + 1));
    // Both sections of a pattern carry the same decimals here; the sign picks the section once
    // the value is rounded, so that a value that rounds to zero never shows as negative zero.
    const TSection& essai = valeur < 0 ? sectionNegative : sectionPositive;
    const TChiffres chiffres = Arrondir(std::fabs(valeur), essai.decimales);
    const TSection& section = valeur < 0 && !EstNul(chiffres) ? sectionNegative : sectionPositive;

    QString entiers = chiffres.entiers;
    if (entiers.size() < section.entiersRequis)
        entiers.prepend(QString(section.entiersRequis - entiers.size(), u'0'));
    QString decimales = chiffres.decimales;
    while (decimales.size() > section.decimalesRequises && decimales.endsWith(u'0'))
        decimales.chop(1);
    QString texte = section.prefixe + entiers;
    if (!decimales.isEmpty())
        texte += separateur + decimales;
    return texte + section.suffixe;
}

} // namespace FormatEtiquette
