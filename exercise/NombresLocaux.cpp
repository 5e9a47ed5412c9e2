// SPDX-License-Identifier: GPL-3.0-or-later
#include "NombresLocaux.h"

#include <QLocale>

namespace {

// Writes doubles with the decimal separator of the default locale and reads such text back under a
// strict grammar. Reading trims the text, then FormeC walks it with one index through sign,
// digits, fraction and exponent, building a C-locale copy that is converted at the end. Refused
// text gives an empty optional, never a 0. Fifteen digits hide binary rounding: 0.1 + 0.2 is
// written as 0.3.
constexpr int ChiffresSignificatifs = 15;

QString SeparateurDecimal()
{
    return QLocale().decimalPoint();
}

bool EstChiffre(QChar c)
{
    // ASCII only, unlike QChar::isDigit, which accepts the digits of other scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool EstSigne(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('-');
}

// Reads a run of ASCII digits from position i into sortie; returns how many were read.
qsizetype LireChiffres(const QString& texte, qsizetype& i, QString& sortie)
{
    const qsizetype debut = i;
    while (i < texte.size() && EstChiffre(texte.at(i)))
        sortie += texte.at(i++);
    return i - debut;
}

// Rewrites the number in the C locale's form, or nothing when the text breaks the grammar.
std::optional<QString> FormeC(const QString& texte)
{
    const QString separateur = SeparateurDecimal();
    QString sortie;
    qsizetype i = 0;
    if (i < texte.size() && EstSigne(texte.at(i)))
        sortie += texte.at(i++);
    qsizetype chiffres = LireChiffres(texte, i, sortie);
    if (!separateur.isEmpty() && QStringView(texte).mid(i).startsWith(separateur)) {
        i += separateur.size();
        sortie += QLatin1Char('.');
        chiffres += LireChiffres(texte, i, sortie);
    }
    // Digits on both sides are counted together: with a comma as separator, «,5» passes and «,»
    // alone does not.
    if (chiffres == 0)
        return std::nullopt;
    if (i < texte.size() && (texte.at(i) == QLatin1Char('e') || texte.at(i) == QLatin1Char('E'))) {
        sortie += QLatin1Char('e');
        ++i;
        if (i < texte.size() && EstSigne(texte.at(i)))
            sortie += texte.at(i++);
        if (LireChiffres(texte, i, sortie) == 0)
            return std::nullopt;
    }
    // Anything left over refuses the whole text, such as the spaced group in «1 000».
    if (i != texte.size())
        return std::nullopt;
    return sortie;
}

} // namespace

QString EcrireNombre(double valeur)
{
    QString texte = QString::number(valeur, 'g', ChiffresSignificatifs);
    // A result without a point, such as 1e+20, is left unchanged.
    texte.replace(QLatin1Char('.'), SeparateurDecimal());
    return texte;
}

std::optional<double> LireNombre(const QString& texte)
{
    const std::optional<QString> formeC = FormeC(texte.trimmed());
    if (!formeC)
        return std::nullopt;
    bool ok = false;
    const double valeur = QLocale::c().toDouble(*formeC, &ok);
    if (!ok)
        return std::nullopt;
    return valeur;
}
