// SPDX-License-Identifier: GPL-3.0-or-later
#include "Classe.h"

#include <scores/store/FichierJournal.h>

int IndexThemeCartilo(QByteArrayView theme, QByteArrayView programme)
{
    // Cartilo's score lines carry the program name of its journal lines.
    return programme == QByteArrayView(ProgrammeJournal) ? IndexThemeCartilo(theme) : -1;
}

std::optional<int> TCelluleTheme::resultatRetenu() const
{
    if (!aLigne)
        return std::nullopt;
    if (!dernierAbandonne)
        return dernier;
    // With dernier at 20 from an abandoned run and dernierTermine at 80, the theme counts 80; with
    // dernierTermine at -1 it counts for nothing.
    if (dernierTermine >= 0)
        return dernierTermine;
    return std::nullopt;
}

std::optional<double> TEleve::moyenne() const
{
    int somme = 0;
    int nombre = 0;
    for (const TCelluleTheme& cellule : themes) {
        const std::optional<int> resultat = cellule.resultatRetenu();
        if (!resultat)
            continue;
        somme += *resultat;
        ++nombre;
    }
    if (nombre == 0)
        return std::nullopt;
    // Converted before dividing, to keep the fraction: 70 and 75 give 72.5. Themes without a
    // retained result lower neither the sum nor the count.
    return double(somme) / nombre;
}
