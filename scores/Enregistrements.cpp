// SPDX-License-Identifier: GPL-3.0-or-later
#include "Enregistrements.h"

#include "CodePage.h"

// Makes score rows and matches them by their theme and programme pair.
QByteArray TFicheEleve::versOctets() const
{
    return QByteArray(taille, '\0');
}

TFicheEleve TFicheEleve::depuisOctets(const QByteArray&)
{
    return {};
}

TLigneScore TLigneScore::pour(const QString& theme, const QString& programme)
{
    TLigneScore ligne;
    // Cut to eight characters before conversion, so names that differ only from the ninth on give
    // equal pairs in memePaire.
    ligne.Theme = AnsiVersOem(theme.left(8));
    ligne.Programme = AnsiVersOem(programme.left(8));
    return ligne;
}

bool TLigneScore::memePaire(const TLigneScore& autre) const
{
    return Theme == autre.Theme && Programme == autre.Programme;
}

QByteArray TLigneScore::versOctets() const
{
    return QByteArray(taille, '\0');
}

TLigneScore TLigneScore::depuisOctets(const QByteArray&)
{
    return {};
}
