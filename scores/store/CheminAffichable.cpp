// SPDX-License-Identifier: GPL-3.0-or-later
#include "CheminAffichable.h"

#include <QDir>

namespace {
// Line breaks, escapes, bidirectional overrides, zero-width characters and lone surrogates:
// what a terminal or a text layout acts on instead of showing.
bool EstInvisible(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

QString Echappement(char32_t c)
{
    constexpr int base = 16;
    switch (c) {
    case U'\n':
        return QStringLiteral("\\n");
    case U'\r':
        return QStringLiteral("\\r");
    case U'\t':
        return QStringLiteral("\\t");
    default:
        break;
    }
    constexpr char32_t finLatin1 = 0x100;
    constexpr char32_t finPlanDeBase = 0x10000;
    if (c < finLatin1)
        return QStringLiteral("\\x%1").arg(uint(c), 2, base, QLatin1Char('0'));
    if (c < finPlanDeBase)
        return QStringLiteral("\\u%1").arg(uint(c), 4, base, QLatin1Char('0'));
    return QStringLiteral("\\U%1").arg(uint(c), 8, base, QLatin1Char('0'));
}
} // namespace

QString CheminAffichable(const QString& chemin)
{
    const QString natif = QDir::toNativeSeparators(chemin);
    QString texte;
    texte.reserve(natif.size());
    for (qsizetype i = 0; i < natif.size(); ++i) {
        char32_t c = natif[i].unicode();
        // The length is checked before the next unit is read. A surrogate without its partner is
        // not a pair and is written out as an escape.
        const bool paire =
            QChar::isHighSurrogate(c) && i + 1 < natif.size() && natif[i + 1].isLowSurrogate();
        if (paire)
            c = QChar::surrogateToUcs4(natif[i], natif[i + 1]);
        // Doubling keeps names distinct: a real line break shows as \n, a backslash followed by
        // the letter n as \\n.
        if (c == U'\\')
            texte += QStringLiteral("\\\\");
        else if (EstInvisible(c))
            texte += Echappement(c);
        else if (paire)
            texte += natif.mid(i, 2);
        else
            texte += natif[i];
        // The pair's second half is already dealt with; visiting it again would show it as a lone
        // surrogate.
        if (paire)
            ++i;
    }
    return texte;
}
