// SPDX-License-Identifier: GPL-3.0-or-later
#include "NombresLocaux.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// Writes and reads numbers with the default locale's decimal separator, keeping digits and
// exponent in C form. EcrireNombre puts the separator in place of the point, and LireNombre checks
// the text against a strict pattern before doing the reverse. Both look up the default locale at
// each call, so ChoisirLocaleDesNombres affects only later calls.
constexpr int ChiffresSignificatifs = 15;

QString SeparateurDecimal()
{
    return QLocale().decimalPoint();
}

// Sign, digits with at most one separator (at least one digit), exponent. ASCII digits only.
QRegularExpression GrammaireNombre(const QString& separateur)
{
    // Unescaped, a point as separator would match any character.
    const QString sep = QRegularExpression::escape(separateur);
    // The lookahead asks for a digit at once or right after the separator, so «,5» and «5,» match
    // but a lone separator does not.
    return QRegularExpression(QRegularExpression::anchoredPattern(
        QStringLiteral("[+-]?(?=[0-9]|%1[0-9])[0-9]*(?:%1[0-9]*)?(?:[eE][+-]?[0-9]+)?").arg(sep)));
}

} // namespace

QLocale LocaleDesNombres(const QLocale& utilisateur)
{
    if (utilisateur.language() == QLocale::C)
        return QLocale(QLocale::French, QLocale::France);
    return utilisateur;
}

void ChoisirLocaleDesNombres()
{
    QLocale::setDefault(LocaleDesNombres(QLocale::system()));
}

QString EcrireNombre(double valeur)
{
    QString texte = QString::number(valeur, 'g', ChiffresSignificatifs);
    texte.replace(QLatin1Char('.'), SeparateurDecimal());
    return texte;
}

QString TexteCouple(double x, double y)
{
    return QStringLiteral("( %1 ; %2 )").arg(EcrireNombre(x), EcrireNombre(y));
}

std::optional<double> LireNombre(const QString& texte)
{
    const QString separateur = SeparateurDecimal();
    QString nombre = texte.trimmed();
    if (!GrammaireNombre(separateur).match(nombre).hasMatch())
        return std::nullopt;
    nombre.replace(separateur, QStringLiteral("."));
    bool ok = false;
    // The pattern accepts 1e999, but the conversion reports it as out of range through ok.
    const double valeur = QLocale::c().toDouble(nombre, &ok);
    if (!ok)
        return std::nullopt;
    return valeur;
}
